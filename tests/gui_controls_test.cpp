// Lists, list views, text boxes, sliders, picture toggles and pictures, spin arrows, field
// text colours, frames holding other windows, boxes, and where the layout
// codes put controls.
#include <gtest/gtest.h>

#include <string>

#include "platform/arrays.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "platform/text.h"
#include "test_support.h"

namespace {

using GuiControls = GuiTest;

// The tests queue a script with gui_test::answer, then build a window from chained calls whose
// controls are bound to the test's own variables. show() runs the window, and the script works the
// controls and checks those variables until a button or close() ends it. Changes made by the user
// reach the variables at once, while changes made by the program reach the screen through
// gui::window_update. The list variables here are shared between tests, so a test that uses them
// sets them afresh.
Array<Text<24>, 100> g_diameters{"DEFAULT_DIA"};
int g_ndefault = 0, g_kselected = 0;
int g_child = 0;

}  // namespace

TEST_F(GuiControls, ListBoxShowsItsEntriesAndTheChoice) {
  g_diameters.fill(Text<24>());
  g_diameters(1) = " 100.000 0.045000000 Abs";
  g_diameters(2) = " 150.000 0.000500000 Rel";
  // This is how many of the 100 array elements the list shows; the rest stay hidden until the
  // count is raised.
  g_ndefault = 2;
  g_kselected = 0;
  std::string picked;
  gui_test::answer("Branch details", [&](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1), (std::vector<std::string>{" 100.000 0.045000000 Abs", " 150.000 0.000500000 Rel"}));
    w.choose(1, 2);
    // choose() has already run the list's callback when it returns, so the picked text can be
    // checked straight away.
    EXPECT_EQ(picked, " 150.000 0.000500000 Rel");
    // The program rebuilds the list and deselects it.
    g_diameters(3) = "No diameters found!";
    // The count goes up together with the new third entry. One window_update on the array is
    // enough for the list to take up the new count too.
    g_ndefault = 3;
    g_kselected = 0;
    gui::window_update(g_diameters);
    EXPECT_EQ(w.list_rows(1).size(), 3u);
    w.press("&Ok");
  });
  gui::Window()
      .caption("Branch details")
      .text("Existing").at(13, 0)
      .list_box(g_diameters, g_ndefault, g_kselected, 20, 4)
      .callback([&] {
        // Choices count from 1 and 0 means none, so the index is tested before it is used on the
        // array, which starts at 1.
        picked = g_kselected > 0 ? g_diameters(g_kselected).str() : "";
        return 1;
      })
      .new_line().button("&Ok")
      .show();
  // The deselection made inside the script holds: closing with Ok does not bring back row 2.
  EXPECT_EQ(g_kselected, 0);
}

// The focus moving into a list box or a list view chooses nothing: no
// callback runs and no row is selected. From the keyboard there, an arrow
// key chooses a row.
TEST_F(GuiControls, TabIntoAListChoosesNoRow) {
  g_diameters.fill(Text<24>());
  g_diameters(1) = "  80.000     0.05000 Abs";
  g_diameters(2) = " 100.000     0.04500 Abs";
  g_ndefault = 2;
  g_kselected = 0;
  // The array starts at index 0: element 0 is the header and elements 1 to 3 are rows, hence 4
  // lines for 3 rows. The last row is left blank.
  Array<Text<40>, 4, 0> lines{"LV_LINES"};
  lines(0) = "|Tag_60";
  lines(1) = "|P1";
  lines(2) = "|P2";
  int sel[3] = {0, 0, 0};
  double value = 5.0;
  int box_calls = 0, view_calls = 0;
  gui_test::answer("Lists", [&](gui_test::Window& w) {
    ASSERT_EQ(w.focused_field(), 1);
    // The window has four stops: the field, the list box, the list view and the button. Eight Tabs
    // therefore end on the field again, and the ninth enters the list box.
    for (int k = 0; k < 8; ++k) w.key("Tab");  // round the window twice
    EXPECT_EQ(box_calls, 0);
    EXPECT_EQ(view_calls, 0);
    EXPECT_EQ(g_kselected, 0);
    EXPECT_EQ(sel[0] + sel[1] + sel[2], 0);
    w.key("Tab");  // into the list box
    w.key("Down");
    EXPECT_EQ(box_calls, 1);
    // Down from an unchosen list gives row 2, not row 1: the keyboard position already stands on
    // row 1 although nothing is selected. Up then chooses row 1.
    EXPECT_EQ(g_kselected, 2);
    w.key("Up");
    EXPECT_EQ(box_calls, 2);
    EXPECT_EQ(g_kselected, 1);
    w.key("Tab");  // into the list view
    EXPECT_EQ(view_calls, 0);
    w.key("Down");
    EXPECT_EQ(view_calls, 1);
    // The list view behaves the same way, and its flags count from 0, so sel[1] is the second row.
    EXPECT_EQ(sel[1], 1);
    w.press("&Ok");
  });
  gui::Window()
      .caption("Lists")
      .real_field(value, 8)
      .list_box(g_diameters, g_ndefault, g_kselected, 20, 4)
      .callback([&] { return ++box_calls, 1; })
      .list_view(gui::TextList(&lines(0), 4), 3, sel, 100, 80)
      .callback([&] { return ++view_calls, 1; })
      .new_line().button("&Ok")
      .show();
  // Tabbing through the field several times without typing must not alter its value.
  EXPECT_EQ(value, 5.0);
}

