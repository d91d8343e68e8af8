// What a main window holds: menus with check marks and items added while
// the program runs, the toolbar, accelerators, the timer, the wheel hook, the
// status line, and the start-up and close callbacks.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui.h"
#include "platform/gui_script.h"
#include "platform/text.h"
#include "test_support.h"

namespace {

// The editor-like switches and texts the window shows (globals, as the
// program's tables are).
int g_interactive = 0;
int g_junction = 0;
int g_zoom = 0, g_pan = 0;
int g_handle_files = 0;
int g_enable[2] = {1, 1}, g_check[2] = {0, 0};
Text<10> g_cursor_x = "0.0";
Text<80> g_mode = "No mode selected";
std::string g_log;

int log_call(const char* what) {
  g_log += what;
  g_log += ";";
  return 1;
}

int recent_file() {
  g_log += "recent " + gui::clearwin_string("CURRENT_MENU_ITEM") + ";";
  return 1;
}

gui::Window main_window(int& ticks, int& wheel_word, int& closes_refused) {
  gui::Window w;
  w.caption("Velmor - test").font("Arial").text_size(1.0);
  w.menu_item({"&File", "&New"}, [] { return log_call("new"); })
      .menu_item({"&File", "&Open"}, gui::chain({[] { return log_call("ask"); }, [] { return 0; },
                                                  [] { return log_call("read"); }}))
      .menu_separator({"&File"})
      .menu_item({"&File", "&Interactive"}, [] { return log_call(g_interactive ? "on" : "off"); })
      .check_mark(g_interactive)
      .menu_item({"&File", "Export", "Screen image (.jpg)"}, [] { return log_call("export"); })
      .menu_item({"&File", "E&xit"}, [] { return 0; })
      .menu_separator({"&File"})
      .menu_insert_point({"&File"}, g_handle_files)
      .menu_item({"&Junction", "&Create"}, [] { return log_call(g_junction ? "create on" : "create off"); })
      .check_mark(g_junction)
      .toggle()
      .menu_item({"&Calculate"}, [] { return log_call("calculate"); });
  w.toolbar_button("Open", "OPENF", "OPENF", "OPENF", nullptr, [] { return log_call("tool open"); })
      .toolbar_button("Zoom window|Reset picture", "ZOOMWIN", "ZOOMWIND", "ZOOMWIN1", &g_zoom)
      .gang(1)
      .toolbar_gap("GAP5")
      .toolbar_button("Pan Picture|Autoscale", "PAN", "PAND", "PAN1", &g_pan)
      .gang(1)
      .toolbar_button("Junctions", "JUNCN", "JUNCN1", "JUNCND", &g_junction, [] { return log_call("tool junction"); });
  w.accelerator("Alt+D", [] { return log_call("draw"); })
      .accelerator("Alt+Shift+Z", [] { return log_call("setup"); })
      .accelerator("Alt+Shift+z", [] { return log_call("setup again"); })
      .timer(1.0, [&ticks] { ++ticks; return 1; })
      .graphics_region(200, 120, 1, [] { return 2; })
      .message_hook(522, [&wheel_word] { wheel_word = gui::clearwin_info("MESSAGE_WPARAM"); return 2; });
  w.text_size(0.9)
      .open_box(gui::BoxStyle::STATUS)
      .text_field(g_cursor_x, 10).read_only()
      .next_cell()
      .text_field(g_mode, 60).read_only()
      .close_box();
  w.startup_callback([] {
     g_log += "startup;";
     gui::add_menu_item(g_handle_files, "&1 C:\\nets\\plant.vlm", g_enable[0], g_check[0], recent_file);
     gui::add_menu_item(g_handle_files, "&2 C:\\nets\\pump.vlm", g_enable[1], g_check[1], recent_file);
     return 1;
   })
      .close_callback([&closes_refused] {
        if (closes_refused++ == 0) return 2;  // the first request is refused
        return 0;
      });
  return w;
}

class GuiMainWindow : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    g_log.clear();
    g_interactive = g_junction = g_zoom = g_pan = 0;
    g_mode = "No mode selected";
  }
};

}  // namespace

