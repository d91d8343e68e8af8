// Every member of the records that edits move and copy (branches, elements,
// pumps, links, controllers), each filled with its own value, survives the
// edits that move them: split and merge, copy, reverse twice, clone, erase
// and a file round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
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

// The branch record: every member but the solver's own (energy, end
// diameters, tee counts, working list), which no edit keeps. NELEM and the
// ends follow the network's shape and are checked through it.
std::vector<Member> branch_members(bool any_value = false) {
  BRANCHES_BLOCK& B = BRANCHES;
  return {text("BRANCH_NAMES", BRANCHES_TEXT.BRANCH_NAMES),
          real("BRANCH_DIA", B.BRANCH_DIA),
          real("BRANCH_ROUGH", B.BRANCH_ROUGH, 0.5f),
          coded("IFLUID_TYPE", B.IFLUID_TYPE, any_value, [](int) { return 1; }),
          real("BRANCH_VISC", B.BRANCH_VISC),
          real("BRANCH_DENS", B.BRANCH_DENS),
          real("BRANCH_CP", B.BRANCH_CP),
          real("BRANCH_VAP", B.BRANCH_VAP),
          real("BRANCH_TEMP", B.BRANCH_TEMP),
          coded("IENLARGE", B.IENLARGE, any_value, [](int v) { return 1000 * (v % 800 + 1) + (v % 700 + 2); }),
          whole("IGROUP_BRAN", B.IGROUP_BRAN),
          coded("IDEACTIVATE", B.IDEACTIVATE, any_value, [](int) { return 1; }),
          coded("ITEE_START", B.ITEE_START, any_value, [](int) { return 1; }),
          coded("ITEE_END", B.ITEE_END, any_value, [](int) { return 1; })};
}
// The members that a branch's ends and fittings carry (a split gives them to
// its parts, a copy and a drawn branch have their own).
bool end_member(const std::string& n) { return n == "IENLARGE" || n == "ITEE_START" || n == "ITEE_END"; }

