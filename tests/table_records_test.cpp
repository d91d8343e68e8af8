// Every member of the records that edits move and copy (branches, elements,
// pumps, links, controllers), each filled with its own value, survives the
// edits that move them: split and merge, copy, reverse twice, clone, erase
// and a file round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "model/network_file.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

// One member of a record: its name, how to give slot S the distinct value
// made from V, and its value in slot S as text.
struct Member {
  std::string name;
  std::function<void(int, int)> set;
  std::function<std::string(int)> get;
};
using Record = std::map<std::string, std::string>;

template <typename A>
Member whole(std::string name, A& a) {
  return {name, [&a](int s, int v) { a(s) = static_cast<std::decay_t<decltype(a(s))>>(v); },
          [&a](int s) { return std::to_string(a(s)); }};
}
template <typename A>
Member part(std::string name, A& a, int r, float fraction = 0.0f) {
  return {name + "(" + std::to_string(r) + ")",
          [&a, r, fraction](int s, int v) {
            a(r, s) = static_cast<std::decay_t<decltype(a(r, s))>>(static_cast<float>(v) + fraction);
          },
          [&a, r](int s) { return std::to_string(a(r, s)); }};
}
template <typename A>
Member real(std::string name, A& a, float fraction = 0.25f) {
  return {name, [&a, fraction](int s, int v) { a(s) = static_cast<float>(v) + fraction; },
          [&a](int s) { return std::to_string(a(s)); }};
}
template <typename A>
Member text(std::string name, A& a) {
  return {name, [&a, name](int s, int v) { a(s) = name.substr(0, 4) + std::to_string(v); },
          [&a](int s) { return std::string(a(s).trim()); }};
}
// A flag or code whose values are few: VALUES(v) picks one, unless ANY_VALUE
// (a table moved without being used) takes V itself.
template <typename A>
Member coded(std::string name, A& a, bool any_value, std::function<int(int)> values) {
  return {name, [&a, any_value, values](int s, int v) { a(s) = any_value ? v : values(v); },
          [&a](int s) { return std::to_string(a(s)); }};
}

// The members of LIST whose role has all of WITH and none of WITHOUT, as
// the table's one list gives them (a 2-D member row by row), each filled
// by its type: so a member added to a table and its list is in these
// tables too.
template <typename LIST>
std::vector<Member> listed(unsigned with, unsigned without = 0) {
  std::vector<Member> out;
  for_each_member<LIST, 0, TABLE_WIDE>([&](auto& a, unsigned role) {
    if ((role & with) != with || (role & without) != 0) return;
    using A = std::remove_cvref_t<decltype(a)>;
    using V = std::remove_cvref_t<decltype(*a.data())>;
    if constexpr (requires { A::ROWS; }) {
      for (int r = 1; r <= A::ROWS; ++r) out.push_back(part(a.name(), a, r, std::is_floating_point_v<V> ? 0.25f : 0.0f));
    } else if constexpr (std::is_floating_point_v<V>) {
      out.push_back(real(a.name(), a));
    } else if constexpr (std::is_integral_v<V>) {
      out.push_back(whole(a.name(), a));
    } else {
      out.push_back(text(a.name(), a));
    }
  });
  return out;
}
// MEMBERS without those named in LEAVE_OUT, and with the setters of CODED.
std::vector<Member> adjusted(std::vector<Member> members, const std::set<std::string>& leave_out,
                             const std::map<std::string, std::function<void(int, int)>>& coded = {}) {
  std::erase_if(members, [&](const Member& m) { return leave_out.count(m.name) != 0; });
  for (Member& m : members)
    if (auto it = coded.find(m.name); it != coded.end()) m.set = it->second;
  return members;
}

