// Network topology of the analysed branch list: connected systems, compact
// node numbers in order of first appearance, the spanning tree and its
// chords, and the loop incidence table ICON of the meshes the flow iteration
// solves for. Per-junction work is indexed by compact node, never by
// junction id, so any id fits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/model.h"
#include "platform/gui.h"
#include "solver/topology_internal.h"

namespace {

constexpr int MAX_EDGES = MAX_BRANCHES;
constexpr int MAX_KEYS = 2 * MAX_EDGES;
constexpr int MAX_SYSTEMS_SEARCHED = 150;
constexpr long MAX_TREE_CANDIDATES = 1000000;

// ---- System labels: the connected components of the included edges -------

// Edge e (0-based) joins keys END1[e] and END2[e]; LABEL[e] = -1 excludes it,
// any other value includes it and is replaced by its system number (1, 2, ...
// in the order of each system's first edge). Returns the number of systems.
int label_systems(int nedges, const int* end1, const int* end2, int* label) {
  int node1[MAX_EDGES], node2[MAX_EDGES];
  int first[MAX_KEYS + 1], incident[2 * MAX_EDGES], queue[MAX_KEYS];
  bool reached[MAX_KEYS];

  // Each key its node, numbered as first met (the systems do not depend on
  // how the nodes are numbered), found through a hash of the keys.
  constexpr int SLOTS = 4096;  // a power of two above twice MAX_KEYS
  int slot_key[SLOTS], slot_node[SLOTS];  // node + 1, 0 = empty
  for (int& k : slot_node) k = 0;
  int nkeys = 0;
  auto node_of = [&](int key) {
    unsigned s = (static_cast<unsigned>(key) * 2654435761u) & (SLOTS - 1);
    while (slot_node[s] != 0 && slot_key[s] != key) s = (s + 1) & (SLOTS - 1);
    if (slot_node[s] == 0) {
      slot_key[s] = key;
      slot_node[s] = ++nkeys;
    }
    return slot_node[s] - 1;
  };
  for (int e = 0; e < nedges; ++e) {
    node1[e] = node_of(end1[e]);
    node2[e] = node_of(end2[e]);
  }

  std::fill(first, first + nkeys + 1, 0);
  for (int e = 0; e < nedges; ++e) {
    if (label[e] == -1) continue;
    label[e] = 0;
    ++first[node1[e] + 1];
    ++first[node2[e] + 1];
  }
  for (int k = 0; k < nkeys; ++k) first[k + 1] += first[k];
  {
    int fill_at[MAX_KEYS];
    for (int k = 0; k < nkeys; ++k) fill_at[k] = first[k];
    for (int e = 0; e < nedges; ++e) {
      if (label[e] == -1) continue;
      incident[fill_at[node1[e]]++] = e;
      incident[fill_at[node2[e]]++] = e;
    }
  }
  std::fill(reached, reached + nkeys, false);

  int systems = 0;
  for (int e0 = 0; e0 < nedges; ++e0) {
    if (label[e0] != 0) continue;
    ++systems;
    label[e0] = systems;
    int head = 0, tail = 0;
    for (int n : {node1[e0], node2[e0]}) {
      if (!reached[n]) {
        reached[n] = true;
        queue[tail++] = n;
      }
    }
    while (head < tail) {
      int n = queue[head++];
      for (int p = first[n]; p < first[n + 1]; ++p) {
        int e = incident[p];
        if (label[e] != 0) continue;
        label[e] = systems;
        int other = node1[e] == n ? node2[e] : node1[e];
        if (!reached[other]) {
          reached[other] = true;
          queue[tail++] = other;
        }
      }
    }
  }
  return systems;
}

// ---- Compact nodes ----------------------------------------------------------

// NODMAP, NNODE and LICON from the analysed list: start ends first, then end
// ends, each junction numbered where it first appears. False when more
// junctions are used than there are compact nodes.
bool CREMAP() {
  // The nodes numbered so far, hashed by junction id.
  constexpr int SLOTS = 4096;  // a power of two above twice MAX_NODES
  int slot_id[SLOTS], slot_node[SLOTS];
  for (int& k : slot_node) k = 0;
  auto slot_of = [&](int id) {
    unsigned s = (static_cast<unsigned>(id) * 2654435761u) & (SLOTS - 1);
    while (slot_node[s] != 0 && slot_id[s] != id) s = (s + 1) & (SLOTS - 1);
    return s;
  };
  PFDAT.NNODE = 0;
  for (int end = 1; end <= 2; ++end) {
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      int id = std::abs(PFDA4.IBR_CONN(ii, end));
      const unsigned s = slot_of(id);
      int k = slot_node[s] != 0 ? slot_node[s] : PFDAT.NNODE + 1;
      if (k > PFDAT.NNODE) {
        if (PFDAT.NNODE >= MAX_NODES) return false;
        PFDAT.NNODE = k;
        PFDA4.NODMAP(k) = id;
        slot_id[s] = id;
        slot_node[s] = k;
      }
      PFDA4.LICON(ii, end) = k;
    }
  }
  return true;
}

