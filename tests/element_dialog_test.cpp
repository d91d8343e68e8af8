// The element dialog "Element details", opened as the user does: a left
// click on a branch in graph window 1 in the element details mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"
#include "editor/editor.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "element_dialog_test_support.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

using Body = std::function<void(gui_test::Window&)>;

// Three junctions and three branches in a window of 200 x 100 pixels showing
// 100 x 50 units (2 pixels a unit): branch 1 (10,10)-(50,10) with a pipe, a
// gate valve and a pipe; branch 2 (50,10)-(50,40) empty; branch 3
// (50,40)-(10,10) with two pipes.
class ElementDialog : public ElementDialogTest {
 protected:
  void SetUp() override {
    ElementDialogTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 50, 10);
    add_junction(3, 50, 40);
    JUNCTIONS.JUNC_REF = 4;
    add_branch(1, 2, {3, 6, 3});
    add_branch(2, 3, {});
    add_branch(3, 1, {3, 3});
    for (int b = 1; b <= 3; ++b) BRANCHES.BRANCH_ROUGH(b) = 0.046f;
    ELEMENTS.EL_DATA(2, IGET_JPOS(1, 1)) = 25.0f;
    NO_CHANGES();
    DRAWING_TOOLS.IELEM_DET = 1;  // as the menu's toggle leaves it
    ELEMENT_DETAILS();
  }

  // Runs BODY inside a window that holds graph window 1, as the main window does.
  void in_network(const std::function<void()>& body) {
    in_network_window(body);
  }

  // A left click (press and, unless told otherwise, release) at drawing point
  // (X, Y) of graph window 1; the dialog that opens is answered by BODY.
  static void click_at(float x, float y, const Body& body, bool release = true) {
    gui_test::answer("Element details", body);
    const int px = static_cast<int>(x * 2.0f), py = static_cast<int>(100 - y * 2.0f);
    gui_test::mouse(1, gui_test::Mouse::LEFT_DOWN, px, py);
    if (release) gui_test::mouse(1, gui_test::Mouse::LEFT_UP, px, py);
  }

  // Opens the dialog on BRANCH's middle.
  void open_on(int branch, const Body& body) {
    static const float MID[4][2] = {{0, 0}, {30, 10}, {50, 25}, {30, 25}};
    in_network([&] { click_at(MID[branch][0], MID[branch][1], body); });
  }
};

int slot(int b, int e) { return IGET_JPOS(b, e); }

}  // namespace

TEST_F(ElementDialog, AnEmptyBranchOpensOnAPipeOfLengthZero) {
  int mode = -1, guard = -1;
  open_on(2, [&](gui_test::Window& w) {
    mode = DRAWING_TOOLS.IDRAW_MODE;
    guard = DRAWING_TOOLS.IPREVENT_CLOSE;
    EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
    ASSERT_EQ(BRANCHES.NELEM(2), 1);
    EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(2, 1)), KIND_PIPE);
    EXPECT_EQ(ELEMENTS.EL_DATA(2, slot(2, 1)), 0.0f);
    EXPECT_EQ(ELEM_NAME.ELEMENT_DUMMY.trimmed(), "Pipe");
    EXPECT_FALSE(w.button_enabled("&Start"));
    EXPECT_FALSE(w.button_enabled("P&rev Element"));
    EXPECT_FALSE(w.button_enabled("&Del Element"));
    EXPECT_FALSE(w.button_enabled("Ne&xt Element"));
    EXPECT_TRUE(w.button_enabled("&Prev Branch"));
    EXPECT_TRUE(w.button_enabled("&Next Branch"));
    EXPECT_TRUE(w.picture_down("Pipe"));
    EXPECT_EQ(NO_CLOSE(), 2);  // the main window's close is refused
    // The window manager does not close it.
    w.close();
    EXPECT_TRUE(w.is_open());
    w.press("&Cancel");
  });
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(guard, 1);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 0);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 0);
  EXPECT_EQ(BRANCHES.NELEM(2), 0);  // Cancel: the branch is empty again
  EXPECT_EQ(MOUSE_STATUS.ILEFT, 0);
}