TEST_F(GuiMainWindow, MenusCheckMarksAndRunTimeItems) {
  int ticks = 0, wheel = 0, refused = 0;
  gui_test::answer("Velmor - test", [&](gui_test::Window& w) {
    EXPECT_EQ(g_log, "startup;");  // the start-up callback ran first
    g_log.clear();
    // The File menu in order, the two added items at the insertion point.
    EXPECT_EQ(w.menu_texts({"&File"}), (std::vector<std::string>{"&New", "&Open", "&Interactive", "Export", "E&xit",
                                                                 "&1 C:\\nets\\plant.vlm", "&2 C:\\nets\\pump.vlm"}));
    w.press_menu({"&File", "&New"});
    w.press_menu({"File", "Export", "Screen image (.jpg)"});  // "&" may be left out
    w.press_menu({"&Calculate"});
    // A chain stops at its 0; and that 0 asks to close the window (refused here).
    w.press_menu({"&File", "&Open"});
    EXPECT_TRUE(w.is_open());
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(g_log, "new;export;calculate;ask;");

    // A check item without toggle: the routine flips the switch itself.
    EXPECT_FALSE(w.menu_checked({"&File", "&Interactive"}));
    g_interactive = 1;
    gui::window_update(g_interactive);
    EXPECT_TRUE(w.menu_checked({"&File", "&Interactive"}));
    // A toggle item: flipped by the layer before its routine runs.
    g_log.clear();
    w.press_menu({"&Junction", "&Create"});
    EXPECT_EQ(g_junction, 1);
    EXPECT_TRUE(w.menu_checked({"&Junction", "&Create"}));
    EXPECT_TRUE(w.tool_down("Junctions"));  // the toolbar button bound to the same switch follows
    w.press_tool("Junctions");
    EXPECT_EQ(g_junction, 0);
    EXPECT_FALSE(w.menu_checked({"&Junction", "&Create"}));
    EXPECT_EQ(g_log, "create on;tool junction;");

    // Run-time items know their text; removing takes the last added.
    g_log.clear();
    w.press_menu({"&File", "&2 C:\\nets\\pump.vlm"});
    EXPECT_EQ(g_log, "recent &2 C:\\nets\\pump.vlm;");
    EXPECT_EQ(gui::remove_menu_item(g_handle_files), 1);
    EXPECT_EQ(w.menu_texts({"&File"}).back(), "&1 C:\\nets\\plant.vlm");
    g_enable[0] = 0;
    gui::window_update(g_enable[0]);
    EXPECT_FALSE(w.menu_enabled({"&File", "&1 C:\\nets\\plant.vlm"}));
    EXPECT_EQ(gui::remove_menu_item(g_handle_files), 1);
    EXPECT_EQ(gui::remove_menu_item(g_handle_files), 0);  // nothing left there
    EXPECT_EQ(gui::add_menu_item(g_handle_files, "&1 C:\\x.vlm", g_enable[1], g_check[1], recent_file), 1);
    EXPECT_EQ(w.menu_texts({"&File"}).back(), "&1 C:\\x.vlm");

    w.press_menu({"&File", "E&xit"});  // the close callback now lets it close
    EXPECT_FALSE(w.is_open());
  });
  main_window(ticks, wheel, refused).show();
  EXPECT_EQ(refused, 2);
  // Points of a closed window take no items.
  EXPECT_EQ(gui::add_menu_item(g_handle_files, "&1 late", g_enable[0], g_check[0], recent_file), 0);
}

