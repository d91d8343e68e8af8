// The summary of the element under the cursor in the status line, written
// by mouse moves over the plan view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"

namespace {

// The target branch runs (10,10)-(50,10) with N elements; BRANCH - 1 branches
// of one pipe before it lie along (80,45)-(95,45).
class ElementSummary : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    OP_MODE.MODE_TEXT = "";
  }
  // Branch BRANCH with N elements, element POS of KIND (the others pipes),
  // diameter DIA; every tag blank. Returns the slot of element POS.
  static int build(int branch, int pos, int kind, float dia, int n = 0) {
    if (n < pos) n = pos;
    JUNCTIONS.NJUNCTION = 0;
    BRANCHES.NBRANCH = 0;
    add_junction(1, 10, 10);
    add_junction(2, 50, 10);
    add_junction(3, 80, 45);
    add_junction(4, 95, 45);
    JUNCTIONS.JUNC_REF = 5;
    for (int b = 1; b < branch; ++b) add_branch(3, 4, {KIND_PIPE});
    const int b = add_branch(1, 2, {}, dia);
    BRANCHES.NELEM(b) = n;
    BRANCHES.IELEM_POS(b + 1) = BRANCHES.IELEM_POS(b) + n;
    for (int k = 1; k <= n; ++k) {
      const int j = IGET_JPOS(b, k);
      ELEMENTS.ITYPE_EL(j) = k == pos ? kind : KIND_PIPE;
      for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = 0.0f;
      for (int i = 1; i <= 7; ++i) ELEMENTS.IEL_DATA(i, j) = 0;
      ELEMENTS.EL_DATA(2, j) = 1.0f;
      ELEMENTS.EL_PROPORTION(j) = 0.0f;
    }
    for (int j = 1; j <= LAST_ELEMENT_SLOT(); ++j) ELEMENTS_TEXT.ELEMENT_NAME(j) = "";
    return IGET_JPOS(b, pos);
  }
  // A mouse move over the middle of element POS of the target branch.
  static void hover(int pos) {
    const int b = BRANCHES.NBRANCH, n = BRANCHES.NELEM(b);
    send(gui_test::Mouse::MOVE, 10.0f + 40.0f * (static_cast<float>(pos) - 0.5f) / static_cast<float>(n), 10.3f);
  }
  static std::string shown() { return OP_MODE.MODE_TEXT.trim(); }
};

void set(int j, std::initializer_list<std::pair<int, float>> data) {
  for (const auto& [i, v] : data) ELEMENTS.EL_DATA(i, j) = v;
}

}  // namespace