TEST_F(ElementDialog, ButtonsFollowTheBranchAndTheElement) {
  open_on(1, [](gui_test::Window& w) {
    EXPECT_EQ(BRANCHES.ID_CURRENT, 1);
    EXPECT_FALSE(w.button_enabled("&Prev Branch"));
    EXPECT_TRUE(w.button_enabled("&Del Element"));
    w.press("&End");
    EXPECT_EQ(ELEMENTS.ID_ELEM, 3);
    EXPECT_FALSE(w.button_enabled("Ne&xt Element"));
    EXPECT_FALSE(w.button_enabled("&End"));
    EXPECT_TRUE(w.button_enabled("P&rev Element"));
    w.press("P&rev Element");
    EXPECT_EQ(ELEMENTS.ID_ELEM, 2);
    EXPECT_TRUE(w.button_enabled("Ne&xt Element"));
    w.press("&Start");
    EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
    w.press("&Cancel");
  });
}

TEST_F(ElementDialog, AHiddenBranchOpensNothing) {
  BRANCHES.ISTART(1) = -1;
  in_network([] {
    BRANCHES.ID_CURRENT = 1;
    ELEMENTS.ID_ELEM = 1;
    char ch = ' ';
    ELEMENT_DATA1(ch, 0, 0, 1);
  });
  EXPECT_EQ(gui_test::opened_captions().size(), 1u);  // the network window only
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 0);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 0);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
}

TEST_F(ElementDialog, APressWithoutReleaseLeavesTheLeftButtonFree) {
  in_network([] { click_at(30, 10, [](gui_test::Window& w) { w.press("&Ok"); }, false); });
  EXPECT_EQ(MOUSE_STATUS.ILEFT, 0);
}

TEST_F(ElementDialog, FromTheIsometricViewTheRowViewIsThree) {
  int mode = -1;
  in_network([&] {
    DRAWING_TOOLS.IDRAW_MODE = 2;
    gui_test::answer("Element details", [&](gui_test::Window& w) {
      mode = DRAWING_TOOLS.IDRAW_MODE;
      w.press("&Ok");
    });
    BRANCHES.ID_CURRENT = 1;
    ELEMENTS.ID_ELEM = 1;
    char ch = ' ';
    ELEMENT_DATA1(ch, 0, 0, 1);
    EXPECT_EQ(ch, 'x');
  });
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 2);
}

TEST_F(ElementDialog, AddInsertAndDelete) {
  open_on(1, [](gui_test::Window& w) {
    w.press("&Add Element");
    EXPECT_EQ(ELEMENTS.ID_ELEM, 4);
    ASSERT_EQ(BRANCHES.NELEM(1), 4);
    EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 4)), KIND_PIPE);
    EXPECT_EQ(element_name(3, 1), "b3e1");  // later branches one slot up
    EXPECT_EQ(BRANCHES.IELEM_POS(3), 5);
    EXPECT_EQ(ELEM_NAME.ELEMENT_DUMMY.trimmed(), "Pipe");

    w.press("&Start");
    w.press("Ne&xt Element");
    w.press("&Ins Element");  // on element 2
    EXPECT_EQ(ELEMENTS.ID_ELEM, 2);
    EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 2)), KIND_PIPE);
    EXPECT_TRUE(ELEMENTS_TEXT.ELEMENT_NAME(slot(1, 2)).blank());
    EXPECT_EQ(element_name(1, 3), "b1e2");
    EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 3)), 6);

    w.press("&End");
    w.press("&Del Element");  // the last: the one before becomes current
    EXPECT_EQ(BRANCHES.NELEM(1), 4);
    EXPECT_EQ(ELEMENTS.ID_ELEM, 4);
    EXPECT_FALSE(w.button_enabled("Ne&xt Element"));
    w.press("&Ok");
  });
  EXPECT_EQ(BRANCHES.NELEM(1), 4);
}