TEST_F(GuiMainWindow, ToolbarAcceleratorsTimerAndWheel) {
  int ticks = 0, wheel = 0, refused = 1;  // closes at once
  gui_test::answer("Velmor - test", [&](gui_test::Window& w) {
    g_log.clear();
    w.press_tool("Open");
    EXPECT_FALSE(w.tool_down("Open"));  // no state: a plain push button

    // Ganged buttons release each other.
    w.press_tool("Zoom window|Reset picture");
    EXPECT_EQ(g_zoom, 1);
    w.press_tool("Pan Picture|Autoscale");
    EXPECT_EQ(g_pan, 1);
    EXPECT_EQ(g_zoom, 0);
    EXPECT_FALSE(w.tool_down("Zoom window|Reset picture"));
    w.press_tool("Pan Picture|Autoscale");
    EXPECT_EQ(g_pan, 0);
    g_zoom = 1;  // the program arms it: the button follows on refresh
    gui::window_update(g_zoom);
    EXPECT_TRUE(w.tool_down("Zoom window|Reset picture"));

    w.key("Alt+D");
    w.key("alt+shift+z");
    EXPECT_EQ(g_log, "tool open;draw;setup;");  // the second Alt+Shift+Z was not registered

    w.fire_timer();
    w.fire_timer();
    EXPECT_EQ(ticks, 2);

    // One notch away from the user: 120 in the high 16 bits; Ctrl in the low ones.
    w.wheel(120, false, true);
    EXPECT_EQ(wheel >> 16, 120);
    EXPECT_EQ(wheel & 0xFFFF, gui::MOUSE_CONTROL);
    w.wheel(-240);
    EXPECT_EQ(static_cast<short>((wheel >> 16) & 0xFFFF), -240);

    // The status line shows its texts and follows them.
    EXPECT_EQ(w.field(2), "No mode selected");
    g_mode = "Create junctions|Delete junctions";
    gui::window_update(g_mode);
    EXPECT_EQ(w.field(2), "Create junctions|Delete junctions");
    w.close();
  });
  main_window(ticks, wheel, refused).show();
}

TEST_F(GuiMainWindow, ATimerResultOfZeroClosesItsWindow) {
  // The start-up information window closes itself from its timer.
  gui_test::answer("Velmor", [](gui_test::Window& w) { w.fire_timer(); });
  int r = gui::Window()
              .caption("Velmor")
              .style(gui::TOOL_WINDOW | gui::NO_SYSMENU)
              .text("Velmor - Incompressible Single Phase Flow Analysis")
              .timer(2.0, [] { return 0; })
              .show();
  EXPECT_EQ(r, 0);
}

TEST_F(GuiMainWindow, ScreenAndFontAreKnown) {
  int w = 0, h = 0, l = -1, t = -1, r = 0, b = 0;
  gui::screen_size(w, h);
  gui::work_area(l, t, r, b);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_LE(r - l, w);
  EXPECT_LE(b - t, h);
  EXPECT_GT(gui::system_font_height(), 8);
}

TEST_F(GuiMainWindow, DocumentsGoToTheSystemViewer) {
  EXPECT_EQ(gui::open_document("/lib/velmor_manual.pdf"), 1);
  EXPECT_EQ(gui_test::opened_documents(), (std::vector<std::string>{"/lib/velmor_manual.pdf"}));
}

TEST_F(GuiMainWindow, TheCaptionFollowsItsVariable) {
  static Text<50> banner;
  static int open = 0;
  banner = "Velmor V2.01  [Unnamed]";
  gui::Window().bound_caption(banner).text("drawing").leave_open(open).show();
  ASSERT_EQ(gui_test::open_windows("Velmor V2.01  [Unnamed]").size(), 1u);
  banner = "Velmor V2.01 [PLANT.VLM]";
  gui::window_update(banner);
  EXPECT_TRUE(gui_test::open_windows("Velmor V2.01  [Unnamed]").empty());
  ASSERT_EQ(gui_test::open_windows("Velmor V2.01 [PLANT.VLM]").size(), 1u);
  EXPECT_EQ(gui_test::open_windows("Velmor V2.01 [PLANT.VLM]")[0].caption(), "Velmor V2.01 [PLANT.VLM]");
  open = 0;
  gui::window_update(open);
}