TEST_F(GuiControls, DropDownChoosesAnEntry) {
  Text<40> pumps[3] = {"Pump 01", "Booster", "Spare"};
  int npump = 3, chosen = 1;
  gui_test::answer("Pump", [](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1), (std::vector<std::string>{"Pump 01", "Booster", "Spare"}));
    // The entry number counts from 1, as does the bound variable, so "Spare" is stored as 3
    // although its C++ index is 2.
    w.choose(1, 3);
    w.press("OK");
  });
  gui::Window().caption("Pump").drop_down(gui::TextList(pumps, 3), npump, chosen, 32, 6).button("OK").show();
  EXPECT_EQ(chosen, 3);
}

TEST_F(GuiControls, ListViewReadsHeaderAndRowsFromBarredLines) {
  Array<Text<200>, 201, 0> lines{"LV_LINES"};
  lines(0) = "|Tag_60|Pump Curve_120|Flow m3/hr_+70";
  lines(1) = "|P1|Curve A|36.00";
  lines(2) = "||Curve B|12.50";  // a blank field keeps its bar
  // Row 1 starts out selected, so the script can show that choosing row 2 also clears the earlier
  // flag.
  int sel[200] = {1};
  int doubles = 0;
  gui_test::answer("Centrifugal pump results", [&](gui_test::Window& w) {
    // The underscore and what follows it in each header field are layout instructions and do not
    // appear in the heading.
    EXPECT_EQ(w.list_header(1), (std::vector<std::string>{"Tag", "Pump Curve", "Flow m3/hr"}));
    auto rows = w.list_rows(1);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[0], "P1|Curve A|36.00");
    EXPECT_EQ(rows[1], "|Curve B|12.50");
    // Three empty columns are joined by two bars; the row is still there because the view was
    // given 200 rows.
    EXPECT_EQ(rows[2], "||");  // rows after the last are blank
    w.choose(1, 2);
    EXPECT_EQ(sel[0], 0);
    EXPECT_EQ(sel[1], 1);
    w.double_click(1, 2);
    EXPECT_EQ(doubles, 1);
    w.close();
  });
  gui::Window()
      .caption("Centrifugal pump results")
      .style(gui::RESIZABLE)
      .new_line()
      .list_view(gui::TextList(&lines(0), 201), 200, sel, 680, 200).grows()
      .callback([&] {
        // Selecting a row can run this callback too, so the reason is checked and only real double
        // clicks are counted.
        if (gui::clearwin_string("CALLBACK_REASON") == "DOUBLE_CLICK") ++doubles;
        return 1;
      })
      .show();
}

TEST_F(GuiControls, TextBoxShowsAndTakesText) {
  // The space after \x0c matters: a hex escape takes in every hex digit that follows it. The form
  // feed must come back unchanged from the box.
  std::string listing = "Line one\nLine two\n\x0c page two";
  std::string notes = "first";
  gui_test::answer("Viewer", [&](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), listing);
    // The read-only box counts as field 1, which makes the notes box field 2.
    w.set_field(2, "second\nthird");
    w.press("OK");
  });
  gui::Window()
      .caption("Viewer")
      .font("Courier New")
      .text_box(listing, 80, 10).read_only()
      .new_line().text_box(notes, 20, 3)
      .new_line().button("OK")
      .show();
  EXPECT_EQ(notes, "second\nthird");
}