TEST_F(ElementSummary, TheTextsOfTheKinds) {
  struct Case {
    int branch, pos, kind;
    float dia;
    int word;  // IEL_DATA(1)
    std::vector<std::pair<int, float>> data;
    const char* tag;
    const char* expected;
  } cases[] = {
      {12, 3, 3, 100, 0, {{2, 25.0f}}, "P 101", "Br 12/3 Pipe Dia=100.00mm dh=0.000m Length=25.000 m Tag P101"},
      {5, 1, 6, 80, 2, {{6, 0.15f}, {9, 1.0f}}, "",
       "Br 5/1 Gateval Dia=80.00mm dh=0.000m Kvel=0.150 State=1.000"},
      {3, 2, 10, 50, 1 + 32, {}, "", "Br 3/2 Checkva Dia=50.00mm dh=0.000 Tilting, K=Built-in"},
      {1, 1, 10, 100, 2 + 64, {{6, 0.8f}}, "", "Br 1/1 Checkva Dia=100.00mm dh=0.000 Duo, Kvel=0.800"},
      {1, 1, 10, 100, 4 + 128, {{6, 0.8f}}, "", "Br 1/1 Checkva Dia=100.00mm dh=0.000 Swing, Kflo=0.800"},
      {1, 1, 4, 100, 0, {{4, 90.0f}, {5, 1.5f}}, "", "Br 1/1 Bend Dia=100.00mm dh=0.000m Angle=90.000\xB0 R/D=1.500"},
      {1, 1, 16, 100, 2, {{6, 2.0f}, {10, 150.0f}, {8, 45.0f}}, "",
       "Br 1/1 Heatex Dia=100.00mm dh=0.000m Kvel=2.000 P=150.0kW T2=45.0C"},
      {1, 1, 17, 100, 4 + 1024, {{6, 0.5f}, {10, 80.0f}}, "",
       "Br 1/1 Heatex Dia=100.00mm dh=0.000m Kflo=0.500 Tout=80.0C"},
      {1, 1, 8, 100, 1 + 8 + 512, {{9, 1.0f}}, "",
       "Br 1/1 Globeva Dia=100.00mm GuideChk dh=0.000m K=Built-in State=1.000"},
      {1, 1, 9, 100, 1 + 16, {{9, 1.0f}}, "", "Br 1/1 Angleva Dia=100.00mm Plug dh=0.000m K=Built-in State=1.000"},
      // Neither guided nor plug: no style label.
      {1, 1, 8, 100, 1, {{9, 1.0f}}, "", "Br 1/1 Globeva Dia=100.00mm dh=0.000m K=Built-in State=1.000"},
      // A valve without a data flag: the head only.
      {1, 1, 5, 100, 0, {}, "", "Br 1/1 Ballval Dia=100.00mm"},
      {1, 1, 7, 100, 4, {{6, 0.3f}, {9, 0.5f}}, "",
       "Br 1/1 Butterfl Dia=100.00mm dh=0.000m Kflo=0.300 State=0.500"},
      {1, 1, 11, 100, 256, {{3, 12.5f}}, "", "Br 1/1 Control Dia=100.00mm Head control=12.500m"},
      {1, 1, 11, 100, 0, {{3, 12.5f}}, "", "Br 1/1 Control Dia=100.00mm Flow control=12.500m^3/h"},
      {1, 1, 12, 100, 4, {{6, 0.25f}}, "", "Br 1/1 Nozzle Dia=100.00mm Kflo=0.250"},
      {1, 1, 13, 100, 2, {{6, 1.2f}, {11, 0.5f}}, "", "Br 1/1 Filter Dia=100.00mm dh=0.000m Kvel=1.200 Dirt=0.500"},
      {1, 1, 14, 100, 0, {{7, 40.0f}}, "", "Br 1/1 Orifice Dia=100.00mm Throat diameter=40.000mm"},
      {1, 1, 15, 100, 4, {{6, 0.5f}, {8, 3.0f}}, "",
       "Br 1/1 Reservoi Dia=100.00mm dh=0.000 Exit Kflo=0.500 Depth 3.000 m"},
      {1, 1, 2, 100, 0, {{3, 36.0f}}, "", "Br 1/1 Pos.dis Dia=100.00mm dh=0.000m Flow=36.000 m^3/h"},
      {1, 1, 18, 100, 2, {{6, 2.0f}}, "", "Br 1/1 General Dia=100.00mm dh=0.000m Kvel=2.000"},
      // Fields too narrow: nine asterisks.
      {1, 1, 3, 100, 0, {{2, 123456.7f}}, "", "Br 1/1 Pipe Dia=100.00mm dh=0.000m Length=********* m"},
      {1, 100, 3, 100, 0, {{2, 1.0f}}, "", "Br 1/** Pipe Dia=100.00mm dh=0.000m Length=1.000 m"},
  };
  for (const Case& c : cases) {
    const int j = build(c.branch, c.pos, c.kind, c.dia);
    ELEMENTS.IEL_DATA(1, j) = c.word;
    for (const auto& [i, v] : c.data) ELEMENTS.EL_DATA(i, j) = v;
    ELEMENTS_TEXT.ELEMENT_NAME(j) = c.tag;
    BROWSE.JPOS_OLD = 0;
    hover(c.pos);
    EXPECT_EQ(shown(), c.expected) << c.expected;
    EXPECT_EQ(BROWSE.JPOS_OLD, j);
  }
}