// Branch ends per compact node (USENOD's count, indexed by node, not id).
void USENOD(Array<int, MAX_NODES>& NODUSE) {
  for (int k = 1; k <= PFDAT.NNODE; ++k) NODUSE(k) = 0;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    NODUSE(PFDA4.LICON(ii, 1)) += 1;
    NODUSE(PFDA4.LICON(ii, 2)) += 1;
  }
}

int NODCNT(const Array<int, MAX_NODES>& NODUSE) {
  int n = 0;
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    if (NODUSE(k) > 0) ++n;
  }
  return n;
}

// Systems of the analysed list with the exclusions of IBR_FLAGS (-1 = out).
int SYSCNT(Array<int, MAX_REQUIRED>& IBR_FLAGS) {
  int end1[MAX_EDGES], end2[MAX_EDGES];
  const int n = PFDA4.NBRANCH_REQUIRED;
  for (int ii = 1; ii <= n; ++ii) {
    end1[ii - 1] = PFDA4.LICON(ii, 1);
    end2[ii - 1] = PFDA4.LICON(ii, 2);
  }
  return label_systems(n, end1, end2, IBR_FLAGS.data());
}

// not reset: the topology's work arrays, filled by each analysis before they are read
Array<int, MAX_REQUIRED> IBR_FLAGS{"IBR_FLAGS"};
Array<int, MAX_NODES> NODUSE{"NODUSE"};
Array<int, MAX_REQUIRED> ITRLI{"ITRLI"};

void INITAR() {
  PFDA4.RINP.fill(0.0f);
  PFDA6.MESH.fill(0);
}

// First list positions (IFLAG not 0) or their |LINUM| (IFLAG = 0) with an end
// at junction NODE, at most NDIM of them.
void FNDLNK(int NODE, const Array<int, MAX_REQUIRED>& LINUM, int LMAX, int* LINK, int NDIM, int& NCOUNT,
            int IFLAG) {
  std::fill(LINK, LINK + NDIM, 0);
  NCOUNT = 0;
  for (int ii = 1; ii <= LMAX && NCOUNT < NDIM; ++ii) {
    if (std::abs(PFDA4.IBR_CONN(ii, 1)) == NODE || std::abs(PFDA4.IBR_CONN(ii, 2)) == NODE) {
      LINK[NCOUNT++] = IFLAG != 0 ? ii : std::abs(LINUM(ii));
    }
  }
}

