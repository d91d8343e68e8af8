// The redraw entry and the plan view on graph window 1 (400 x 300 pixels for
// 100 x 75 mm, drawing units = paper mm): the view dispatch, junction markers
// and labels, visibility, surface pressures, the title block, the legends
// and the network's extent. Paper width 100 mm: title characters 100 / 150
// wide and 1.5 times as high, labels 100 / 240, legends min(title, 1.25 label).
#include "dialogs/dialogs.h"
#include "results/results.h"
#include "tests/drawing_test_support.h"
#include "tests/test_support.h"

using namespace drawing_test;

namespace {

constexpr float W1 = 100.0f / 240.0f, H1 = 1.5f * W1;  // labels
constexpr float XW = 100.0f / 150.0f, YH = 1.5f * XW;  // title
constexpr float W2 = 1.25f * W1, H2 = 1.25f * H1;      // legends (smaller than the title's)

class Redraw : public DrawingTest {
 protected:
  // Junction id 1 alone at (50, 40), shown without branches; a computed
  // gauge pressure P bar when RESULTS.
  static void lone_junction(float p, bool results) {
    add_junction(1, 50, 40);
    DRAWING_TOOLS.IJUNC_INVIS = 1;
    PFDAT.ICAL = results ? 1 : 0;
    PFDAT.NNODE = 1;
    PFDA4.NODMAP(1) = 1;
    PFDA7.PNODE(1) = p;
    RESULTS_TAKEN();
  }
  static gui_test::Image redrawn() {
    DRAW();
    return image();
  }
};

}  // namespace

// The plane field names the view of the network window: the plan view
// shows "Scheme", also under the element dialog's strip (mode 1); the 3-D
// views their construction plane, with the dialog open too (mode 3).
TEST_F(Redraw, ThePlaneFieldShowsThePlanViewUnderTheElementDialog) {
  const struct {
    int mode;
    const char* plane;
  } cases[] = {{0, "Scheme"}, {1, "Scheme"}, {2, "CPL=XY"}, {3, "CPL=XY"}};
  for (const auto& c : cases) {
    DRAWING_TOOLS.IDRAW_MODE = c.mode;
    CURSOR_POSITION.ID_PLANE_STR = "";
    DISPLAY_CPL(1);
    EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR, c.plane) << c.mode;
  }
  DRAWING_TOOLS.IDRAW_MODE = 0;
}

TEST_F(Redraw, ViewsOtherThanThePlanAndTheRowDrawNothingButRefreshThePlaneField) {
  struct Case {
    int mode;
    const char* plane;
  } cases[] = {{4, "CPL=XY"}, {6, "CPL=XY"}, {8, "CPL=XY"}, {10, "CPL=XY"}};
  for (const Case& c : cases) {
    gui::clear_screen();
    DRAWING_TOOLS.IDRAW_MODE = c.mode;
    CURSOR_POSITION.ID_PLANE_STR = "";
    gui::set_device_pixel(200, 150, gui::RGB(255, 0, 0));
    EXPECT_EQ(DRAW(), 1);
    const auto im = image();
    EXPECT_EQ(im.at(200, 150), RED_PX) << c.mode;
    EXPECT_EQ(count(im, WHITE_PX, 0, 0, 100, 75), im.width * im.height - 1) << c.mode;
    EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR, c.plane) << c.mode;
  }
  // The plan view clears the region and draws its border.
  DRAWING_TOOLS.IDRAW_MODE = 0;
  gui::set_device_pixel(200, 150, gui::RGB(255, 0, 0));
  const auto plan = redrawn();
  EXPECT_EQ(plan.at(200, 150), WHITE_PX);
  EXPECT_EQ(plan.at(0, 150), BLUE_PX);
  EXPECT_EQ(plan.at(399, 150), BLUE_PX);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR, "Scheme");
}

