// Connected systems, compact nodes, spanning tree, chords and loop signs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "log_capture.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"
#include "solver/topology_internal.h"

namespace {

constexpr int PIPE = 3;

class Topology : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    CLEAR_ERROR_AND_WARNING();
    log.restart();
    PFDA1.LNKSYS.fill(0);
  }
  // Branches with one pipe each, then selection and both topology stages.
  int analyse() {
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
      BRANCHES.BRANCH_DENS(b) = 998.0f;
      BRANCHES.BRANCH_VISC(b) = 1.0f;
    }
    BUILD_REQUIRED_BRANCH_LIST();
    int ierr = -1;
    MESH_DEFINE_BRANCH(ierr);
    if (ierr != 0) return -ierr;
    SETUP_EQUATIONS(ierr);
    return ierr;
  }
  static std::vector<int> nodmap() {
    std::vector<int> v;
    for (int k = 1; k <= PFDAT.NNODE; ++k) v.push_back(PFDA4.NODMAP(k));
    return v;
  }
  static std::vector<int> systems() {
    std::vector<int> v;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) v.push_back(PFDA1.LNKSYS(ii));
    return v;
  }
  static std::vector<int> chords() {
    std::vector<int> v;
    for (int m = 1; m <= PFDAT.NMESH; ++m) v.push_back(PFDA6.MESH(m));
    return v;
  }
  static std::vector<int> mesh(int m) {
    std::vector<int> v;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) v.push_back(PFDA6.ICON(m, ii));
    return v;
  }
  // Every mesh is a closed loop: at each compact node its signed branches
  // leave as often as they enter.
  static void expect_closed_meshes() {
    for (int m = 1; m <= PFDAT.NMESH; ++m) {
      std::vector<int> net(PFDAT.NNODE + 1, 0);
      for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
        net[PFDA4.LICON(ii, 1)] -= PFDA6.ICON(m, ii);
        net[PFDA4.LICON(ii, 2)] += PFDA6.ICON(m, ii);
      }
      for (int k = 1; k <= PFDAT.NNODE; ++k) EXPECT_EQ(net[k], 0) << "mesh " << m << " node " << k;
    }
  }
  LogCapture log;
};

}  // namespace

TEST_F(Topology, ParallelBranchesFormOneMesh) {
  struct Case {
    int s2, e2;
    std::vector<int> signs;
  };
  // The first branch tried is excluded first, so it is the chord.
  const Case cases[] = {{7, 3, {1, -1}}, {3, 7, {1, 1}}};
  for (const Case& c : cases) {
    SetUp();
    add_branch(7, 3, {PIPE});
    add_branch(c.s2, c.e2, {PIPE});
    ASSERT_EQ(analyse(), 0);
    EXPECT_EQ(PFDAT.NNODE, 2);
    EXPECT_EQ(nodmap(), (std::vector<int>{7, 3}));
    EXPECT_EQ(systems(), (std::vector<int>{1, 1}));
    EXPECT_EQ(PFDAT.NMESH, 1);
    EXPECT_EQ(chords(), (std::vector<int>{1}));
    EXPECT_EQ(BRANCHES.NUM_BRANCH(1), -1);
    EXPECT_EQ(BRANCHES.NUM_BRANCH(2), 2);
    EXPECT_EQ(mesh(1), c.signs);
  }
}

TEST_F(Topology, TriangleRunsWithEveryBranch) {
  add_branch(1, 2, {PIPE});
  add_branch(2, 3, {PIPE});
  add_branch(3, 1, {PIPE});
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  ASSERT_EQ(analyse(), 0);
  EXPECT_EQ(PFDAT.ICAL, 0);  // a network with a mesh
  EXPECT_EQ(chords(), (std::vector<int>{1}));
  EXPECT_EQ(mesh(1), (std::vector<int>{1, 1, 1}));
  for (int ii = 1; ii <= 3; ++ii) {
    EXPECT_EQ(PFDA4.LICON(ii, 1), ii);
    EXPECT_EQ(PFDA4.LICON(ii, 2), ii % 3 + 1);
  }
}