// Pump head coefficients fitted to each curve's head points (m3/s, m).
void CONVRT() {
  for (int p = 1; p <= PUMP_DATA.NPUMP; ++p) {
    const int n = PUMP_DATA.NHEAD_VALS(p);
    float q[10] = {};
    float h[10] = {};
    for (int i = 1; i <= std::min(n, 10); ++i) {
      q[i - 1] = PUMP_DATA.FLOW(i, p) / 3600.0f;
      h[i - 1] = PUMP_DATA.HEAD(i, p);
    }
    if (n == 1) {
      PUMP_DATA.COEFF(1, p) = h[0];
      PUMP_DATA.COEFF(2, p) = 0.0f;
      PUMP_DATA.COEFF(3, p) = 0.0f;
    } else if (n == 2) {
      const float slope = (h[1] - h[0]) / (q[1] - q[0]);
      PUMP_DATA.COEFF(1, p) = h[0] - slope * q[0];
      PUMP_DATA.COEFF(2, p) = slope;
      PUMP_DATA.COEFF(3, p) = 0.0f;
    } else if (n == 3) {
      float b[3] = {};
      REGR(q, h, 3, 2, b);
      for (int i = 1; i <= 3; ++i) PUMP_DATA.COEFF(i, p) = b[i - 1];
    }
  }
}

// Chords, the plain way: in list order, a branch whose junctions both hold
// another branch end is taken out and the systems labelled again; when that
// splits a system it goes back as a tree branch, else it stays out as a
// chord and its junctions lose one branch end each. Used when a branch runs
// from a junction to itself, where taking it out can empty a system.
// Returns false when there is no loop (nothing marked).
bool mark_chords_by_relabelling() {
  const int n = PFDA4.NBRANCH_REQUIRED;
  const int systems = SYSCNT(IBR_FLAGS);
  const int nodes = NODCNT(NODUSE);
  if (systems + n - nodes == 0) return false;
  for (int ii = 1; ii <= n; ++ii) {
    const int k1 = PFDA4.LICON(ii, 1);
    const int k2 = PFDA4.LICON(ii, 2);
    if (NODUSE(k1) < 2 || NODUSE(k2) < 2) continue;
    IBR_FLAGS(ii) = -1;
    if (SYSCNT(IBR_FLAGS) > systems) {
      IBR_FLAGS(ii) = 0;
    } else {
      NODUSE(k1) -= 1;
      NODUSE(k2) -= 1;
      BRANCHES.NUM_BRANCH(ii) = -ii;
    }
  }
  return true;
}

// The same chords without relabelling. Without a branch from a junction to
// itself, the plain way takes out, in list order, every branch that does not
// split its system (a branch with a junction of one branch end always
// splits it), which leaves the spanning tree that joins the branches from
// the last list position down, each one joining two parts not yet joined.
// Returns false when there is no loop (nothing marked).
bool mark_chords_by_joining() {
  const int n = PFDA4.NBRANCH_REQUIRED;
  int part[MAX_NODES + 1];
  for (int k = 1; k <= PFDAT.NNODE; ++k) part[k] = k;
  auto root = [&part](int k) {
    while (part[k] != k) k = part[k] = part[part[k]];
    return k;
  };
  bool chord[MAX_REQUIRED + 1];
  int chords = 0;
  for (int ii = n; ii >= 1; --ii) {
    const int a = root(PFDA4.LICON(ii, 1));
    const int b = root(PFDA4.LICON(ii, 2));
    chord[ii] = a == b;
    if (chord[ii])
      ++chords;
    else
      part[a] = b;
  }
  if (chords == 0) return false;
  for (int ii = 1; ii <= n; ++ii) {
    if (!chord[ii]) continue;
    IBR_FLAGS(ii) = -1;
    NODUSE(PFDA4.LICON(ii, 1)) -= 1;
    NODUSE(PFDA4.LICON(ii, 2)) -= 1;
    BRANCHES.NUM_BRANCH(ii) = -ii;
  }
  return true;
}

void log_too_many(const char* what) { LOG_LINE(what); }

}  // namespace

// ---- Systems ----------------------------------------------------------------