TEST_F(Redraw, BranchesAndJunctionSquares) {
  // Branch from (20, 30) to (80, 30) without elements: a blue line. Square
  // markers at scale 0.75 reach NINT(2.25) = 2 pixels up and right of the
  // centre pixel (80, 179) and NINT(4.5) = 5 across: top edge row 177, from
  // column 77 to 82.
  add_junction(1, 20, 30);
  add_junction(2, 80, 30);
  add_branch(1, 2, {});
  auto without = redrawn();
  EXPECT_EQ(without.at(col(30), row(30)), BLUE_PX);
  EXPECT_EQ(count(without, RED_PX, 18, 28, 22, 32), 0);
  DRAWING_TOOLS.IJUNC_DISPL = 1;
  auto with = redrawn();
  EXPECT_EQ(with.at(79, 177), RED_PX);
  EXPECT_EQ(with.at(77, 180), RED_PX);
  EXPECT_EQ(with.at(79, 176), WHITE_PX);
  EXPECT_EQ(with.at(col(80) + 2, 177), RED_PX);  // the other junction
}

// A dialog with a graph window of its own, and a print, start that window's
// markers at scale 1; the network drawn after them keeps the editor's 0.75:
// every junction square is the pixels it was.
TEST_F(Redraw, JunctionSquaresAfterTheDialogsWithAGraphWindowAndAPrint) {
  add_junction(1, 20, 30);
  add_junction(2, 80, 30);
  add_junction(3, 80, 60);
  add_branch(1, 2, {KIND_PIPE});
  add_branch(2, 3, {KIND_CENTRIFUGAL_PUMP});
  DRAWING_TOOLS.IJUNC_DISPL = 1;
  const auto before = redrawn();
  const std::string pdf = test_folder() + "/plot.pdf";
  auto pump_dialog = [](const char* button) {
    gui_test::answer("Centrifugal Pump Creation/edit", [button](gui_test::Window& w) { w.press(button); });
    PUMP_DETAILS();
  };
  auto element_dialog = [](const char* button) {
    NOUPDATE.INONE = 1;
    gui_test::answer("Element details", [button](gui_test::Window& w) { w.press(button); });
    BRANCHES.ID_CURRENT = 2;
    ELEMENTS.ID_ELEM = 1;
    char ch = ' ';
    ELEMENT_DATA1(ch, 0, 0, 1);
  };
  const struct {
    const char* what;
    std::function<void()> act;
  } rows[] = {
      {"pump dialog, Ok", [&] { pump_dialog("&Ok"); }},
      {"pump dialog, Cancel", [&] { pump_dialog("&Cancel"); }},
      {"element dialog, Ok", [&] { element_dialog("&Ok"); }},
      {"element dialog, Cancel", [&] { element_dialog("&Cancel"); }},
      {"plot",
       [&] {
         gui_test::answer_printer(pdf);
         PRINTER_PLOT();
       }},
  };
  for (const auto& r : rows) {
    CLEAR_MODES();  // each row from the editor's own scale
    r.act();
    EXPECT_TRUE(redrawn().pixels == before.pixels) << r.what;
  }
}

TEST_F(Redraw, JunctionVisibility) {
  // Junction 1 ends a shown branch, 2 only a hidden one, 3 none.
  add_junction(1, 10, 10);
  add_junction(2, 20, 10);
  add_junction(3, 30, 10);
  add_branch(1, 4, {});
  add_branch(-5, 2, {});
  add_branch(1, 1, {});  // both ends at 1: counts once
  struct Case {
    int invisible, ghosts;
    int ok1, ok2, ok3;
  } cases[] = {{0, 0, 2, 0, 0}, {1, 0, 3, 1, 1}, {0, 1, 2, 1, 0}};
  for (const Case& c : cases) {
    DRAWING_TOOLS.IJUNC_INVIS = c.invisible;
    DRAWING_TOOLS.GHOST_BRANCH = c.ghosts;
    int ok[3];
    for (int id = 1; id <= 3; ++id) TEST_NODE_VIS_REQ(id, ok[id - 1]);
    EXPECT_EQ(ok[0], c.ok1);
    EXPECT_EQ(ok[1], c.ok2);
    EXPECT_EQ(ok[2], c.ok3);
  }
}

TEST_F(Redraw, JunctionOnTheEdgeOfTheViewIsNotDrawn) {
  add_junction(1, 0, 30);  // on the left edge
  add_junction(2, 1, 50);
  DRAWING_TOOLS.IJUNC_INVIS = 1;
  DRAWING_TOOLS.IJUNC_DISPL = 1;
  DRAWING_TOOLS.IJUNC_NUM = 1;
  auto im = redrawn();
  EXPECT_EQ(count(im, RED_PX, 0, 28, 3, 32), 0);
  EXPECT_GT(count(im, RED_PX, 0, 48, 3, 52), 10);
}