TEST_F(ElementDialog, DeletingOneOfTwoLeavesNoProportion) {
  ELEMENTS.EL_PROPORTION(slot(3, 1)) = 0.4f;
  ELEMENTS.EL_PROPORTION(slot(3, 2)) = 1.0f;
  open_on(3, [](gui_test::Window& w) {
    w.press("&Start");
    w.press("&Del Element");
    EXPECT_EQ(BRANCHES.NELEM(3), 1);
    EXPECT_EQ(element_name(3, 1), "b3e2");
    EXPECT_EQ(ELEMENTS.EL_PROPORTION(slot(3, 1)), 0.0f);
    EXPECT_FALSE(w.button_enabled("&Del Element"));
    EXPECT_FALSE(w.button_enabled("Ne&xt Element"));
    w.press("&Ok");
  });
}

TEST_F(ElementDialog, AFullListRefusesAddAndInsert) {
  while (LAST_ELEMENT_SLOT() < MAX_ELEMENTS) {
    INSERT_ELEMENT_GAP(3, 1);
    SET_DEFAULT_ELEMENT(3, 1);
  }
  for (const char* button : {"&Add Element", "&Ins Element"}) {
    gui_test::answer("Warning", [](gui_test::Window& w) { w.press("&Ok"); });
    std::string name = button;
    open_on(1, [name](gui_test::Window& w) {
      w.press("Ne&xt Element");
      const int before = ELEMENTS.ID_ELEM;
      const int kind3 = ELEMENTS.ITYPE_EL(slot(1, 3));
      const int kind_next = ELEMENTS.ITYPE_EL(slot(2, 1) == slot(3, 1) ? slot(3, 1) : slot(2, 1));
      w.press(name);
      EXPECT_EQ(BRANCHES.NELEM(1), 3) << name;
      EXPECT_EQ(ELEMENTS.ID_ELEM, before) << name;
      EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 3)), kind3) << name;
      EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(3, 1)), kind_next) << name;
      EXPECT_EQ(LAST_ELEMENT_SLOT(), MAX_ELEMENTS);
      w.press("&Cancel");
    });
  }
}

TEST_F(ElementDialog, ThePaletteSetsTheKindOnce) {
  open_on(1, [](gui_test::Window& w) {
    EXPECT_EQ(ELEMENTS.ID_ELEM, 2);  // the middle of the branch: its second element
    w.press("&Start");
    EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(2), 25.0);
    w.click_picture("Gate valve");
    EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 1)), 6);
    EXPECT_EQ(ELEM_NAME.ELEMENT_DUMMY.trimmed(), "Gate valve");
    EXPECT_EQ(w.field(9), "Gate valve");
    w.click_picture("Gate valve");  // the current kind's button keeps it
    EXPECT_TRUE(w.picture_down("Gate valve"));
    int down = 0;
    for (int k = 1; k <= 18; ++k) down += PROPS.ISELECT(k);
    EXPECT_EQ(down, 1);
    // One panel in the frame, whatever was shown before.
    EXPECT_EQ(gui_test::open_windows("").size(), 1u);
    w.click_picture("Pipe");
    EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(2), 25.0);  // the length survived
    EXPECT_EQ(gui_test::open_windows("").size(), 1u);
    w.press("&Ok");
  });
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 1)), KIND_PIPE);
  EXPECT_EQ(ELEMENTS.EL_DATA(2, slot(1, 1)), 25.0f);
}