// The element record as the list operations move it; the analysis's values
// (SPARE_DATA, ELEM_DENS ..) are the results', checked where kept.
std::vector<Member> element_members(bool with_results) {
  ELEMENTS_BLOCK& E = ELEMENTS;
  std::vector<Member> m = {text("ELEMENT_NAME", ELEMENTS_TEXT.ELEMENT_NAME)};
  for (int k = 1; k <= 11; ++k)
    if (k != 9) m.push_back(part("EL_DATA", E.EL_DATA, k, 0.25f));
  // The valve state within 0..1, the option word as the panels keep it.
  m.push_back({"EL_DATA(9)", [](int s, int v) { ELEMENTS.EL_DATA(9, s) = 0.5f + static_cast<float>(v % 64) / 256.0f; },
               [](int s) { return std::to_string(ELEMENTS.EL_DATA(9, s)); }});
  m.push_back({"IEL_DATA(1)", [](int s, int) { ELEMENTS.IEL_DATA(1, s) = 2; },
               [](int s) { return std::to_string(ELEMENTS.IEL_DATA(1, s)); }});
  for (int k = 2; k <= 7; ++k)
    if (k != 4 && k != 5) m.push_back(part("IEL_DATA", E.IEL_DATA, k));
  m.push_back(whole("IGROUP_ELEM", E.IGROUP_ELEM));
  if (with_results) {
    for (int k = 1; k <= 2; ++k) m.push_back(part("SPARE_DATA", E.SPARE_DATA, k, 0.75f));
    m.push_back(real("ELEM_DENS", E.ELEM_DENS));
    m.push_back(real("ELEM_VISC", E.ELEM_VISC));
    m.push_back(real("ELEM_CP", E.ELEM_CP));
    m.push_back(real("ELEM_VAP", E.ELEM_VAP));
  }
  return m;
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
  // The split branch: its fittings go to the parts, its joints are spread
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

TEST_F(TableRecords, AFileRoundTripKeepsEveryStoredMember) {
  // Pumps, links and controllers filled as well.
  int v = 5000;
  PUMP_DATA.NPUMP = 2;
  LINKS.NLINK_DEF = 2;
  CONTROLLERS.NCONT_DEF = 2;
  for (int p = 1; p <= 2; ++p) {
    PUMPDATA_TEXT.PUMPID(p) = "Pump " + std::to_string(v++);
    for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
      PUMP_DATA.FLOW(j, p) = static_cast<float>(v++);
      PUMP_DATA.HEAD(j, p) = static_cast<float>(v++);
      PUMP_DATA.HEADNPSH(j, p) = static_cast<float>(v++);
      PUMP_DATA.FLOWPOWR(j, p) = static_cast<float>(v++);
      PUMP_DATA.FLOWEFFY(j, p) = static_cast<float>(v++);
    }
    PUMP_DATA.DUTY_FLOW_STORE(p) = static_cast<float>(v++);
    PUMP_DATA.PUMP_SPEED_STORE(p) = static_cast<float>(v++);
    PUMP_DATA.PUMP_DISPLAY_STORE(p) = static_cast<float>(v++);
    PUMP_DATA.NPSH_MARGIN1_STORE(p) = static_cast<float>(v++);
    PUMP_DATA.NPSH_MARGIN2_STORE(p) = static_cast<float>(v++);
    PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(p) = static_cast<float>(v++);
    PUMP_DATA.ISMOOTH_MARGIN_STORE(p) = p;
  }
  const PUMP_DATA_BLOCK pumps = PUMP_DATA;
  const PUMPDATA_TEXT_BLOCK pump_names = PUMPDATA_TEXT;
  const Network before = network(false);
  const std::string file = std::string(VELMOR_TEST_TMP) + "/records.vlm";
  FILE_TO_OPEN.STORE_FILE = file;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = file;
  ASSERT_EQ(READ_NETWORK(), 0);
  // The groups are never stored (no group is ever made).
  auto group = [](const std::string& n) { return n == "IGROUP_BRAN" || n == "IGROUP_ELEM"; };
  const Network after = network(false);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(without(after.branches[i], group), without(before.branches[i], group));
    ASSERT_EQ(after.elements[i].size(), before.elements[i].size());
    for (std::size_t k = 0; k < before.elements[i].size(); ++k)
      EXPECT_EQ(without(after.elements[i][k], group), without(before.elements[i][k], group));
  }
  ASSERT_EQ(PUMP_DATA.NPUMP, 2);
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(PUMPDATA_TEXT.PUMPID(p).trim(), pump_names.PUMPID(p).trim());
    for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
      EXPECT_EQ(PUMP_DATA.FLOW(j, p), pumps.FLOW(j, p));
      EXPECT_EQ(PUMP_DATA.HEAD(j, p), pumps.HEAD(j, p));
      EXPECT_EQ(PUMP_DATA.HEADNPSH(j, p), pumps.HEADNPSH(j, p));
      EXPECT_EQ(PUMP_DATA.FLOWPOWR(j, p), pumps.FLOWPOWR(j, p));
      EXPECT_EQ(PUMP_DATA.FLOWEFFY(j, p), pumps.FLOWEFFY(j, p));
    }
    EXPECT_EQ(PUMP_DATA.DUTY_FLOW_STORE(p), pumps.DUTY_FLOW_STORE(p));
    EXPECT_EQ(PUMP_DATA.PUMP_SPEED_STORE(p), pumps.PUMP_SPEED_STORE(p));
    EXPECT_EQ(PUMP_DATA.PUMP_DISPLAY_STORE(p), pumps.PUMP_DISPLAY_STORE(p));
    EXPECT_EQ(PUMP_DATA.NPSH_MARGIN1_STORE(p), pumps.NPSH_MARGIN1_STORE(p));
    EXPECT_EQ(PUMP_DATA.NPSH_MARGIN2_STORE(p), pumps.NPSH_MARGIN2_STORE(p));
    EXPECT_EQ(PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(p), pumps.NPSH_MARGIN2_FLOW_STORE(p));
    EXPECT_EQ(PUMP_DATA.ISMOOTH_MARGIN_STORE(p), pumps.ISMOOTH_MARGIN_STORE(p));
  }
}