TEST_F(Redraw, PressureLabelsTakeDecimalsFromTheShownValue) {
  // The label starts 0.6 mm up and right of the junction, (50.6, 40.6), with
  // a leader to it: 4 decimals below 0.1, 3 below 1, else 2, judged after
  // the change to kPa.
  struct Case {
    float bar;
    int pascal;
    const char* text;
  } cases[] = {{-0.05f, 0, "-0.0500"}, {0.5f, 0, "0.500"}, {12.3f, 0, "12.30"},
               {-0.05f, 1, "-5.00"},   {0.5f, 1, "50.00"}, {12.3f, 1, "1230.00"}};
  for (const Case& c : cases) {
    NEW_SYSTEM1();
    quiet();
    lone_junction(c.bar, true);
    DRAWING_TOOLS.IPASCAL = c.pascal;
    DRAWING_TOOLS.IJUNC_PRES = 1;
    const auto im = redrawn();
    const auto expected = picture_of(
        [&] {
          VECTO2(50, 40, 0);
          VECTO2(50.6f, 40.6f, 1);
          PLOT_TEXT(c.text, 50.6f, 40.6f, W1, H1, 0);
        },
        IRED());
    EXPECT_TRUE(same_in(im, expected, 49.5f, 39.5f, 57, 42)) << c.text;
    EXPECT_GT(count(expected, RED_PX, 50.7f, 40.5f, 57, 42), 20) << c.text;
  }
  // Without valid results no pressure label, and no leader.
  NEW_SYSTEM1();
  quiet();
  lone_junction(1.0f, false);
  DRAWING_TOOLS.IJUNC_PRES = 1;
  EXPECT_EQ(count(redrawn(), RED_PX, 49.5f, 39.5f, 57, 42), 0);
}

TEST_F(Redraw, SurfacePressureOfTheJunctionsSystem) {
  // Two systems: 1-2 with the reference at 2 (surface 1.0 bar), 3-4 without.
  add_branch(1, 2, {KIND_PIPE});
  add_branch(3, 4, {KIND_PIPE});
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 2;
  PFDA3.RSPINP(1) = 1.0f;
  struct Case {
    int absolute, pascal, id;
    float surface;
  } cases[] = {{1, 0, 1, 1.0f}, {1, 1, 1, 100.0f}, {1, 0, 3, 0.0f}, {0, 0, 1, 0.0f}};
  for (const Case& c : cases) {
    DRAWING_TOOLS.IJUNC_PRES_ABS = c.absolute;
    DRAWING_TOOLS.IPASCAL = c.pascal;
    int build = 1, sys = -1;
    float surface = -1;
    FIND_SURFACE_PRESSURE(c.id, build, sys, surface);
    EXPECT_FLOAT_EQ(surface, c.surface) << c.id << " " << c.pascal << " " << c.absolute;
  }
  // A junction at 2.0 bar gauge in the first system is labelled 3.00 (its
  // branch runs down from it, away from the label).
  add_junction(1, 50, 40);
  add_junction(2, 50, 20);
  add_junction(3, 10, 10);
  add_junction(4, 20, 10);
  DRAWING_TOOLS.IPASCAL = 0;
  DRAWING_TOOLS.IJUNC_PRES_ABS = 1;
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  PFDAT.NNODE = 1;
  PFDA4.NODMAP(1) = 1;
  PFDA7.PNODE(1) = 2.0f;
  const auto im = redrawn();
  const auto expected = picture_of(
      [] {
        VECTO2(50, 40, 0);
        VECTO2(50.6f, 40.6f, 1);
        PLOT_TEXT("3.00", 50.6f, 40.6f, W1, H1, 0);
      },
      IRED());
  EXPECT_TRUE(same_in(im, expected, 50.5f, 40.5f, 57, 42));
  EXPECT_GT(count(expected, RED_PX, 50.5f, 40.5f, 57, 42), 20);
}