// The branch record: every member but the solver's own (energy, end
// diameters, tee counts, working list), which no edit keeps. NELEM and the
// ends follow the network's shape and are checked through it. A flag or code
// whose values are few gets one of them, unless ANY_VALUE (a table moved
// without being used) keeps the distinct value.
std::vector<Member> branch_members(bool any_value = false) {
  std::map<std::string, std::function<void(int, int)>> coded;
  if (!any_value) {
    BRANCHES_BLOCK& B = BRANCHES;
    coded = {{"IFLUID_TYPE", [&B](int s, int) { B.IFLUID_TYPE(s) = 1; }},
             {"IENLARGE", [&B](int s, int v) { B.IENLARGE(s) = 1000 * (v % 800 + 1) + (v % 700 + 2); }},
             {"IDEACTIVATE", [&B](int s, int) { B.IDEACTIVATE(s) = 1; }},
             {"ITEE_START", [&B](int s, int) { B.ITEE_START(s) = 1; }},
             {"ITEE_END", [&B](int s, int) { B.ITEE_END(s) = 1; }}};
  }
  return adjusted(listed<BRANCH_MEMBERS>(IN_RECORD), {"ISTART", "IEND", "NELEM"}, coded);
}
// The members that a branch's ends and fittings carry (a split gives them to
// its parts, a copy and a drawn branch have their own).
bool end_member(const std::string& n) { return n == "IENLARGE" || n == "ITEE_START" || n == "ITEE_END"; }

// The element record as the list operations move it, but for its kind
// (the network's shape), its place (the joint fraction and 3-D joint, set
// in order by the fixture) and its ties (link and controller, which an edit releases); the analysis's values
// (SPARE_DATA, ELEM_DENS ..) are the results', checked where kept. The
// valve state within 0..1 in two decimals (the panel shows six, so that any
// state comes back as it was), the option word as the panels keep it.
std::vector<Member> element_members(bool with_results) {
  std::vector<Member> m = listed<ELEMENT_MEMBERS>(IN_RECORD, ELEMENT_JOINT_3D | (with_results ? 0u : BY_ANALYSIS));
  return adjusted(m, {"ITYPE_EL", "EL_PROPORTION", "IEL_DATA(4)", "IEL_DATA(5)"},
                  {{"EL_DATA(9)", [](int s, int v) { ELEMENTS.EL_DATA(9, s) = 0.5f + static_cast<float>(v % 50) / 100.0f; }},
                   {"IEL_DATA(1)", [](int s, int) { ELEMENTS.IEL_DATA(1, s) = 2; }}});
}
// Where the element sits along and above its branch.
bool joint_member(const std::string& n) { return n.rfind("EL_PROPORTION", 0) == 0 || n.rfind("XYZ_ELEM", 0) == 0; }

Record snap(const std::vector<Member>& members, int s) {
  Record r;
  for (const Member& m : members) r[m.name] = m.get(s);
  return r;
}
Record without(Record r, const std::function<bool(const std::string&)>& drop) {
  std::erase_if(r, [&](const auto& kv) { return drop(kv.first); });
  return r;
}