TEST_F(GuiControls, SliderSpinAndPictureToggles) {
  double fraction = 0.5;
  int width = 3;
  int abrupt = 0, gradual = 1, enable_gradual = 1;
  int kind[3] = {0, 1, 0};
  int palette_calls = 0;
  gui_test::answer("Parts", [&](gui_test::Window& w) {
    w.set_slider(1, 0.8);
    EXPECT_NEAR(fraction, 0.8, 1e-3);
    w.spin(1, 2);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(w.field(1), "5");
    // From 5, twelve steps down would give -7; the spin range of 1 to 10 stops it at 1.
    w.spin(1, -12);
    EXPECT_EQ(width, 1);  // kept in range
    EXPECT_EQ(w.button_count(), 1);  // the arrows are no buttons of the window

    w.click_picture("ABR_RED");
    EXPECT_EQ(abrupt, 1);
    EXPECT_TRUE(w.picture_down("ABR_RED"));
    enable_gradual = 0;
    gui::window_update(enable_gradual);
    // A radio group of pictures: exactly one down.
    w.click_picture("Pipe");
    w.click_picture("Bend");
    EXPECT_EQ(kind[0], 0);
    EXPECT_EQ(kind[1], 0);
    EXPECT_EQ(kind[2], 1);
    w.click_picture("Bend");  // pressing the chosen one keeps it chosen
    EXPECT_EQ(kind[2], 1);
    // Three clicks give three calls, although "Pipe" was already down at the start and the second
    // "Bend" changed nothing: the callback reports a press, not a change of state.
    EXPECT_EQ(palette_calls, 3);
    w.press("OK");
  });
  gui::Window()
      .caption("Parts")
      .slider(fraction, 0.1, 0.9, 25)
      .new_line().int_field(width, 2).spin(1, 1, 10)
      .new_line()
      .picture_toggle("ABR_RED", "ABR_REDY", "ABR_REDGR", abrupt)
      .picture_toggle("GRA_RED", "GRA_REDY", "GRA_REDGR", gradual).enabled_by(enable_gradual)
      .new_line()
      .begin_radio_group()
      .picture_radio("PUMP1", "PUMP1", "PUMP1", kind[0]).tooltip("Centrifugal pump").callback([&] { return ++palette_calls; })
      .picture_radio("PIPE1", "PIPE1", "PIPE1", kind[1]).tooltip("Pipe").callback([&] { return ++palette_calls; })
      .picture_radio("BEND1", "BEND1", "BEND1", kind[2]).tooltip("Bend").callback([&] { return ++palette_calls; })
      .new_line().button("OK")
      .show();
}

TEST_F(GuiControls, FieldTextColourByHandle) {
  float head = 12.0f;
  int handle = 0;
  gui_test::answer("Curve", [&](gui_test::Window& w) {
    EXPECT_EQ(w.field_text_colour(1), gui::RGB(0, 0, 0));
    // The handle is filled in while the window is built, so it can be used only once the window is
    // up. No window_update is needed for the colour.
    gui::set_text_colour(handle, gui::RGB(255, 0, 0));
    EXPECT_EQ(w.field_text_colour(1), gui::RGB(255, 0, 0));
    w.press("OK");
  });
  gui::Window().caption("Curve").real_field(head, 8).field_handle(handle).button("OK").show();
  EXPECT_NE(handle, 0);
}

TEST_F(GuiControls, AWindowInsideAFrameGoesWithItsHost) {
  Text<16> name = "Pipe 1";
  gui_test::answer("Element details", [&](gui_test::Window& w) {
    g_child = 0;
    float length = 25.0f;
    // The panel stays open after show() returns and its field remains bound to this variable, so
    // the variable needs a lifetime longer than the panel's; static storage gives it that.
    static float s_length;
    s_length = length;
    gui::Window().inside_frame(5).text("Pipe length").real_field(s_length, 12).leave_open(g_child).show();
    // leave_open makes show() return at once, with the control variable at -1 for as long as the
    // panel is open.
    EXPECT_EQ(g_child, -1);
    // The panel has no caption, so it is looked up by an empty one.
    auto panels = gui_test::open_windows("");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].field(1), "25");
    // A new panel replaces the old one: closed through its control variable.
    g_child = 0;
    gui::window_update(g_child);
    EXPECT_FALSE(panels[0].is_open());
    gui::Window().inside_frame(5).text("Bend ratio").leave_open(g_child).show();
    w.press("&Ok");
  });
  gui::Window().caption("Element details").text_field(name, 16).new_line().frame(530, 200, 5).new_line().button("&Ok").show();
  // The panel closed with the dialog that held it.
  EXPECT_TRUE(gui_test::open_windows("").empty());
  // The script never closes the second panel. It goes down with its host, and its control variable
  // must then read 0.
  EXPECT_EQ(g_child, 0);
}