TEST_F(Redraw, TitleBlockSqueezesLongFileNames) {
  // One line below the top: y = 75 - 1.5 YH; the name from x = XW, the date
  // and time from 33 XW; the title on the next line. 30 characters are
  // squeezed into the width of 20.
  // A name's letters count as the cells they draw, not as their bytes:
  // 18 letters in 22 bytes are not squeezed, 29 in 54 as 29.
  struct Case {
    std::string name;
    float width;
  } cases[] = {{"NETWORK_OF_THIRTY_CHARACTERS.V", 20 * XW / 30},
               {"PUMPLOOP.VLM", XW},
               {"CAF\u00c9-STRASSE-\u6c34.VLM", XW},
               {[] {
                  std::string s;
                  for (int i = 0; i < 25; ++i) s += "\u0416";
                  return s + ".VLM";
                }(),
                20 * XW / 29}};
  for (const Case& c : cases) {
    FILE_OPENED.STORE_FILE_SHORT = c.name;
    DESCRIPT.TITLE = "Cooling water";
    const auto im = redrawn();
    const auto expected = picture_of([&] {
      const float y = 75 - 1.5f * YH;
      PLOT_TEXT(c.name, XW, y, c.width, YH, 0);
      PLOT_TEXT(" 5-Jan-2008 14:03:59", 33 * XW, y, XW, YH, 0);
      PLOT_TEXT("Cooling water", XW, y - 1.5f * YH, XW, YH, 0);
    });
    EXPECT_TRUE(same_in(im, expected, 0.3f, 70, 99.5f, 74.5f)) << c.name;
    EXPECT_GT(count(expected, BLUE_PX, 0.3f, 70, 20, 74.5f), 100) << c.name;
  }
}

TEST_F(Redraw, DateAndTimeStampedOnlyWithoutResults) {
  DATES.ETAD = "01-Feb-2007";
  DATES.EMIT = "10:00:00";
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  DRAW();
  EXPECT_EQ(DATES.ETAD, "01-Feb-2007");
  PFDAT.ICAL = 0;
  DRAW();
  EXPECT_EQ(DATES.ETAD, " 5-Jan-2008");
  EXPECT_EQ(DATES.EMIT, "14:03:59");
}

TEST_F(Redraw, LegendsFromTheBottomUp) {
  // Diameters and gauge pressures in bar: the diameter legend (sheared, since
  // a junction label is on) on the bottom line at y = H2 / 2, the pressure
  // legend upright and red 1.5 H2 above; without results only the first.
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  DRAWING_TOOLS.IJUNC_PRES = 1;
  const float y0 = H2 / 2;
  for (int results : {1, 0}) {
    PFDAT.ICAL = results;
    RESULTS_TAKEN();
    const auto im = redrawn();
    EXPECT_EQ(DRAWING_TOOLS.ISLANT_REQUIRED, 1);
    const auto expected = picture_of([&] {
      SET_SLANT(0.5f, 0);
      PLOT_TEXT("Branch diameters (mm)", XW, y0, W2, H2, 0);
      SET_SLANT(0, 0);
      COLOUR(IRED());
      if (results == 1) PLOT_TEXT("Pressure (bar gauge)", XW, y0 + 1.5f * H2, W2, H2, 0);
    });
    EXPECT_TRUE(same_in(im, expected, 0.3f, 0.2f, 30, 4)) << results;
    EXPECT_EQ(count(expected, RED_PX, 0.3f, 0.2f, 30, 4) > 0, results == 1);
  }
  // No junction label: not sheared.
  DRAWING_TOOLS.IJUNC_PRES = 0;
  const auto im = redrawn();
  EXPECT_EQ(DRAWING_TOOLS.ISLANT_REQUIRED, 0);
  EXPECT_TRUE(same_in(im, picture_of([&] { PLOT_TEXT("Branch diameters (mm)", XW, y0, W2, H2, 0); }), 0.3f,
                      0.2f, 30, 4));
}