namespace {

// What tells the panels apart: a fixed text or toggle of each, and the ones
// every kind's panel holds (the valve panels share theirs; the globe and
// angle valves add the disc forms, the heat exchangers the thermal rows).
const char* const PANEL_MARKS[] = {"Pump Id:", "Flow rate ", "Pipe length", "Bend angle ", "Valve state ",
                                   "Guided", "Tilt", "Head control", "K factor", "Dirt state  ",
                                   "Throat diameter", "Exit K factor ", "Thermal/T outlet ",
                                   "K factor          "};
const std::vector<std::string> MARKS_OF_KIND[19] = {
    {},
    {"Pump Id:"},
    {"Flow rate "},
    {"Pipe length"},
    {"Bend angle "},
    {"Valve state "},
    {"Valve state "},
    {"Valve state "},
    {"Valve state ", "Guided"},
    {"Valve state ", "Guided"},
    {"Tilt"},
    {"Head control"},
    {"K factor"},
    {"Dirt state  "},
    {"Throat diameter"},
    {"Exit K factor "},
    {"Thermal/T outlet ", "K factor          "},
    {"Thermal/T outlet ", "K factor          "},
    {"K factor          "},
};
const char* const TOOLTIPS[19] = {"",
                                  "Centrifugal pump",
                                  "Positive displacement pump",
                                  "Pipe",
                                  "Bend",
                                  "Ball valve",
                                  "Gate valve",
                                  "Butterfly valve",
                                  "Globe valve",
                                  "Angle valve",
                                  "Check valve",
                                  "Control valve",
                                  "Nozzle",
                                  "Filter",
                                  "Orifice",
                                  "Reservoir",
                                  "Heat exchanger - Cold",
                                  "Heat exchanger - Hot",
                                  "General"};

// The marks the one panel in the frame shows.
std::vector<std::string> shown_marks() {
  std::vector<std::string> r;
  auto panels = gui_test::open_windows("");
  if (panels.size() != 1) return {"panels: " + std::to_string(panels.size())};
  std::vector<std::string> words = panels[0].texts();
  for (const std::string& t : panels[0].toggles()) words.push_back(t);
  for (const char* m : PANEL_MARKS)
    if (std::find(words.begin(), words.end(), m) != words.end()) r.push_back(m);
  return r;
}

void click_centre(gui_test::Window& w, int kind) {
  const gui_test::Window::Rect r = w.picture_rect(TOOLTIPS[kind]);
  ASSERT_GT(r.width, 0) << TOOLTIPS[kind];
  w.click_at(r.x + r.width / 2, r.y + r.height / 2);
}

// Restores the layer's own font however the test ends.
struct FontStep {
  explicit FontStep(int step) { gui_test::set_font_step(step); }
  ~FontStep() { gui_test::set_font_step(0); }
};

}  // namespace

// Every palette button takes a click at its centre, whichever panel was
// shown before it, with the layer's font and with larger ones: no
// panel reaches over the palette. The kind box shows every name whole.
// Each font step on its own: 324 clicks each.
class ElementDialogPalette : public ElementDialog, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(FontSteps, ElementDialogPalette, ::testing::Values(0, 1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "FontStep" + std::to_string(info.param);
                         });

TEST_P(ElementDialogPalette, EveryButtonTakesAClickAtItsCentre) {
  const int step = GetParam();
  FontStep font(step);
  open_on(1, [step](gui_test::Window& w) {
    for (int kind = 1; kind <= 18; ++kind) {
      for (int before = 1; before <= 18; ++before) {
        click_centre(w, before);
        ASSERT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, before) << "font step " << step;
        click_centre(w, kind);
        EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, kind) << "after " << before << ", font step " << step;
        EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 2)), kind);
        EXPECT_EQ(PROPS.ISELECT(kind), 1);
        EXPECT_TRUE(w.picture_down(TOOLTIPS[kind]));
        EXPECT_EQ(shown_marks(), MARKS_OF_KIND[kind]) << "kind " << kind << " after " << before;
      }
      EXPECT_EQ(w.field(9), KIND_NAME(kind).trimmed());
      EXPECT_TRUE(w.field_shows_whole(9)) << w.field(9) << ", font step " << step;
    }
    w.press("&Cancel");
  });
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(1, 2)), 6);
}

TEST_F(ElementDialog, OkInvalidatesTheResults) {
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  MAT4 before, after;
  in_network([&] {
    TRSAVE(before);
    click_at(30, 10, [](gui_test::Window& w) { w.press("&Ok"); });
    TRSAVE(after);
  });
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(after(i, j), before(i, j)) << "the network window's view";
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 0);
}