// J1 (10,10) -> J2 (40,10): pipe, ball valve, pipe; J3 (10,25) -> J4
// (40,25): a gate valve; J5 (10,40) -> J6 (40,40): a ball valve. Every
// member of every record holds its own value.
class TableRecords : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    const float at[6][2] = {{10, 10}, {40, 10}, {10, 25}, {40, 25}, {10, 40}, {40, 40}};
    for (int s = 1; s <= 6; ++s) {
      add_junction(s, at[s - 1][0], at[s - 1][1]);
      place(s, at[s - 1][0], at[s - 1][1], 0.0f);
    }
    JUNCTIONS.JUNC_REF = 7;
    add_branch(1, 2, {KIND_PIPE, KIND_BALL_VALVE, KIND_PIPE});
    add_branch(3, 4, {KIND_GATE_VALVE});
    add_branch(5, 6, {KIND_BALL_VALVE});
    int v = 10;
    for (int b = 1; b <= 3; ++b)
      for (const Member& m : branch_members()) m.set(b, v++);
    for (int j = 1; j <= 5; ++j)
      for (const Member& m : element_members(true)) m.set(j, v++);
    // Joints in order along branch 1, its valve from 30 % to 60 %.
    const float proportion[] = {0.3f, 0.6f, 1.0f, 1.0f, 1.0f};
    for (int j = 1; j <= 5; ++j) {
      ELEMENTS.EL_PROPORTION(j) = proportion[j - 1];
      for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, j) = static_cast<float>(v++) + 0.5f;
    }
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    NO_CHANGES();
  }
  void TearDown() override {
    PFDAT.ICAL = 0;
    DragToolTest::TearDown();
  }
  static int between(int a, int b) {
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i)
      if (std::abs(BRANCHES.ISTART(i)) == a && BRANCHES.IEND(i) == b) return i;
    return 0;
  }
  static Record branch(int b) { return snap(branch_members(), b); }
  static std::vector<Record> elements(int b, bool with_results = true) {
    std::vector<Record> out;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      Record r = snap(element_members(with_results), IGET_JPOS(b, k));
      r["EL_PROPORTION"] = std::to_string(ELEMENTS.EL_PROPORTION(IGET_JPOS(b, k)));
      for (int c = 1; c <= 3; ++c)
        r["XYZ_ELEM(" + std::to_string(c) + ")"] = std::to_string(ELEMENTS.XYZ_ELEM(c, IGET_JPOS(b, k)));
      out.push_back(r);
    }
    return out;
  }
  static std::vector<Record> without_joints(std::vector<Record> rs) {
    for (Record& r : rs) r = without(r, joint_member);
    return rs;
  }
  // Every branch between its junctions, with its elements.
  struct Network {
    std::vector<Record> branches;
    std::vector<std::vector<Record>> elements;
    bool operator==(const Network&) const = default;
  };
  // The members that differ, for the failure message.
  static std::string differences(const Network& a, const Network& b) {
    std::string out;
    auto records = [&](const std::string& where, const Record& x, const Record& y) {
      for (const auto& [k, v] : x) {
        auto it = y.find(k);
        if (it == y.end() || it->second != v)
          out += where + " " + k + ": " + v + " / " + (it == y.end() ? "-" : it->second) + "\n";
      }
    };
    for (std::size_t i = 0; i < a.branches.size() && i < b.branches.size(); ++i) {
      records("branch " + std::to_string(i + 1), a.branches[i], b.branches[i]);
      if (a.elements[i].size() != b.elements[i].size())
        out += "element count of branch " + std::to_string(i + 1) + "\n";
      for (std::size_t k = 0; k < a.elements[i].size() && k < b.elements[i].size(); ++k)
        records("element " + std::to_string(i + 1) + "/" + std::to_string(k + 1), a.elements[i][k], b.elements[i][k]);
    }
    return out;
  }
  static Network network(bool with_results = true) {
    Network n;
    for (int a : {1, 3, 5}) {
      const int b = between(a, a + 1);
      n.branches.push_back(b == 0 ? Record{} : branch(b));
      n.elements.push_back(b == 0 ? std::vector<Record>{} : elements(b, with_results));
    }
    return n;
  }
};

}  // namespace

TEST_F(TableRecords, SplitAndMergeKeepEveryMemberOfEveryBranch) {
  const Network before = network(false);
  // Split near the start: the start part is the new last branch, and the
  // merge keeps it and takes branch 1 out, so the branches above move down.
  choose_mode(DRAWING_TOOLS.IBRAN_SPL, BRANCH_SPL_MODE);
  left_click(15.5f, 10.3f);
  ASSERT_EQ(BRANCHES.NBRANCH, 4);
  const VERTEX& v = JUNCTIONS.JUNC(JUNCTIONS.NJUNCTION);
  choose_mode(DRAWING_TOOLS.IBRAN_MER, BRANCH_MER_MODE);
  left_click(v.x + 0.4f, v.y);
  ASSERT_EQ(BRANCHES.NBRANCH, 3);
  ASSERT_NE(between(1, 2), 0);
  const Network after = network(false);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after.branches[i], before.branches[i]);
    EXPECT_EQ(after.elements[i], before.elements[i]);
  }
  // The split branch: its fittings go to the two pieces, its joints are spread
  // again, and an element moved across the split goes through the edit
  // buffer, which holds its kind, data and name (the group mark, never set,
  // stays with the slot); all else comes back.
  EXPECT_EQ(without(after.branches[0], end_member), without(before.branches[0], end_member));
  auto group = [](const std::string& n) { return n == "IGROUP_ELEM"; };
  const std::vector<Record> a = without_joints(after.elements[0]), b = without_joints(before.elements[0]);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(without(a[k], group), without(b[k], group)) << k;
}