TEST_F(ElementSummary, PumpsByTheirCurveName) {
  const int j = build(1, 1, KIND_CENTRIFUGAL_PUMP, 150);
  set(j, {{1, -25.5f}});
  PUMP_DATA.NPUMP = 1;
  PUMPDATA_TEXT.PUMPID(1) = "P-101 A";
  ELEMENTS.IEL_DATA(2, j) = 1;
  hover(1);
  EXPECT_EQ(shown(), "Br 1/1 Centrifu Dia=150.00mm dh=-25.500 P-101A");
  // No valid curve: the head only.
  for (int p : {0, 2}) {
    ELEMENTS.IEL_DATA(2, j) = p;
    BROWSE.JPOS_OLD = 0;
    hover(1);
    EXPECT_EQ(shown(), "Br 1/1 Centrifu Dia=150.00mm") << p;
  }
  // Past 80 characters the text is cut.
  PUMPDATA_TEXT.PUMPID(1) = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  ELEMENTS.IEL_DATA(2, j) = 1;
  ELEMENTS_TEXT.ELEMENT_NAME(j) = "T1";
  BROWSE.JPOS_OLD = 0;
  hover(1);
  EXPECT_EQ(shown(), "Br 1/1 Centrifu Dia=150.00mm dh=-25.500 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
  EXPECT_EQ(MODE_TEXT2.MODE_TEXT2.trim(),
            "Br#1/1#Centrifu#Dia=150.00mm#dh=-25.500#ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd#Tag#T1");
}

TEST_F(ElementSummary, TheSameElementIsNotWrittenAgain) {
  build(1, 2, KIND_PIPE, 100, 3);
  hover(2);
  const std::string first = shown();
  EXPECT_EQ(first, "Br 1/2 Pipe Dia=100.00mm dh=0.000m Length=1.000 m");
  OP_MODE.MODE_TEXT = "a tool's prompt";
  hover(2);
  EXPECT_EQ(shown(), "a tool's prompt");
  // Another element first, then back.
  hover(3);
  EXPECT_EQ(shown(), "Br 1/3 Pipe Dia=100.00mm dh=0.000m Length=1.000 m");
  hover(2);
  EXPECT_EQ(shown(), first);
  // The slot summarised last survives a new network.
  const int last = BROWSE.JPOS_OLD;
  NEW_SYSTEM1();
  EXPECT_EQ(BROWSE.JPOS_OLD, last);
}

TEST_F(ElementSummary, NothingAwayFromElementsOrOutsideThePlanAndIsometricViews) {
  build(1, 1, KIND_PIPE, 100);
  // Away from branches, on a hidden branch, on a branch without elements.
  send(gui_test::Mouse::MOVE, 30, 30);
  EXPECT_EQ(shown(), "");
  BRANCHES.ISTART(1) = -1;
  hover(1);
  EXPECT_EQ(shown(), "");
  BRANCHES.ISTART(1) = 1;
  const int n = BRANCHES.NELEM(1);
  BRANCHES.NELEM(1) = 0;
  BRANCHES.IELEM_POS(2) = BRANCHES.IELEM_POS(1);
  hover(1);
  EXPECT_EQ(shown(), "");
  BRANCHES.NELEM(1) = n;
  BRANCHES.IELEM_POS(2) = BRANCHES.IELEM_POS(1) + n;
  // The element strip (odd views) and the held view.
  for (int mode : {1, 3, 10}) {
    DRAWING_TOOLS.IDRAW_MODE = mode;
    ELEMENT_BROWSE(30.0f, 10.0f);
    EXPECT_EQ(shown(), "") << mode;
    EXPECT_EQ(BROWSE.JPOS_OLD, 0) << mode;
  }
  DRAWING_TOOLS.IDRAW_MODE = 0;
}

TEST_F(ElementSummary, TheTagIsCleanedInPlaceWithoutAChange) {
  const int j = build(1, 1, KIND_PIPE, 100);
  ELEMENTS_TEXT.ELEMENT_NAME(j) = "P\t1 0\x01" "1";
  NO_CHANGES();
  hover(1);
  EXPECT_EQ(shown(), "Br 1/1 Pipe Dia=100.00mm dh=0.000m Length=1.000 m Tag P101");
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(j).trim(), "P 1 0 1");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(ElementSummary, EveryModeShowsTheSummary) {
  // A mode chosen and no pick begun: hovering an element summarises it.
  build(1, 1, KIND_PIPE, 100.0f, 2);
  using T = DRAWING_TOOLS_BLOCK;
  struct Case {
    const char* what;
    int T::*mode;
    int (*setter)();
  } cases[] = {
      {"element details", &T::IELEM_DET, ELEMENT_DETAILS},
      {"controllers", &T::ICONT, CONT_TOGGLE},
      {"split", &T::IBRAN_SPL, BRANCH_SPL_MODE},
      {"text", &T::ITEXT_MODE, TEXT_TOGGLE},
      {"branch create", &T::IBRAN_CRE, BRANCH_CRE_MODE},
      {"branch details", &T::IBRAN_DET, BRANCH_DET_MODE},
      {"valve links", &T::ILINK_VLV, LINK_VALVE},
      {"branch delete", &T::IBRAN_DEL, BRANCH_DEL_MODE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLEAR_MODES();
    BROWSE.JPOS_OLD = 0;
    // The self-flipping setters turn an off mode on; the others find it flipped.
    DRAWING_TOOLS.*c.mode = c.setter == CONT_TOGGLE || c.setter == TEXT_TOGGLE ? 0 : 1;
    c.setter();
    ASSERT_EQ(DRAWING_TOOLS.*c.mode, 1);
    EXPECT_NE(shown(), "");  // the mode's prompt first
    hover(1);
    EXPECT_EQ(shown().substr(0, 11), "Br 1/1 Pipe");
    hover(2);
    EXPECT_EQ(shown().substr(0, 11), "Br 1/2 Pipe");
  }
}

TEST_F(ElementSummary, AToolPartWayThroughAPickKeepsItsPrompt) {
  // Branch 1 of a gate valve and a pipe along (10,10)-(50,10); junctions 3
  // and 4 stand apart at (80,45) and (95,45).
  build(1, 1, 6, 100.0f, 2);
  using T = DRAWING_TOOLS_BLOCK;
  struct Case {
    const char* what;
    int T::*mode;
    int (*setter)();
    float x, y;  // the first pick
    const char* prompt;
  } cases[] = {
      {"controller after its signal junction", &T::ICONT, CONT_TOGGLE, 95.0f, 45.0f,
       "Select valve to be controlled"},
      {"branch create after its first junction", &T::IBRAN_CRE, BRANCH_CRE_MODE, 80.0f, 45.0f,
       "Branch - Create/select second junction"},
      {"text awaiting its leader", &T::ITEXT_MODE, TEXT_TOGGLE, 70.0f, 30.0f, "Position leader arrow"},
      {"valve link after its first valve", &T::ILINK_VLV, LINK_VALVE, 20.0f, 10.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLEAR_MODES();
    DRAWING_TOOLS.*c.mode = c.setter == CONT_TOGGLE || c.setter == TEXT_TOGGLE ? 0 : 1;
    c.setter();
    if (c.mode == &T::ITEXT_MODE)
      gui_test::answer("Text Creation", [](gui_test::Window& w) {
        w.set_field(1, "Note");
        w.click("Leader");
        w.press("Ok");
      });
    left_click(c.x, c.y);
    const std::string prompt = shown();
    if (*c.prompt != '\0') {
      EXPECT_EQ(prompt, c.prompt);
    }
    EXPECT_TRUE(TOOL_WAITING());
    BROWSE.JPOS_OLD = 0;
    hover(1);
    hover(2);
    EXPECT_EQ(shown(), prompt);
  }
  // The pick finished or dropped, the summary is back: the leader placed,
  // the branch's first junction forgotten by a right click.
  CLEAR_MODES();
  TEXT_TOGGLE();
  gui_test::answer("Text Creation", [](gui_test::Window& w) {
    w.set_field(1, "Note");
    w.click("Leader");
    w.press("Ok");
  });
  left_click(70.0f, 30.0f);
  left_click(60.0f, 25.0f);
  EXPECT_EQ(shown(), "Create | Edit text");
  BROWSE.JPOS_OLD = 0;
  hover(2);
  EXPECT_EQ(shown().substr(0, 11), "Br 1/2 Pipe");
  CLEAR_MODES();
  choose_mode(DRAWING_TOOLS.IBRAN_CRE, BRANCH_CRE_MODE);
  left_click(80.0f, 45.0f);
  right_click(70.0f, 40.0f);
  BROWSE.JPOS_OLD = 0;
  hover(2);
  EXPECT_EQ(shown().substr(0, 11), "Br 1/2 Pipe");
}

TEST_F(ElementSummary, ARightClickInBranchCreateAsksForTheFirstJunctionAgain) {
  build(1, 1, KIND_PIPE, 100.0f, 1);
  choose_mode(DRAWING_TOOLS.IBRAN_CRE, BRANCH_CRE_MODE);
  left_click(10, 10);
  EXPECT_EQ(shown(), "Branch - Create/select second junction");
  right_click(30, 30);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  EXPECT_EQ(shown(), "Branch - Create/select junction");
  hover(1);
  EXPECT_EQ(shown(), "Branch - Create/select junction");
}

TEST_F(ElementSummary, AfterBranchDeleteNothingDescribesTheDeletedElement) {
  // Branch 1, a pipe along (10,10)-(50,10) in slot 1; branch 2, a gate valve
  // along (80,45)-(95,45) in slot 2, becomes branch 1 in slot 1 once the
  // first is deleted.
  build(1, 1, KIND_PIPE, 100.0f, 1);
  add_branch(3, 4, {6});
  choose_mode(DRAWING_TOOLS.IBRAN_DEL, BRANCH_DEL_MODE);
  hover(1);
  EXPECT_EQ(shown().substr(0, 11), "Br 1/1 Pipe");
  left_click(20.0f, 10.3f);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(shown(), "Branch - Delete/select branch");
  send(gui_test::Mouse::MOVE, 21.0f, 10.3f);
  EXPECT_EQ(shown(), "Branch - Delete/select branch");
  // The valve now in the slot the pipe had is summarised when hovered.
  send(gui_test::Mouse::MOVE, 87.0f, 45.3f);
  EXPECT_EQ(shown().substr(0, 14), "Br 1/1 Gateval");
}

// An Ok of the element dialog and a clone onto the hovered element change
// the element under the cursor: the status line shows its new data at once,
// with no further move of the mouse. A Cancel keeps its message.
TEST_F(ElementSummary, AfterElementDetailsOkAndACloneTheSummaryShowsTheNewData) {
  build(1, 2, KIND_PIPE, 100, 3);
  ELEMENTS.EL_DATA(2, IGET_JPOS(1, 3)) = 7.0f;
  const float x2 = 10.0f + 40.0f * 1.5f / 3.0f, y = 10.3f;
  choose_mode(DRAWING_TOOLS.IELEM_DET, ELEMENT_DETAILS);
  hover(2);
  EXPECT_EQ(shown(), "Br 1/2 Pipe Dia=100.00mm dh=0.000m Length=1.000 m");
  gui_test::answer("Element details", [](gui_test::Window& w) {
    gui_test::open_windows("").back().set_field(1, "25");
    w.press("&Ok");
  });
  // The release of the opening click goes to the dialog.
  send(gui_test::Mouse::LEFT_DOWN, x2, y);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(1, 2)), 25.0f);
  EXPECT_EQ(shown(), "Br 1/2 Pipe Dia=100.00mm dh=0.000m Length=25.000 m");
  gui_test::answer("Element details", [](gui_test::Window& w) {
    gui_test::open_windows("").back().set_field(1, "30");
    w.press("&Cancel");
  });
  send(gui_test::Mouse::LEFT_DOWN, x2, y);
  EXPECT_EQ(shown(), "Modifications cancelled");
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(1, 2)), 25.0f);

  // Clone: element 3 (7 m) grabbed, then written onto element 2 under the cursor.
  CLEAR_MODES();
  choose_mode(DRAWING_TOOLS.INQ_MODE, INQ_SET);
  gui_test::answer("Clone Element", [](gui_test::Window& w) { w.press("&Ok"); });
  hover(3);
  right_click(10.0f + 40.0f * 2.5f / 3.0f, y);
  hover(2);
  EXPECT_EQ(shown(), "Br 1/2 Pipe Dia=100.00mm dh=0.000m Length=25.000 m");
  left_click(x2, y);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(1, 2)), 7.0f);
  EXPECT_EQ(shown(), "Br 1/2 Pipe Dia=100.00mm dh=0.000m Length=7.000 m");
}