TEST_F(ElementDialog, CancelPutsEverythingBack) {
  const std::string dir = test_folder();
  const std::string planted = "cancel$$$.vlm";
  write_whole_file(planted, "someone else's");
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  PUMP_DATA.NPUMP = 2;
  ELEMENTS.ELEM_DENS(slot(1, 2)) = 998.0f;
  DRAWING_TOOLS.NSAVES = 7;
  const ELEMENTS_BLOCK before = ELEMENTS;
  const ELEMENTS_TEXT_BLOCK names = ELEMENTS_TEXT;
  const BRANCHES_BLOCK branches = BRANCHES;
  // Only the press: a release after the dialog would summarise the element
  // under the cursor over the status text.
  const Body body = [](gui_test::Window& w) {
    w.click_picture("Gate valve");
    w.press("&Add Element");
    w.press("&Start");
    w.press("&Del Element");
    w.set_field(8, "typed");
    PUMP_DATA.NPUMP = 0;
    w.press("&Next Branch");  // onto the empty branch 2, which gets its pipe
    EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
    EXPECT_EQ(BRANCHES.NELEM(2), 1);
    SET_NOT_OK();
    w.press("&Cancel");
    EXPECT_TRUE(w.is_open());  // the pump dialog still runs
    SET_OK();
    w.press("&Cancel");
  };
  in_network([&] { click_at(30, 10, body, false); });
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(PUMP_DATA.NPUMP, 2);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 7);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Modifications cancelled");
  for (int b = 1; b <= 3; ++b) {
    EXPECT_EQ(BRANCHES.NELEM(b), branches.NELEM(b));
    EXPECT_EQ(BRANCHES.IELEM_POS(b), branches.IELEM_POS(b));
  }
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(ELEMENTS.ITYPE_EL(j), before.ITYPE_EL(j)) << j;
    EXPECT_EQ(ELEMENTS.EL_DATA(2, j), before.EL_DATA(2, j)) << j;
    EXPECT_EQ(ELEMENTS.ELEM_DENS(j), before.ELEM_DENS(j)) << j;
    EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(j), names.ELEMENT_NAME(j)) << j;
  }
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 0);
  // The planted file was neither read nor changed nor deleted, even at exit.
  EXPECT_EQ(read_whole_file(planted), "someone else's");
  gui_test::answer("Exit Velmor", [](gui_test::Window& w) { w.press("No"); });
  EXPECT_EQ(NO_CLOSE(), 0);
  EXPECT_EQ(read_whole_file(planted), "someone else's");
  FILE_DELETE(planted);
}

TEST_F(ElementDialog, NextBranchStoresTheNameAndKeepsThePosition) {
  open_on(1, [](gui_test::Window& w) {
    w.press("&End");
    w.set_field(8, "V0");
    w.press("&Next Branch");  // the empty branch 2: a pipe, element 1
    EXPECT_EQ(element_name(1, 3), "V0");
    EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
    EXPECT_EQ(BRANCHES.NELEM(2), 1);
    EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
    EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(2, 1)), KIND_PIPE);
    EXPECT_TRUE(w.button_enabled("&Prev Branch"));
    EXPECT_FALSE(w.button_enabled("&Del Element"));
    w.press("&Add Element");
    w.press("&Add Element");
    ASSERT_EQ(ELEMENTS.ID_ELEM, 3);
    w.press("&Next Branch");  // element 3 onto a branch of two: element 2
    EXPECT_EQ(BRANCHES.ID_CURRENT, 3);
    EXPECT_EQ(ELEMENTS.ID_ELEM, 2);
    EXPECT_EQ(w.field(7), "2");
    EXPECT_FALSE(w.button_enabled("&Next Branch"));
    EXPECT_FALSE(w.button_enabled("Ne&xt Element"));
    EXPECT_TRUE(w.button_enabled("&Del Element"));
    w.press("&Ok");
  });
  EXPECT_EQ(BRANCHES.NELEM(2), 3);
  EXPECT_EQ(element_name(1, 3), "V0");
}

TEST_F(ElementDialog, InteractiveTicksWaitWhileOpen) {
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  PFDAT.ICAL = 0;
  open_on(1, [](gui_test::Window& w) {
    for (int i = 0; i < 3; ++i) UPDATE_TIME();
    EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, 0);
    EXPECT_EQ(PFDAT.ICAL, 0);
    w.press("&Cancel");
  });
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
}