void LNKCHK(Array<int, MAX_REQUIRED>& LNKC, int& ISYLNK, int& IERR) {
  const int n = PFDA4.NBRANCH_REQUIRED;
  if (n < 1) return;
  int end1[MAX_EDGES], end2[MAX_EDGES];
  for (int ii = 1; ii <= n; ++ii) {
    end1[ii - 1] = std::abs(PFDA4.IBR_CONN(ii, 1));
    end2[ii - 1] = std::abs(PFDA4.IBR_CONN(ii, 2));
    LNKC(ii) = 0;
  }
  ISYLNK = label_systems(n, end1, end2, LNKC.data());
  IERR = 0;
  for (int ii = 1; ii <= n; ++ii) {
    if (LNKC(ii) != PFDA1.LNKSYS(ii)) IERR = 1;
  }
}

void LNKCHK_FULL(Array<int, MAX_BRANCHES>& LNKC, int& ISYLNK, int& IERR) {
  const int n = BRANCHES.NBRANCH;
  if (n < 1) return;
  int end1[MAX_EDGES], end2[MAX_EDGES];
  for (int b = 1; b <= n; ++b) {
    end1[b - 1] = std::abs(BRANCHES.ISTART(b));
    end2[b - 1] = std::abs(BRANCHES.IEND(b));
    LNKC(b) = 0;
  }
  ISYLNK = label_systems(n, end1, end2, LNKC.data());
  IERR = 0;
  for (int b = 1; b <= n; ++b) {
    if (LNKC(b) != PFDA1.LNKSYS(b)) IERR = 1;
  }
}

void FIND_SYSTEM_NUMBER(int NODE, int& ISYSTEM, int& IBUILD_LIST, int& NSYSTEM) {
  if (IBUILD_LIST == 1) {
    SYSTEM_LINKS.LNKC.fill(0);
    int nsys = 0;
    int ierr = 0;
    LNKCHK_FULL(SYSTEM_LINKS.LNKC, nsys, ierr);
    NSYSTEM = nsys;
  }
  IBUILD_LIST = 0;
  ISYSTEM = 0;
  const int node = std::abs(NODE);
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (std::abs(BRANCHES.ISTART(i)) == node || std::abs(BRANCHES.IEND(i)) == node) {
      ISYSTEM = SYSTEM_LINKS.LNKC(i);
      return;
    }
  }
}

// ---- Chords -------------------------------------------------------------------

void MESH_DEFINE_BRANCH(int& IERROR) {
  IERROR = 0;
  const int n = PFDA4.NBRANCH_REQUIRED;
  if (n < 2) {
    IERROR = 1;
    return;
  }
  for (int ii = 1; ii <= n; ++ii) {
    BRANCHES.NUM_BRANCH(ii) = ii;
    IBR_FLAGS(ii) = 0;
  }
  // Too many junctions is reported by the equation set-up.
  if (!CREMAP()) return;
  USENOD(NODUSE);
  bool self_loop = false;
  for (int ii = 1; ii <= n && !self_loop; ++ii) self_loop = PFDA4.LICON(ii, 1) == PFDA4.LICON(ii, 2);
  const bool loops = self_loop ? mark_chords_by_relabelling() : mark_chords_by_joining();
  if (loops) PFDAT.ICAL = 0;
}

// ---- Meshes -------------------------------------------------------------------