// The shifts of the branch, pump, link and controller tables: the records above
// the erased one come down whole, the freed slot is blank.
TEST(RecordErase, BranchesPumpsLinksAndControllersMoveDownWhole) {
  NEW_SYSTEM1();
  // Members of each table by slot: the value of member m in slot s is 100 s + m.
  std::vector<Member> pump = {text("PUMPID", PUMPDATA_TEXT.PUMPID),
                              whole("NHEAD_VALS", PUMP_DATA.NHEAD_VALS),
                              whole("NNPSH_VALS", PUMP_DATA.NNPSH_VALS),
                              whole("NPOWR_VALS", PUMP_DATA.NPOWR_VALS),
                              whole("NEFFY_VALS", PUMP_DATA.NEFFY_VALS),
                              real("DUTY_FLOW_STORE", PUMP_DATA.DUTY_FLOW_STORE),
                              real("PUMP_SPEED_STORE", PUMP_DATA.PUMP_SPEED_STORE),
                              real("PUMP_DISPLAY_STORE", PUMP_DATA.PUMP_DISPLAY_STORE),
                              real("NPSH_MARGIN1_STORE", PUMP_DATA.NPSH_MARGIN1_STORE),
                              real("NPSH_MARGIN2_STORE", PUMP_DATA.NPSH_MARGIN2_STORE),
                              real("NPSH_MARGIN2_FLOW_STORE", PUMP_DATA.NPSH_MARGIN2_FLOW_STORE),
                              whole("ISMOOTH_MARGIN_STORE", PUMP_DATA.ISMOOTH_MARGIN_STORE)};
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
    pump.push_back(part("FLOW", PUMP_DATA.FLOW, j));
    pump.push_back(part("HEAD", PUMP_DATA.HEAD, j));
    pump.push_back(part("HEADNPSH", PUMP_DATA.HEADNPSH, j));
    pump.push_back(part("FLOWPOWR", PUMP_DATA.FLOWPOWR, j));
    pump.push_back(part("FLOWEFFY", PUMP_DATA.FLOWEFFY, j));
  }
  const std::vector<Member> link = {whole("LINK_REF", LINKS.LINK_REF),       whole("LINK_TYPE", LINKS.LINK_TYPE),
                                    whole("LINK_INVERT", LINKS.LINK_INVERT), part("XY_LINK", LINKS.XY_LINK, 1),
                                    part("XY_LINK", LINKS.XY_LINK, 2),       real("HEAT_AREA", LINKS.HEAT_AREA),
                                    real("HEAT_COEFF", LINKS.HEAT_COEFF)};
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  const std::vector<Member> controller = {part("RANGE_MEASURE", C.RANGE_MEASURE, 1),
                                          part("RANGE_MEASURE", C.RANGE_MEASURE, 2),
                                          part("RANGE_OUTPUT", C.RANGE_OUTPUT, 1),
                                          part("RANGE_OUTPUT", C.RANGE_OUTPUT, 2),
                                          part("XY_CONT", C.XY_CONT, 1),
                                          part("XY_CONT", C.XY_CONT, 2),
                                          real("CONT_WEIGHT", C.CONT_WEIGHT),
                                          whole("ICONT_REF", C.ICONT_REF),
                                          whole("ICONT_TYPE", C.ICONT_TYPE),
                                          whole("ICONT_DISABLE", C.ICONT_DISABLE),
                                          whole("ICONT_MONITOR", C.ICONT_MONITOR),
                                          whole("ICONT_INVERT", C.ICONT_INVERT),
                                          real("CONT_HYSTERESIS", C.CONT_HYSTERESIS),
                                          real("CONT_LAST_TEMP", C.CONT_LAST_TEMP)};
  std::vector<Member> branch = branch_members(true);
  branch.push_back(whole("ISTART", BRANCHES.ISTART));
  branch.push_back(whole("IEND", BRANCHES.IEND));
  branch.push_back(whole("NELEM", BRANCHES.NELEM));
  struct Table {
    const char* what;
    const std::vector<Member>& members;
    int& count;
    std::function<void(int)> erase;
  } tables[] = {{"branches", branch, BRANCHES.NBRANCH, [](int b) { ERASE_BRANCH_RECORD(b); }},
                {"pumps", pump, PUMP_DATA.NPUMP, [](int p) { ERASE_PUMP_RECORD(p); }},
                {"links", link, LINKS.NLINK_DEF, [](int k) { REMOVE_LINK_RECORD(k); }},
                {"controllers", controller, CONTROLLERS.NCONT_DEF, [](int c) { REMOVE_CONTROLLER_RECORD(c); }}};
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
  }
  // The pump library's own blank and the other tables' blank slot.
  CLEAR_PUMP_RECORD(1);
  for (const Member& m : pump) EXPECT_TRUE(m.get(1) == "0" || m.get(1) == "0.000000" || m.get(1).empty()) << m.name;
  for (const Member& m : link) EXPECT_TRUE(m.get(3) == "0" || m.get(3) == "0.000000") << m.name;
  for (const Member& m : controller) EXPECT_TRUE(m.get(3) == "0" || m.get(3) == "0.000000") << m.name;
}

// A member added to one of these tables changes its size: it must then be
// given to the table's member list that the record operations walk
// (for_each_branch_field and the others in model/tables.cpp,
// for_each_element_field in model/element_list.cpp) and to the member lists
// above, and this size moved.
TEST(RecordSizes, EveryMemberIsOneTheRecordOperationsKnow) {
  EXPECT_EQ(sizeof(BRANCHES_BLOCK), 92192u);
  EXPECT_EQ(sizeof(ELEMENTS_BLOCK), 124104u);
  EXPECT_EQ(sizeof(PUMP_DATA_BLOCK), 12960u);
  EXPECT_EQ(sizeof(LINKS_BLOCK), 2856u);
  EXPECT_EQ(sizeof(CONTROLLERS_BLOCK), 5696u);
}