TEST_F(TableRecords, ACopyTakesEveryMemberButItsOwnNameActivationEndsAndTies) {
  const Network before = network();
  choose_mode(DRAWING_TOOLS.IBRAN_MOV, BRANCH_MOV_MODE);
  DRAW();
  send(gui_test::Mouse::RIGHT_DOWN, 25, 10);
  send(gui_test::Mouse::MOVE, 27, 14);
  send(gui_test::Mouse::RIGHT_UP, 27, 14);
  ASSERT_EQ(BRANCHES.NBRANCH, 4);
  EXPECT_EQ(differences(network(), before), "");  // the source and the others untouched
  Record expected = before.branches[0];
  expected["BRANCH_NAMES"] = "";
  expected["IDEACTIVATE"] = "0";
  EXPECT_EQ(branch(4), expected);
  std::vector<Record> copied = elements(4);
  ASSERT_EQ(copied.size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(ELEMENTS.IEL_DATA(4, IGET_JPOS(4, k)), 0);
    EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(4, k)), 0);
  }
  EXPECT_EQ(copied, before.elements[0]);
}

TEST_F(TableRecords, ReversingTwiceGivesEveryMemberBack) {
  const Network before = network();
  choose_mode(DRAWING_TOOLS.IBRAN_REV, BRANCH_REV_MODE);
  for (int i = 0; i < 2; ++i) left_click(25, 10);   // the direction
  for (int i = 0; i < 2; ++i) right_click(25, 10);  // the element order
  // The joint fractions of the turned branch are spread evenly again by its
  // redraw (turned, they no longer rise); every other member comes back.
  Network after = network();
  for (Record& r : after.elements[0]) r.erase("EL_PROPORTION");
  Network expected = before;
  for (Record& r : expected.elements[0]) r.erase("EL_PROPORTION");
  EXPECT_EQ(differences(after, expected), "");
  EXPECT_EQ(after, expected);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);  // it did turn
}

TEST_F(TableRecords, ACloneTakesTheKindsDataAndKeepsTheTargetsPlaceAndTies) {
  const Network before = network(false);
  choose_mode(DRAWING_TOOLS.INQ_MODE, INQ_SET);
  gui_test::answer("Clone Element", [](gui_test::Window& w) { w.press("&Ok"); });
  right_click(23.5f, 10);  // branch 1's valve
  left_click(25, 40);      // onto branch 3's valve
  const Network after = network(false);
  EXPECT_EQ(after.branches, before.branches);
  EXPECT_EQ(after.elements[0], before.elements[0]);
  EXPECT_EQ(after.elements[1], before.elements[1]);
  // The data and name of the source; the group, place and ties its own.
  auto is_data = [](const std::string& n) {
    return n.rfind("EL_DATA", 0) == 0 || n.rfind("IEL_DATA", 0) == 0 || n == "ELEMENT_NAME";
  };
  ASSERT_EQ(after.elements[2].size(), 1u);
  EXPECT_EQ(without(after.elements[2][0], [&](const std::string& n) { return !is_data(n); }),
            without(before.elements[0][1], [&](const std::string& n) { return !is_data(n); }));
  EXPECT_EQ(without(after.elements[2][0], is_data), without(before.elements[2][0], is_data));
}

// The names of the members of LIST that no network file holds.
template <typename LIST>
std::set<std::string> not_stored() {
  std::set<std::string> names;
  for (const Member& m : listed<LIST>(NOT_STORED)) names.insert(m.name);
  return names;
}