TEST_F(GuiControls, LayoutCodesPlaceControls) {
  int a = 0, b = 0;
  gui_test::answer("Layout", [](gui_test::Window& w) {
    auto ok = w.button_rect("OK");
    auto cancel = w.button_rect("Cancel");
    int width = w.client_width();
    // centre(): the two buttons sit in the middle of the window.
    int left_gap = ok.x, right_gap = width - (cancel.x + cancel.width);
    // The two buttons are measured as one group, from the left edge of OK to the right edge of
    // Cancel, with 2 pixels allowed for rounding.
    EXPECT_NEAR(left_gap, right_gap, 2);
    // right_justify(): flush with the right margin.
    auto right = w.button_rect("Right");
    EXPECT_NEAR(width - (right.x + right.width), 8, 1);
    // at(): two fields in the same column on rows 2 and 4 share their x.
    auto f1 = w.field_rect(1), f2 = w.field_rect(2);
    EXPECT_EQ(f1.x, f2.x);
    EXPECT_GT(f2.y, f1.y);
    // new_line(): the next line starts below the last.
    EXPECT_GT(ok.y, f2.y + f2.height - 1);
    w.press("OK");
  });
  // The long first line makes the window wider than its buttons; without that spare width,
  // centring and right justification would leave nothing to measure.
  gui::Window()
      .caption("Layout")
      .text("A long line of text that makes the window wide enough")
      .new_line().right_justify().button("Right")
      .at(20, 2).int_field(a, 4)
      .at(20, 4).int_field(b, 4)
      .new_line().centre().button("OK").button("Cancel")
      .show();
}

TEST_F(GuiControls, BoxesHoldTheirControls) {
  int flow = 1, power = 0, effy = 0;
  gui_test::answer("Pump Curves", [](gui_test::Window& w) {
    w.click("Display Power");
    auto in_box = w.button_rect("Inside");
    auto after = w.button_rect("After");
    // The button after close_box() must start lower than the one inside, which shows that the
    // layout has left the box.
    EXPECT_GT(after.y, in_box.y);
    w.press("After");
  });
  gui::Window()
      .caption("Pump Curves")
      .open_box(gui::BoxStyle::SUNKEN, "Pump Curves")
      .begin_radio_group()
      .radio_button("Display Flow", flow).radio_button("Display Power", power).radio_button("Display Efficiency", effy)
      .new_line().button("Inside")
      .close_box()
      .new_line().button("After")
      .show();
  EXPECT_EQ(flow, 0);
  EXPECT_EQ(power, 1);
}

TEST_F(GuiControls, PictureControlShowsARegisteredPictureAtItsSize) {
  // 6 x 4 pixels: red left half, blue right half.
  static const char* const xpm[] = {"6 4 2 1", "r c #FF0000", "b c #0000FF",
                                    "rrrbbb", "rrrbbb", "rrrbbb", "rrrbbb"};
  gui::register_picture_xpm("TWO_HALVES", xpm);
  gui_test::answer("Picture", [](gui_test::Window& w) {
    // No picture is registered here under the second name, yet the window still opens and lists
    // the control.
    EXPECT_EQ(w.pictures(), (std::vector<std::string>{"TWO_HALVES", "NEVER_DRAWN"}));
    EXPECT_EQ(w.texts(), (std::vector<std::string>{"Flag: ", "Missing: "}));
    gui_test::Image im = w.grab();
    // The picture begins where the layout reached after its label.
    int left = -1, top = -1;
    // The scan goes row by row, so the first pure red pixel is the picture's top left corner. The
    // inner break leaves only one loop; the test on left ends the outer one.
    for (int y = 0; y < im.height && left < 0; ++y)
      for (int x = 0; x < im.width; ++x)
        if (im.at(x, y) == 0xFF0000) {
          left = x;
          top = y;
          break;
        }
    ASSERT_GE(left, 0);
    EXPECT_GT(left, 8);  // after "Flag: "
    EXPECT_EQ(im.at(left + 2, top + 3), 0xFF0000u);
    // Columns 0 to 2 are red and 3 to 5 blue, so offset 3 is the first blue pixel and offset 6
    // lies just outside. Any scaling of the picture would shift these edges.
    EXPECT_EQ(im.at(left + 3, top), 0x0000FFu);
    EXPECT_EQ(im.at(left + 5, top + 3), 0x0000FFu);
    EXPECT_NE(im.at(left + 6, top), 0x0000FFu);  // 6 pixels wide
    w.press("OK");
  });
  gui::Window()
      .caption("Picture")
      .text("Flag: ")
      .picture("TWO_HALVES")
      .new_line()
      .text("Missing: ")
      .picture("NEVER_DRAWN")
      .new_line()
      .button("OK")
      .show();
}