TEST_F(ElementDialog, TheStripPicksTheElementUnderTheCursor) {
  open_on(1, [](gui_test::Window& w) {
    // Slots of 9 mm from x 5: the middle of slot 3 is at 27.5 mm, pixel 154.
    gui_test::mouse(2, gui_test::Mouse::LEFT_DOWN, 154, 50);
    gui_test::mouse(2, gui_test::Mouse::LEFT_UP, 154, 50);
    EXPECT_EQ(ELEMENTS.ID_ELEM, 3);
    EXPECT_FALSE(w.button_enabled("&End"));
    w.press("&Ok");
  });
}

TEST_F(ElementDialog, AScrolledStripPicksByItsSlots) {
  while (BRANCHES.NELEM(3) < 25) {
    INSERT_ELEMENT_GAP(3, 1);
    SET_DEFAULT_ELEMENT(3, 1);
  }
  in_network([] {
    gui_test::answer("Element details", [](gui_test::Window& w) {
      EXPECT_EQ(IDENTIFY_ELEMENT.IEL_START, 13);
      EXPECT_FLOAT_EQ(IDENTIFY_ELEMENT.XLEFT, -103.0f);
      // Pixel 204 is x 36.4 mm: (36.4 + 103) / 9 = 15.5, element 16.
      gui_test::mouse(2, gui_test::Mouse::LEFT_DOWN, 204, 50);
      gui_test::mouse(2, gui_test::Mouse::LEFT_UP, 204, 50);
      EXPECT_EQ(ELEMENTS.ID_ELEM, 16);
      EXPECT_EQ(w.field(7), "16");
      w.press("&Cancel");
    });
    BRANCHES.ID_CURRENT = 3;
    ELEMENTS.ID_ELEM = 20;
    char ch = ' ';
    ELEMENT_DATA1(ch, 0, 0, 1);
  });
}

namespace {

// A network made elsewhere: junctions 1, 2, 3 at (0,0), (10,0), (5,8);
// branches 1-2, 2-3, 3-1 of 100 mm and 0.046 mm; branch 1 a positive
// displacement pump of 36 m3/h, branch 2 a 100 m pipe, branch 3 empty;
// 1.5 bar at junction 1; no fluid data (998.14 kg/m3 is assumed).
void pump_triangle() {
  NEW_SYSTEM1();
  add_junction(1, 0, 0);
  add_junction(2, 10, 0);
  add_junction(3, 5, 8);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 2, {KIND_PD_PUMP});
  add_branch(2, 3, {KIND_PIPE});
  add_branch(3, 1, {});
  for (int b = 1; b <= 3; ++b) BRANCHES.BRANCH_ROUGH(b) = 0.046f;
  for (int j = 1; j <= 2; ++j) ELEMENTS.IEL_DATA(1, j) = 1;
  ELEMENTS.EL_DATA(3, 1) = 36.0f;
  ELEMENTS.EL_DATA(2, 2) = 100.0f;
  for (int j = 1; j <= 2; ++j) ELEMENTS_TEXT.ELEMENT_NAME(j) = "";
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 1.5f;
}

float junction_bar(int id) {
  float p = 0.0f;
  int istat = 1;
  FIND_PRESSURE(id, p, istat);
  EXPECT_EQ(istat, 0) << id;
  return p;
}

}  // namespace