TEST_F(TableRecords, AFileRoundTripKeepsEveryStoredMember) {
  // Pumps, links and controllers filled as well; the pumps' point count is
  // always the whole curve in a file.
  const std::vector<Member> pump =
      adjusted(listed<PUMP_MEMBERS>(IN_RECORD, NOT_STORED), {},
               {{"NHEAD_VALS", [](int p, int) { PUMP_DATA.NHEAD_VALS(p) = MAX_PUMP_POINTS; }},
                {"ISMOOTH_MARGIN_STORE", [](int p, int) { PUMP_DATA.ISMOOTH_MARGIN_STORE(p) = p % 2; }}});
  const std::vector<Member> link = listed<LINK_MEMBERS>(IN_RECORD, NOT_STORED);
  const std::vector<Member> controller = listed<CONTROLLER_MEMBERS>(IN_RECORD, NOT_STORED);
  int v = 5000;
  PUMP_DATA.NPUMP = 2;
  LINKS.NLINK_DEF = 2;
  CONTROLLERS.NCONT_DEF = 2;
  for (const auto* table : {&pump, &link, &controller})
    for (int s = 1; s <= 2; ++s)
      for (const Member& m : *table) m.set(s, v++);
  std::vector<Record> before_tables;
  for (const auto* table : {&pump, &link, &controller})
    for (int s = 1; s <= 2; ++s) before_tables.push_back(snap(*table, s));
  const Network before = network(false);
  const std::string file = std::string(VELMOR_TEST_TMP) + "/records.vlm";
  FILE_TO_OPEN.STORE_FILE = file;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = file;
  ASSERT_EQ(READ_NETWORK(), 0);
  std::set<std::string> unstored = not_stored<BRANCH_MEMBERS>();
  unstored.merge(not_stored<ELEMENT_MEMBERS>());
  auto is_unstored = [&](const std::string& n) { return unstored.count(n) != 0; };
  const Network after = network(false);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(without(after.branches[i], is_unstored), without(before.branches[i], is_unstored));
    ASSERT_EQ(after.elements[i].size(), before.elements[i].size());
    for (std::size_t k = 0; k < before.elements[i].size(); ++k)
      EXPECT_EQ(without(after.elements[i][k], is_unstored), without(before.elements[i][k], is_unstored));
  }
  ASSERT_EQ(PUMP_DATA.NPUMP, 2);
  ASSERT_EQ(LINKS.NLINK_DEF, 2);
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 2);
  std::size_t k = 0;
  for (const auto* table : {&pump, &link, &controller})
    for (int s = 1; s <= 2; ++s) EXPECT_EQ(snap(*table, s), before_tables[k++]) << "table " << k / 2 << " slot " << s;
}

// The shifts of the branch, pump, link and controller tables: the records above
// the erased one come down whole, the freed slot is blank.
TEST(RecordErase, BranchesPumpsLinksAndControllersMoveDownWhole) {
  NEW_SYSTEM1();
  // Members of each table by slot: the value of member m in slot s is 100 s + m.
  const std::vector<Member> pump = listed<PUMP_MEMBERS>(IN_RECORD);
  const std::vector<Member> link = listed<LINK_MEMBERS>(IN_RECORD);
  const std::vector<Member> controller = listed<CONTROLLER_MEMBERS>(IN_RECORD);
  const std::vector<Member> branch = listed<BRANCH_MEMBERS>(IN_RECORD);
  struct Table {
    const char* what;
    const std::vector<Member>& members;
    int& count;
    std::function<void(int)> erase;
  } tables[] = {{"branches", branch, BRANCHES.NBRANCH, [](int b) { ERASE_BRANCH_RECORD(b); }},
                {"pumps", pump, PUMP_DATA.NPUMP, [](int p) { ERASE_PUMP_RECORD(p); }},
                {"links", link, LINKS.NLINK_DEF, [](int k) { REMOVE_LINK_RECORD(k); }},
                {"controllers", controller, CONTROLLERS.NCONT_DEF, [](int c) { REMOVE_CONTROLLER_RECORD(c); }}};
  auto blank = [](const Member& m, int s) { return m.get(s) == "0" || m.get(s) == "0.000000" || m.get(s).empty(); };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.what);
    t.count = 3;
    for (int s = 1; s <= 3; ++s)
      for (std::size_t m = 0; m < t.members.size(); ++m) t.members[m].set(s, 100 * s + static_cast<int>(m) + 1);
    const Record second = snap(t.members, 2), third = snap(t.members, 3);
    t.erase(1);
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(snap(t.members, 1), second);
    EXPECT_EQ(snap(t.members, 2), third);
    // The pump library keeps its slots above the count; the others blank them.
    if (&t.count != &PUMP_DATA.NPUMP) {
      for (const Member& m : t.members) EXPECT_TRUE(blank(m, 3)) << m.name;
    }
  }
  // The pump library's own blank, and a branch's.
  CLEAR_PUMP_RECORD(1);
  for (const Member& m : pump) EXPECT_TRUE(blank(m, 1)) << m.name;
  CLEAR_BRANCH_RECORD(1);
  for (const Member& m : branch) EXPECT_TRUE(blank(m, 1)) << m.name;
}