namespace {

// LOOP's meshes when the tree branches form a forest on the nodes 1..NNODE:
// there the walk from a chord's end back to its start can only end on the one
// path the tree has between them, so each path is read from the nodes' ways
// to the root of their tree instead of walking the tree once a mesh. False
// (nothing done) when the tree is not such a forest; the walk then decides.
bool paths_through_forest(int NNODE, int NBRANCH_REQUIRED, int nmesh, const Array2<int, MAX_REQUIRED, 2>& LICON,
                          const bool* in_tree, const int* first, const int* at_node,
                          Array2<int, MAX_MESHES, MAX_REQUIRED>& ICON, const Array<int, MAX_MESHES>& MESH, int& IERR) {
  if (NNODE > MAX_NODES) return false;
  for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii)
    for (int e = 1; e <= 2; ++e)
      if (LICON(ii, e) < 1 || LICON(ii, e) > NNODE) return false;
  // A tree branch between two nodes already joined closes a cycle.
  int joined[MAX_NODES + 1];
  for (int k = 1; k <= NNODE; ++k) joined[k] = k;
  auto root_of = [&joined](int k) {
    while (joined[k] != k) k = joined[k] = joined[joined[k]];
    return k;
  };
  for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii) {
    if (!in_tree[ii]) continue;
    const int a = root_of(LICON(ii, 1)), b = root_of(LICON(ii, 2));
    if (a == b) return false;
    joined[a] = b;
  }
  // Each tree hung from its lowest node: the branch up, the node above it,
  // the number of branches up to the root, and the root.
  int up_branch[MAX_NODES + 1], above[MAX_NODES + 1], level[MAX_NODES + 1], tree_of[MAX_NODES + 1];
  int queue[MAX_NODES];
  for (int k = 1; k <= NNODE; ++k) tree_of[k] = 0;
  for (int k0 = 1; k0 <= NNODE; ++k0) {
    if (tree_of[k0] != 0) continue;
    tree_of[k0] = k0;
    up_branch[k0] = 0;
    above[k0] = 0;
    level[k0] = 0;
    int head = 0, tail = 0;
    queue[tail++] = k0;
    while (head < tail) {
      const int u = queue[head++];
      for (int p = first[u]; p < first[u + 1]; ++p) {
        const int b = at_node[p];
        const int other = LICON(b, 1) == u ? LICON(b, 2) : LICON(b, 1);
        if (tree_of[other] != 0) continue;
        tree_of[other] = k0;
        up_branch[other] = b;
        above[other] = u;
        level[other] = level[u] + 1;
        queue[tail++] = other;
      }
    }
  }
  for (int m = 1; m <= nmesh; ++m) {
    const int c = MESH(m);
    ICON(m, c) = 1;
    // From the chord's end to its start; a branch counts +1 when the path
    // leaves it at its start.
    int from = LICON(c, 2), to = LICON(c, 1);
    if (tree_of[from] != tree_of[to]) {
      IERR = -555;  // the tree does not join the chord's ends
      return true;
    }
    while (from != to) {
      if (level[from] >= level[to]) {
        const int b = up_branch[from];
        ICON(m, b) = LICON(b, 1) == from ? 1 : -1;
        from = above[from];
      } else {
        const int b = up_branch[to];
        ICON(m, b) = LICON(b, 1) == above[to] ? 1 : -1;
        to = above[to];
      }
    }
  }
  return true;
}

}  // namespace