TEST_F(ElementDialog, AValveAddedInTheDialogTakesPartInTheAnalysis) {
  const std::string dir = test_folder();
  pump_triangle();
  // Opened from its file, as the user opens it.
  const std::string made = dir + "/made_elsewhere.vlm";
  FILE_TO_OPEN.STORE_FILE = made;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = made;
  ASSERT_EQ(READ_NETWORK(), 0);
  DRAWING_TOOLS.IELEM_DET = 1;
  in_network([] {
    click_at(2.5f, 4.0f, [](gui_test::Window& w) {  // branch 3: given its pipe
      EXPECT_EQ(BRANCHES.ID_CURRENT, 3);
      EXPECT_EQ(w.field(7), "1");
      EXPECT_EQ(w.field(9), "Pipe");
      w.press("&Ok");
    });
    click_at(7.5f, 4.0f, [](gui_test::Window& w) {  // branch 2: a gate valve "V1" after the pipe
      EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
      w.press("&Add Element");
      w.click_picture("Gate valve");
      w.set_field(8, "V1");
      w.press("&Ok");
    });
  });
  ASSERT_EQ(BRANCHES.NELEM(2), 2);
  ASSERT_EQ(BRANCHES.NELEM(3), 1);
  const std::string in = dir + "/triangle.vlm", out = dir + "/analysed.vlm";
  FILE_TO_OPEN.STORE_FILE = in;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const std::string command = std::string(VELMOR_ANALYSE) + " '" + in + "' '" + out + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = out;
  ASSERT_EQ(READ_NETWORK(), 0);
  // 36 m3/h at 998.14 kg/m3 is 9.9814 kg/s in every branch.
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) EXPECT_NEAR(PFDA7.Q0(ii), 9.9814, 1e-3) << ii;
  // Junction 2 = 1.5 + the pipe's 0.1582 bar (Colebrook, f 0.01956,
  // Re 126 822, v 1.2732 m/s) + the built-in gate's K 0.15 times v2/2g,
  // 0.0012 bar (python3 from the formulas).
  EXPECT_NEAR(junction_bar(2), 1.6595f, 1e-4);
  EXPECT_NEAR(junction_bar(3), 1.5f, 1e-4);
  // Reopened: branch 2 holds the pipe and "V1".
  EXPECT_EQ(ELEMENTS.ITYPE_EL(IGET_JPOS(2, 1)), KIND_PIPE);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(IGET_JPOS(2, 2)), 6);
  EXPECT_EQ(element_name(2, 2), "V1");
}

TEST_F(ElementDialog, AnEmptyBranchWithoutAFreeSlotOpensNothing) {
  while (LAST_ELEMENT_SLOT() < MAX_ELEMENTS) {
    INSERT_ELEMENT_GAP(3, 1);
    SET_DEFAULT_ELEMENT(3, 1);
  }
  in_network([] {
    BRANCHES.ID_CURRENT = 2;
    ELEMENTS.ID_ELEM = 1;
    char ch = ' ';
    ELEMENT_DATA1(ch, 0, 0, 1);
  });
  EXPECT_EQ(gui_test::opened_captions().size(), 1u);  // the network window only
  EXPECT_EQ(BRANCHES.NELEM(2), 0);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 0);
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 0);
}

// The steps of the manual's worked example on its loop of three branches: a
// pump for branch 1, then "&Next Branch" twice, which gives the empty
// branches 2 and 3 their pipes (a pipe is drawn as a thin rectangle, two
// lines close together, where an empty branch is one line). Whichever
// button closes the dialog, the network window then shows what a full
// redraw draws, at a scale where the pipes' two lines are apart.
TEST_F(ElementDialog, AfterClosingTheDrawingEqualsAFullRedraw) {
  for (const char* button : {"&Cancel", "&Ok"}) {
    SCOPED_TRACE(button);
    gui_test::Image drawn, redrawn;
    gui_test::answer("Network", [&](gui_test::Window& net) {
      DRAW();
      TRSAVE(VIEWS.ARRAY.plane(1));
      gui_test::answer("Element details", [&](gui_test::Window& w) {
        w.click_picture("PUMP1");
        w.press("&Next Branch");
        w.press("&Next Branch");
        w.press(button);
      });
      BRANCHES.ID_CURRENT = 1;
      ELEMENTS.ID_ELEM = 1;
      char ch = ' ';
      ELEMENT_DATA1(ch, 0.0f, 0.0f, 1);
      drawn = gui_test::region_image(1);
      DRAW();
      redrawn = gui_test::region_image(1);
      net.press("Close");
    });
    gui::Window w;
    w.caption("Network");
    SET_GRAPH_WINDOW_HOST(w);
    open_graph_window(1, 800, 400, 100.0f, 50.0f);
    w.new_line().button("Close");
    w.show();
    EXPECT_EQ(BRANCHES.NELEM(2), std::string(button) == "&Ok" ? 1 : 0);
    ASSERT_GT(drawn.width, 0);
    EXPECT_TRUE(drawn.pixels == redrawn.pixels);
  }
}