TEST_F(Redraw, PressureLegendsFollowTheUnitOfTheValues) {
  // The values are in kPa when IPASCAL is set, else in bar, whatever IBAR.
  using T = DRAWING_TOOLS_BLOCK;
  struct Case {
    int T::*legend;
    int bar, pascal;
    const char* text;
  } cases[] = {
      {&T::IJUNC_PRES, 0, 0, "Pressure (bar gauge)"},   {&T::IJUNC_PRES, 1, 1, "Pressure (kPa gauge)"},
      {&T::IJUNC_PRES, 0, 1, "Pressure (kPa gauge)"},   {&T::IJUNC_PRES_ABS, 0, 0, "Pressure (bar abs)"},
      {&T::IJUNC_PRES_ABS, 0, 1, "Pressure (kPa abs)"}, {&T::IREFPR_NUM, 0, 0, "Reference Pressure (bar)"},
      {&T::IREFPR_NUM, 0, 1, "Reference Pressure (kPa)"},
  };
  const float y0 = H2 / 2;
  for (const Case& c : cases) {
    NEW_SYSTEM1();
    quiet();
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    DRAWING_TOOLS.*c.legend = 1;
    DRAWING_TOOLS.IBAR = c.bar;
    DRAWING_TOOLS.IPASCAL = c.pascal;
    const auto im = redrawn();
    const auto expected = picture_of([&] { PLOT_TEXT(c.text, XW, y0, W2, H2, 0); }, IRED());
    EXPECT_TRUE(same_in(im, expected, 0.3f, 0.2f, 30, 4)) << c.text << " bar " << c.bar << " pascal " << c.pascal;
    EXPECT_GT(count(expected, RED_PX, 0.3f, 0.2f, 30, 4), 20);
  }
}

TEST_F(Redraw, JunctionIdsOfFourDigits) {
  add_junction(1234, 20, 30);
  add_junction(2, 80, 30);
  add_branch(1234, 2, {KIND_PIPE});
  DRAWING_TOOLS.IJUNC_NUM = 1;
  const auto im = redrawn();
  const auto number = picture_of([] { PLOT_TEXT("1234", 20.6f, 30.6f, W1, H1, 0); }, IRED());
  EXPECT_TRUE(same_in(im, number, 20.5f, 30.5f, 24.0f, 31.5f));
  EXPECT_GT(count(number, RED_PX, 22.0f, 30.5f, 24.0f, 31.5f), 10);  // the third and fourth digits
}

TEST_F(Redraw, JunctionNumbersUprightBranchLabelsSheared) {
  // Junction 1 at (20, 30) numbered at (20.6, 30.6); the diameter of the
  // one-pipe branch below the middle (50, 30 - 1.2 H1), sheared.
  add_junction(1, 20, 30);
  add_junction(2, 80, 30);
  add_branch(1, 2, {KIND_PIPE}, 65.0f);
  DRAWING_TOOLS.IJUNC_NUM = 1;
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  const auto im = redrawn();
  const auto number = picture_of([] { PLOT_TEXT("1", 20.6f, 30.6f, W1, H1, 0); }, IRED());
  EXPECT_TRUE(same_in(im, number, 20.5f, 30.5f, 21.5f, 31.5f));
  const auto diameter = picture_of([] {
    SET_SLANT(0.5f, 0);
    PLOT_TEXT_CC("65.00", 50, 30 - 1.2f * H1, W1, H1, 0);
  });
  EXPECT_TRUE(same_in(im, diameter, 47, 28.4f, 53, 29.6f));
  EXPECT_GT(count(diameter, BLUE_PX, 47, 28.4f, 53, 29.6f), 20);
}

TEST_F(Redraw, ExtentsOfTheNetwork) {
  struct Case {
    std::vector<std::pair<float, float>> at;
    float x1, x2, y1, y2;
  } cases[] = {
      {{{0, 0}, {10, 4}}, -0.5f, 10.5f, -0.2f, 4.2f},  // 5 % of 10 and of 4
      {{}, 0, 100, 0, 100},
      {{{30, 20}}, 0, 100, 0, 100},
      {{{5, 0}, {5, 8}}, 0, 100, -0.4f, 8.4f},  // a vertical line
  };
  for (const Case& c : cases) {
    NEW_SYSTEM1();
    int id = 0;
    for (auto [x, y] : c.at) add_junction(++id, x, y);
    float x1, x2, y1, y2;
    DRAW_EXTENTS(x1, x2, y1, y2);
    EXPECT_FLOAT_EQ(x1, c.x1);
    EXPECT_FLOAT_EQ(x2, c.x2);
    EXPECT_FLOAT_EQ(y1, c.y1);
    EXPECT_FLOAT_EQ(y2, c.y2);
  }
}