void LOOP(int NNODE, int NBRANCH_REQUIRED, int NSYS, const Array2<int, MAX_REQUIRED, 2>& LICON,
          const Array<int, MAX_REQUIRED>& ITREE, Array2<int, MAX_MESHES, MAX_REQUIRED>& ICON,
          Array<int, MAX_MESHES>& MESH, int& IERR) {
  IERR = 0;
  if (NNODE < 1 || NBRANCH_REQUIRED < 1) {
    IERR = -1;
    return;
  }
  const int ntree = NNODE - NSYS;
  const int nmesh = NBRANCH_REQUIRED - ntree;
  if (ntree < 0 || nmesh < 0 || nmesh > MAX_MESHES) {
    IERR = -1;
    return;
  }
  bool in_tree[MAX_REQUIRED + 1];
  std::fill(in_tree, in_tree + NBRANCH_REQUIRED + 1, false);
  for (int t = 1; t <= ntree; ++t) {
    int ii = ITREE(t);
    if (ii < 1 || ii > NBRANCH_REQUIRED) {
      IERR = -1;
      return;
    }
    in_tree[ii] = true;
  }
  for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii) {
    int* icon = ICON.column(ii);
    for (int m = 0; m < nmesh; ++m) icon[m] = 0;
  }
  int nchord = 0;
  for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii) {
    if (in_tree[ii]) continue;
    if (++nchord > nmesh) break;
    MESH(nchord) = ii;
  }
  if (nchord != nmesh) {
    IERR = -1;
    return;
  }

  // The tree branches at each node, in list order, so that a walk finds the
  // lowest one not yet taken without looking at every branch. A tree with
  // an end beyond the node numbers is searched branch by branch instead.
  int first[MAX_NODES + 2];
  int at_node[2 * MAX_REQUIRED];
  bool by_node = true;
  for (int ii = 1; ii <= NBRANCH_REQUIRED && by_node; ++ii) {
    if (!in_tree[ii]) continue;
    for (int e = 1; e <= 2; ++e) by_node = by_node && LICON(ii, e) >= 1 && LICON(ii, e) <= MAX_NODES;
  }
  if (by_node) {
    std::fill(first, first + MAX_NODES + 2, 0);
    for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii) {
      if (!in_tree[ii]) continue;
      ++first[LICON(ii, 1) + 1];
      ++first[LICON(ii, 2) + 1];
    }
    for (int k = 1; k <= MAX_NODES; ++k) first[k + 1] += first[k];
    int fill_at[MAX_NODES + 1];
    std::copy(first, first + MAX_NODES + 1, fill_at);
    for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii) {
      if (!in_tree[ii]) continue;
      at_node[fill_at[LICON(ii, 1)]++] = ii;
      at_node[fill_at[LICON(ii, 2)]++] = ii;
    }
  }

  if (by_node && paths_through_forest(NNODE, NBRANCH_REQUIRED, nmesh, LICON, in_tree, first, at_node, ICON, MESH, IERR))
    return;

  // Each mesh runs along its chord from start to end and back to the start
  // through the tree: a depth-first walk that backs out of dead ends.
  bool used[MAX_REQUIRED + 1];
  int node_stack[MAX_NODES + 1];
  int via[MAX_NODES + 1];  // the tree branch that reached each level
  auto next_tree_branch = [&](int node) {
    if (by_node) {
      if (node < 1 || node > MAX_NODES) return 0;
      for (int p = first[node]; p < first[node + 1]; ++p)
        if (!used[at_node[p]]) return at_node[p];
      return 0;
    }
    for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii)
      if (in_tree[ii] && !used[ii] && (LICON(ii, 1) == node || LICON(ii, 2) == node)) return ii;
    return 0;
  };
  for (int m = 1; m <= nmesh; ++m) {
    const int c = MESH(m);
    ICON(m, c) = 1;
    const int target = LICON(c, 1);
    std::fill(used, used + NBRANCH_REQUIRED + 1, false);
    int depth = 1;
    node_stack[1] = LICON(c, 2);
    via[1] = 0;
    while (node_stack[depth] != target) {
      const int node = node_stack[depth];
      const int next = next_tree_branch(node);
      if (next != 0 && depth < NNODE) {
        used[next] = true;
        const bool at_start = LICON(next, 1) == node;
        ICON(m, next) = at_start ? 1 : -1;
        ++depth;
        node_stack[depth] = at_start ? LICON(next, 2) : LICON(next, 1);
        via[depth] = next;
      } else {
        if (depth == 1) {
          // The tree does not join the chord's ends.
          IERR = -555;
          return;
        }
        ICON(m, via[depth]) = 0;
        --depth;
      }
    }
  }
}