TEST_F(Topology, TwoLoopsSharingABranch) {
  // Square 1-2-3-4 with the diagonal 5 (1->3) in both loops. By hand: branch
  // 1 is tried first and leaves one system (chord); 2 then has one end at
  // junction 2 (tree); 3 leaves one system (chord); 4 tree; 5 would split
  // the rest {2, 4} (tree). Mesh 1 closes 1 by 2 and 5 backwards; mesh 2
  // closes 3 by 4 and 5.
  add_branch(1, 2, {PIPE});
  add_branch(2, 3, {PIPE});
  add_branch(3, 4, {PIPE});
  add_branch(4, 1, {PIPE});
  add_branch(1, 3, {PIPE});
  ASSERT_EQ(analyse(), 0);
  EXPECT_EQ(nodmap(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(PFDAT.NMESH, 2);
  EXPECT_EQ(chords(), (std::vector<int>{1, 3}));
  EXPECT_EQ(mesh(1), (std::vector<int>{1, 1, 0, 0, -1}));
  EXPECT_EQ(mesh(2), (std::vector<int>{0, 0, 1, 1, 1}));
  expect_closed_meshes();
}

TEST_F(Topology, MeshWalkBacksOutOfADeadEndAtItsFirstNode) {
  // Junction ids above 1000. List positions 1 (a->b) and 2 (d->a) are tried
  // first and become chords; the tree is 3 (b->d), 4 (b->c), 5 (c->a). The
  // walk of mesh 1 starts at b, where tree branch 3 leads to the dead end d;
  // it must back out to b and go on by 4 and 5.
  const int a = 1500, b = 2, c = 3001, d = 4;
  add_branch(a, b, {PIPE});
  add_branch(d, a, {PIPE});
  add_branch(b, d, {PIPE});
  add_branch(b, c, {PIPE});
  add_branch(c, a, {PIPE});
  ASSERT_EQ(analyse(), 0);
  EXPECT_EQ(nodmap(), (std::vector<int>{a, d, b, c}));
  EXPECT_EQ(chords(), (std::vector<int>{1, 2}));
  EXPECT_EQ(mesh(1), (std::vector<int>{1, 0, 0, 1, 1}));
  // mesh 2: chord d->a, back from a by 5 and 4 against them, then 3 with it
  EXPECT_EQ(mesh(2), (std::vector<int>{0, 1, 1, -1, -1}));
  expect_closed_meshes();
}

TEST_F(Topology, TwoSeparateSystems) {
  add_branch(10, 20, {PIPE});  // system 1: two parallel branches
  add_branch(30, 40, {PIPE});  // system 2: a triangle
  add_branch(20, 10, {PIPE});
  add_branch(40, 50, {PIPE});
  add_branch(50, 30, {PIPE});
  ASSERT_EQ(analyse(), 0);
  EXPECT_EQ(systems(), (std::vector<int>{1, 2, 1, 2, 2}));
  EXPECT_EQ(nodmap(), (std::vector<int>{10, 30, 20, 40, 50}));
  EXPECT_EQ(PFDAT.NMESH, 2);
  EXPECT_EQ(chords(), (std::vector<int>{1, 2}));
  EXPECT_EQ(mesh(1), (std::vector<int>{1, 0, 1, 0, 0}));
  EXPECT_EQ(mesh(2), (std::vector<int>{0, 1, 0, 1, 1}));
  expect_closed_meshes();
}

TEST_F(Topology, DanglingShutAndSelfBranchesLeaveOneLoop) {
  add_branch(1, 2, {PIPE});
  add_branch(2, 1, {PIPE});
  add_branch(2, 5, {PIPE});     // 3: dangling
  add_branch(1, 2, {PIPE, 5});  // 4: a shut ball valve
  ELEMENTS.EL_DATA(9, IGET_JPOS(4, 2)) = 0.0f;
  add_branch(1, 1, {PIPE});     // 5: from a junction to itself
  JUNCTIONS.JUNC_REF = 9;
  for (int id : {1, 2, 5}) add_junction(id, 0.0f, 0.0f);
  ASSERT_EQ(analyse(), 0);
  EXPECT_EQ(PFDA4.NBRANCH_REQUIRED, 2);
  EXPECT_EQ(PFDA4.IREQUIRED_BRANCH(1), 1);
  EXPECT_EQ(PFDA4.IREQUIRED_BRANCH(2), 2);
  EXPECT_EQ(nodmap(), (std::vector<int>{1, 2}));
  EXPECT_EQ(mesh(1), (std::vector<int>{1, 1}));
}

TEST_F(Topology, TooFewBranchesAndTreeNetworks) {
  add_branch(1, 2, {PIPE});
  add_branch(2, 3, {PIPE});
  BUILD_REQUIRED_BRANCH_LIST();  // a chain: nothing survives
  int ierr = -1;
  MESH_DEFINE_BRANCH(ierr);
  EXPECT_EQ(ierr, 1);

  // The same chain handed to the topology directly: no mesh, no error in the
  // chord marking, one error per junction with a single branch end.
  SetUp();
  add_branch(1, 2, {PIPE});
  add_branch(2, 3, {PIPE});
  PFDA4.NBRANCH_REQUIRED = 2;
  for (int ii = 1; ii <= 2; ++ii) {
    PFDA4.IREQUIRED_BRANCH(ii) = ii;
    PFDA4.IBR_CONN(ii, 1) = BRANCHES.ISTART(ii);
    PFDA4.IBR_CONN(ii, 2) = BRANCHES.IEND(ii);
  }
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  MESH_DEFINE_BRANCH(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(PFDAT.ICAL, 1);  // no mesh: left alone
  SETUP_EQUATIONS(ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(PFDAT.NMESH, 0);
  const std::vector<std::string> want = {
      " Junction  1  used only once, in branch 1",
      " Junction  3  used only once, in branch 2",
  };
  std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  // List-directed spacing is free: compare the words.
  for (int i = 0; i < 2; ++i) {
    std::string got;
    for (char ch : lines[i]) {
      if (ch != ' ') got += ch;
    }
    std::string w;
    for (char ch : want[i]) {
      if (ch != ' ') w += ch;
    }
    EXPECT_EQ(got, w) << lines[i];
  }
}

TEST_F(Topology, MoreThan150MeshesIsOneTopologyError) {
  // n parallel branches between two junctions make n - 1 meshes.
  for (int n : {151, 152}) {
    SetUp();
    for (int b = 1; b <= n; ++b) add_branch(1, 2, {PIPE});
    const int ierr = analyse();
    if (n == 151) {
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(PFDAT.NMESH, 150);
      expect_closed_meshes();
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(ierr, 1);
      EXPECT_EQ(log.lines(), (std::vector<std::string>{"Too many flow loops (more than 150) in the network"}));
    }
  }
}

TEST_F(Topology, BranchLawsClearedAndPumpHeadsFitted) {
  add_branch(1, 2, {PIPE});
  add_branch(2, 1, {PIPE});
  PFDA4.RINP(1, 1) = 5.0f;
  PFDA4.RINP(3, 700) = 5.0f;
  PUMP_DATA.NPUMP = 4;
  // Flows in m3/h: 36 and 72 m3/h are 0.01 and 0.02 m3/s.
  const float flow[] = {0.0f, 36.0f, 72.0f, 100.0f};
  const float head[] = {50.0f, 48.0f, 42.0f, 30.0f};
  const int points[] = {1, 2, 3, 4};
  for (int p = 1; p <= 4; ++p) {
    PUMP_DATA.NHEAD_VALS(p) = points[p - 1];
    for (int i = 1; i <= 4; ++i) {
      PUMP_DATA.FLOW(i, p) = flow[i - 1];
      PUMP_DATA.HEAD(i, p) = head[i - 1];
    }
    for (int i = 1; i <= 3; ++i) PUMP_DATA.COEFF(i, p) = -7.0f;
  }
  ASSERT_EQ(analyse(), 0);
  EXPECT_EQ(PFDA4.RINP(1, 1), 0.0f);
  EXPECT_EQ(PFDA4.RINP(3, 700), 0.0f);
  // One point: the constant; two: the line 50 - 200 q; three: the parabola
  // 50 - 20000 q^2 through all three; four: untouched.
  EXPECT_EQ(PUMP_DATA.COEFF(1, 1), 50.0f);
  EXPECT_EQ(PUMP_DATA.COEFF(2, 1), 0.0f);
  EXPECT_NEAR(PUMP_DATA.COEFF(1, 2), 50.0f, 1e-4);
  EXPECT_NEAR(PUMP_DATA.COEFF(2, 2), -200.0f, 1e-2);
  EXPECT_NEAR(PUMP_DATA.COEFF(1, 3), 50.0f, 1e-2);
  EXPECT_NEAR(PUMP_DATA.COEFF(2, 3), 0.0f, 2.0);
  EXPECT_NEAR(PUMP_DATA.COEFF(3, 3), -20000.0f, 100.0);
  EXPECT_EQ(PUMP_DATA.COEFF(1, 4), -7.0f);
}

namespace {

// The chord rule as the marking states it, by plain graph walks: in list
// order, a branch whose two junctions both hold at least two branch ends is
// taken out; when the systems (groups of branches joined at junctions) then
// outnumber those of the whole list it goes back, else it stays out.
std::vector<int> chords_by_the_rule(const std::vector<std::pair<int, int>>& ends) {
  const int n = static_cast<int>(ends.size());
  std::vector<bool> out(n, false);
  auto systems = [&]() {
    std::vector<int> label(n, 0);
    int count = 0;
    for (int e = 0; e < n; ++e) {
      if (out[e] || label[e] != 0) continue;
      label[e] = ++count;
      for (bool grew = true; grew;) {
        grew = false;
        for (int f = 0; f < n; ++f) {
          if (out[f] || label[f] != 0) continue;
          for (int g = 0; g < n; ++g) {
            if (label[g] != count) continue;
            auto [a, b] = ends[g];
            auto [c, d] = ends[f];
            if (a == c || a == d || b == c || b == d) {
              label[f] = count;
              grew = true;
              break;
            }
          }
        }
      }
    }
    return count;
  };
  auto ends_at = [&](int k) {
    int count = 0;
    for (int e = 0; e < n; ++e)
      if (!out[e]) count += (ends[e].first == k) + (ends[e].second == k);
    return count;
  };
  const int whole = systems();
  std::vector<int> chords;
  for (int e = 0; e < n; ++e) {
    if (ends_at(ends[e].first) < 2 || ends_at(ends[e].second) < 2) continue;
    out[e] = true;
    if (systems() > whole)
      out[e] = false;
    else
      chords.push_back(e + 1);
  }
  return chords;
}

}  // namespace

TEST_F(Topology, ChordsFollowTheRuleOnRandomNetworks) {
  // Several systems, parallel branches, branches from a junction to itself
  // (only when handed to the marking directly) and junction ids spread out.
  unsigned seed = 7;
  auto next = [&seed](int n) { return seed = seed * 1103515245u + 12345u, static_cast<int>((seed >> 16) % n); };
  for (int t = 0; t < 150; ++t) {
    SetUp();
    const int junctions = 2 + next(12);
    const int n = 2 + next(25);
    std::vector<std::pair<int, int>> ends;
    for (int ii = 1; ii <= n; ++ii) {
      int a = 1 + next(junctions), b = 1 + next(junctions);
      if (a == b && t % 4 != 0) b = a % junctions + 1;
      ends.push_back({a, b});
      PFDA4.IREQUIRED_BRANCH(ii) = ii;
      PFDA4.IBR_CONN(ii, 1) = 100 * a;
      PFDA4.IBR_CONN(ii, 2) = 100 * b;
    }
    PFDA4.NBRANCH_REQUIRED = n;
    int ierr = -1;
    MESH_DEFINE_BRANCH(ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<int> got;
    for (int ii = 1; ii <= n; ++ii) {
      if (BRANCHES.NUM_BRANCH(ii) < 0) got.push_back(ii);
      EXPECT_EQ(std::abs(BRANCHES.NUM_BRANCH(ii)), ii);
    }
    EXPECT_EQ(got, chords_by_the_rule(ends)) << "case " << t;
  }
}

TEST_F(Topology, MeshesOfRandomNetworksAreClosedAndRunWithTheirChords) {
  // Each mesh is closed and holds its own chord (+1) and no other: so its
  // tree branches are the one path of the tree between the chord's ends.
  unsigned seed = 11;
  auto next = [&seed](int n) { return seed = seed * 1103515245u + 12345u, static_cast<int>((seed >> 16) % n); };
  for (int t = 0; t < 60; ++t) {
    SetUp();
    const int junctions = 3 + next(40);
    for (int j = 2; j <= junctions; ++j) add_branch(1 + next(j - 1), j, {PIPE});  // joined up
    const int extra = 1 + next(30);
    for (int e = 0; e < extra; ++e) {
      int a = 1 + next(junctions), b = 1 + next(junctions);
      if (a != b) add_branch(a, b, {PIPE});
    }
    // Free ends are removed by the selection; what is left must still hold a loop.
    if (analyse() != 0) continue;
    ASSERT_GT(PFDAT.NMESH, 0);
    expect_closed_meshes();
    for (int m = 1; m <= PFDAT.NMESH; ++m) {
      const int c = PFDA6.MESH(m);
      EXPECT_EQ(PFDA6.ICON(m, c), 1);
      for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
        if (ii != c && BRANCHES.NUM_BRANCH(ii) < 0) {
          EXPECT_EQ(PFDA6.ICON(m, ii), 0) << "another chord";
        }
      }
    }
  }
}

TEST(SystemNumbers, FindSystemNumberOverAllBranches) {
  NEW_SYSTEM1();
  add_branch(1, 2, {PIPE});
  add_branch(-3, 4, {PIPE});  // hidden, its own system
  add_branch(2, 5, {PIPE});   // dangling, still labelled
  add_branch(4, 6, {PIPE});
  int isys = -1, nsys = -1, build = 1;
  FIND_SYSTEM_NUMBER(5, isys, build, nsys);
  EXPECT_EQ(isys, 1);
  EXPECT_EQ(nsys, 2);
  EXPECT_EQ(build, 0);
  EXPECT_EQ(SYSTEM_LINKS.LNKC(2), 2);
  EXPECT_EQ(SYSTEM_LINKS.LNKC(4), 2);
  nsys = -1;
  FIND_SYSTEM_NUMBER(-3, isys, build, nsys);  // labels as they stand
  EXPECT_EQ(isys, 2);
  EXPECT_EQ(nsys, -1);
  FIND_SYSTEM_NUMBER(99, isys, build, nsys);  // used by no branch
  EXPECT_EQ(isys, 0);
}

TEST(TreeSearch, CandidateSetsInOrder) {
  // Local square 1-2-3-4 with a diagonal: 1 (1-2), 2 (2-3), 3 (3-1), 4 (3-4),
  // 5 (1-4). Candidates: (1,2,3) closes a triangle, (1,2,4) is a tree.
  const int e1[] = {1, 2, 3, 3, 1};
  const int e2[] = {2, 3, 1, 4, 4};
  int tree[4] = {0, 0, 0, 0};
  int ierr = -1;
  TREE(4, 5, e1, e2, tree, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(tree[0], 1);
  EXPECT_EQ(tree[1], 2);
  EXPECT_EQ(tree[2], 4);
  int given[3] = {1, 2, 3};  // a tree given in advance that is not one
  TREE(4, 5, e1, e2, given, ierr);
  EXPECT_EQ(ierr, -99);
  TREE(0, 5, e1, e2, tree, ierr);
  EXPECT_EQ(ierr, -1);
  int single[1] = {0};
  TREE(1, 1, e1, e1, single, ierr);  // one node: the empty tree
  EXPECT_EQ(ierr, 0);
}

TEST(TreeSearch, ConnBuildsClosedMeshesWithoutAMarkedTree) {
  // Two systems: the square with a diagonal (compact nodes 1-4) and two
  // parallel branches (nodes 5, 6).
  NEW_SYSTEM1();
  const int ends[7][2] = {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {1, 4}, {5, 6}, {6, 5}};
  PFDA4.NBRANCH_REQUIRED = 7;
  for (int ii = 1; ii <= 7; ++ii) {
    PFDA4.LICON(ii, 1) = ends[ii - 1][0];
    PFDA4.LICON(ii, 2) = ends[ii - 1][1];
  }
  PFDAT.NNODE = 6;
  int ierr = -1;
  CONN(6, 7, 2, PFDA4.LICON, PFDA6.ICON, PFDA6.MESH, ierr);
  ASSERT_EQ(ierr, 0);
  // Trees (1, 2, 4) and (6): chords 3, 5, 7, ascending.
  PFDAT.NMESH = 3;
  EXPECT_EQ(PFDA6.MESH(1), 3);
  EXPECT_EQ(PFDA6.MESH(2), 5);
  EXPECT_EQ(PFDA6.MESH(3), 7);
  // chord 3 (3->1) back from 1 to 3 by 1 and 2 with them
  const int want1[] = {1, 1, 1, 0, 0, 0, 0};
  const int want3[] = {0, 0, 0, 0, 0, 1, 1};
  for (int ii = 1; ii <= 7; ++ii) {
    EXPECT_EQ(PFDA6.ICON(1, ii), want1[ii - 1]) << ii;
    EXPECT_EQ(PFDA6.ICON(3, ii), want3[ii - 1]) << ii;
  }
  for (int m = 1; m <= 3; ++m) {
    std::vector<int> net(7, 0);
    for (int ii = 1; ii <= 7; ++ii) {
      net[PFDA4.LICON(ii, 1)] -= PFDA6.ICON(m, ii);
      net[PFDA4.LICON(ii, 2)] += PFDA6.ICON(m, ii);
    }
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(net[k], 0) << m;
  }
}

TEST(MeshWalk, MeshesFromGivenTrees) {
  // LOOP with the tree given: a forest of two trees, a chord whose ends lie
  // in different trees, and a "tree" that closes a cycle, where the walk
  // takes the lowest free branch at each node.
  struct Case {
    const char* what;
    int nnode, nsys;
    std::vector<std::pair<int, int>> ends;  // list positions 1, 2, ...
    std::vector<int> tree;
    int ierr;
    std::vector<std::vector<int>> meshes;  // ICON(m, 1..n)
  };
  const Case cases[] = {
      // Trees 1 (1->2), 2 (3->2) and 3 (4->5); chords 4 (3->1) and 5 (5->4):
      // back from 1 to 3 with 1 and against 2, back from 4 to 5 with 3.
      {"forest", 5, 2, {{1, 2}, {3, 2}, {4, 5}, {3, 1}, {5, 4}}, {1, 2, 3}, 0,
       {{1, -1, 0, 1, 0}, {0, 0, 1, 0, 1}}},
      {"chord between trees", 4, 2, {{1, 2}, {3, 4}, {2, 3}}, {1, 2}, -555, {}},
      // Tree 1 (1->2), 2 (2->3), 3 (3->1) and chord 4 (1->3): from 3 the walk
      // takes 2 against it, then 1 against it, and never 3.
      {"cycle in the tree", 3, 0, {{1, 2}, {2, 3}, {3, 1}, {1, 3}}, {1, 2, 3}, 0, {{-1, -1, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NEW_SYSTEM1();
    const int n = static_cast<int>(c.ends.size());
    for (int ii = 1; ii <= n; ++ii) {
      PFDA4.LICON(ii, 1) = c.ends[ii - 1].first;
      PFDA4.LICON(ii, 2) = c.ends[ii - 1].second;
    }
    Array<int, MAX_REQUIRED> tree{"ITREE"};
    for (std::size_t t = 0; t < c.tree.size(); ++t) tree(static_cast<int>(t) + 1) = c.tree[t];
    int ierr = 1;
    LOOP(c.nnode, n, c.nsys, PFDA4.LICON, tree, PFDA6.ICON, PFDA6.MESH, ierr);
    EXPECT_EQ(ierr, c.ierr);
    for (std::size_t m = 0; m < c.meshes.size(); ++m) {
      std::vector<int> got;
      for (int ii = 1; ii <= n; ++ii) got.push_back(PFDA6.ICON(static_cast<int>(m) + 1, ii));
      EXPECT_EQ(got, c.meshes[m]) << "mesh " << m + 1;
    }
  }
}