void TREE(int NNODE, int NBRANCH, const int* END1, const int* END2, int* ITREE, int& IERR) {
  IERR = 0;
  if (NNODE < 1 || NBRANCH < 1) {
    IERR = -1;
    return;
  }
  const int k = NNODE - 1;
  bool reached[MAX_NODES + 1];
  bool taken[MAX_EDGES + 1];
  int stack[MAX_NODES + 1];
  // Does the set ITREE(1..k), walked depth first from the start of the
  // first branch, reach every node without meeting one twice?
  auto spans = [&](const int* set) {
    std::fill(reached, reached + NNODE + 1, false);
    std::fill(taken, taken + k, false);
    int depth = 1;
    stack[1] = END1[0];
    reached[END1[0]] = true;
    int seen = 1;
    while (depth > 0) {
      const int node = stack[depth];
      int pick = -1;
      for (int t = 0; t < k; ++t) {
        int br = set[t] - 1;
        if (!taken[t] && (END1[br] == node || END2[br] == node)) {
          pick = t;
          break;
        }
      }
      if (pick < 0) {
        --depth;
        continue;
      }
      taken[pick] = true;
      int br = set[pick] - 1;
      int other = END1[br] == node ? END2[br] : END1[br];
      if (reached[other]) return false;
      reached[other] = true;
      ++seen;
      stack[++depth] = other;
    }
    return seen == NNODE;
  };
  if (k > 0 && ITREE[0] != 0) {
    if (!spans(ITREE)) IERR = -99;
    return;
  }
  if (k == 0) return;
  if (k > NBRANCH) {
    IERR = -9999;
    return;
  }
  for (int t = 0; t < k; ++t) ITREE[t] = t + 1;
  long rejected = 0;
  while (!spans(ITREE)) {
    if (++rejected >= MAX_TREE_CANDIDATES) break;
    // Next candidate: the last entry up by one; an entry that passes the
    // number of branches goes back to its own position and carries.
    int t = k - 1;
    ITREE[t] += 1;
    while (t > 0 && ITREE[t] > NBRANCH) {
      ITREE[t] = t + 1;
      ITREE[--t] += 1;
    }
    if (ITREE[0] > NBRANCH) {
      rejected = MAX_TREE_CANDIDATES;
      break;
    }
  }
  if (rejected >= MAX_TREE_CANDIDATES) {
    IERR = -9999;
    std::printf(" MAX. NUMBER OF SEARCHES EXEEDED,TREE NOT FOUND : %ld %d\n", rejected, IERR);
    std::fflush(stdout);
  }
}

void CONN(int NNODE, int NBRANCH_REQUIRED, int NSYS, const Array2<int, MAX_REQUIRED, 2>& LICON,
          Array2<int, MAX_MESHES, MAX_REQUIRED>& ICON, Array<int, MAX_MESHES>& MESH, int& IERR) {
  IERR = 0;
  if (NNODE < 1 || NBRANCH_REQUIRED < 1) {
    IERR = -1;
    return;
  }
  if (NSYS > MAX_SYSTEMS_SEARCHED) {
    IERR = -10;
    return;
  }
  // SYSLI: each system's branches and nodes by a depth-first walk from its
  // first branch not yet listed; TREE then searches each system's tree.
  bool listed[MAX_REQUIRED + 1];
  int local_node[MAX_NODES + 1];
  int branches[MAX_REQUIRED], stack[MAX_NODES + 1];
  int end1[MAX_EDGES], end2[MAX_EDGES], tree[MAX_NODES];
  Array<int, MAX_REQUIRED> all_tree{"ITREE"};
  std::fill(listed, listed + NBRANCH_REQUIRED + 1, false);
  int ntree = 0;
  for (int s = 1; s <= NSYS; ++s) {
    int startb = 1;
    while (startb <= NBRANCH_REQUIRED && listed[startb]) ++startb;
    if (startb > NBRANCH_REQUIRED) {
      IERR = -10;
      return;
    }
    std::fill(local_node, local_node + NNODE + 1, 0);
    int nb = 0, nn = 0;
    auto add_node = [&](int k) {
      if (local_node[k] == 0) {
        local_node[k] = ++nn;
        return true;
      }
      return false;
    };
    listed[startb] = true;
    branches[nb++] = startb;
    add_node(LICON(startb, 1));
    add_node(LICON(startb, 2));
    int depth = 0;
    stack[++depth] = LICON(startb, 1);
    if (LICON(startb, 2) != LICON(startb, 1)) stack[++depth] = LICON(startb, 2);
    while (depth > 0) {
      const int node = stack[depth];
      int next = 0;
      for (int ii = 1; ii <= NBRANCH_REQUIRED; ++ii) {
        if (!listed[ii] && (LICON(ii, 1) == node || LICON(ii, 2) == node)) {
          next = ii;
          break;
        }
      }
      if (next == 0) {
        --depth;
        continue;
      }
      listed[next] = true;
      branches[nb++] = next;
      int other = LICON(next, 1) == node ? LICON(next, 2) : LICON(next, 1);
      if (add_node(other)) stack[++depth] = other;
    }
    for (int i = 0; i < nb; ++i) {
      end1[i] = local_node[LICON(branches[i], 1)];
      end2[i] = local_node[LICON(branches[i], 2)];
    }
    tree[0] = 0;
    TREE(nn, nb, end1, end2, tree, IERR);
    if (IERR != 0) return;
    for (int t = 0; t < nn - 1; ++t) all_tree(++ntree) = branches[tree[t] - 1];
  }
  std::sort(all_tree.data(), all_tree.data() + ntree);
  LOOP(NNODE, NBRANCH_REQUIRED, NSYS, LICON, all_tree, ICON, MESH, IERR);
}

// ---- Equations ------------------------------------------------------------------

void SETUP_EQUATIONS(int& IERROR) {
  IERROR = 0;
  INITAR();
  const int n = PFDA4.NBRANCH_REQUIRED;
  if (!CREMAP()) {
    log_too_many("Too many junctions (more than 1000) in the network");
    IERROR += 1;
    return;
  }
  // A junction with a single branch end cannot pass flow on.
  USENOD(NODUSE);
  int once[MAX_NODES];
  int nonce = 0;
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    if (NODUSE(k) == 1) once[nonce++] = PFDA4.NODMAP(k);
  }
  std::sort(once, once + nonce);
  for (int i = 0; i < nonce; ++i) {
    int found[1] = {0};
    int count = 0;
    FNDLNK(once[i], PFDA4.IREQUIRED_BRANCH, n, found, 1, count, 0);
    LOG_LINE(LIST_LINE({"Junction ", once[i], " used only once, in branch", found[0]}));
    IERROR += 1;
  }

  Array<int, MAX_REQUIRED> lnkc{"LNKC"};
  int nsys = 0;
  int ierr = 0;
  LNKCHK(lnkc, nsys, ierr);
  if (ierr != 0) {
    for (int ii = 1; ii <= n; ++ii) PFDA1.LNKSYS(ii) = lnkc(ii);
  }
  ITRLI.fill(0);
  int ntree = 0;
  for (int ii = 1; ii <= n; ++ii) {
    if (BRANCHES.NUM_BRANCH(ii) > 0) ITRLI(++ntree) = ii;
  }
  if (nsys == 0 || PFDAT.NNODE == 0) {
    IERROR += 1;
    gui::message_box("Analysis Aborted",
                     "There are no flow systems or nodes to be analysed\n"
                     "Check that the required branches are activated");
    return;
  }
  PFDAT.NMESH = nsys + n - PFDAT.NNODE;
  if (PFDAT.NMESH > MAX_MESHES) {
    log_too_many("Too many flow loops (more than 150) in the network");
    IERROR += 1;
    return;
  }
  for (int m = 1; m <= PFDAT.NMESH; ++m) {
    PFDA6.MESH(m) = 0;
    for (int ii = 1; ii <= n; ++ii) PFDA6.ICON(m, ii) = 0;
  }
  if (ITRLI(1) == 0) {
    CONN(PFDAT.NNODE, n, nsys, PFDA4.LICON, PFDA6.ICON, PFDA6.MESH, ierr);
  } else {
    LOOP(PFDAT.NNODE, n, nsys, PFDA4.LICON, ITRLI, PFDA6.ICON, PFDA6.MESH, ierr);
  }
  if (ierr != 0) {
    IERROR += 1;
    return;
  }
  PFDAT.NMESH = nsys + n - PFDAT.NNODE;
  CONVRT();
}
