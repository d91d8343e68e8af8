// The manual's worked example followed click by click on the main window, on
// the offscreen platform: the menu items, the clicks on the drawing (through
// the drawing's mouse dispatch) and the dialogs, as the manual gives them,
// up to the results on the drawing (steps 1 to 7). The test of the manual's
// table and the tool that grabs the manual's pictures both follow it.
#pragma once

#include <functional>
#include <string>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"

// What the caller does on the way, each at its window as the example leaves it.
struct WorkedExampleStops {
  std::function<void(gui_test::Window&)> pump_dialog;     // the points typed, before Ok
  std::function<void(gui_test::Window&)> element_opened;  // branch 1's new pipe shown
  std::function<void(gui_test::Window&)> element_pump;    // branch 1's pump chosen
  std::function<void()> before_calculate;                 // the network saved
};

namespace worked_example_detail {

inline void left(int x, int y) {
  gui_test::mouse(1, gui_test::Mouse::LEFT_DOWN, x, y);
  gui_test::mouse(1, gui_test::Mouse::LEFT_UP, x, y);
}

// The panel shown in the element dialog's frame.
inline gui_test::Window element_panel() { return gui_test::open_windows("").back(); }

inline void stop(const std::function<void(gui_test::Window&)>& at, gui_test::Window& w) {
  if (at) at(w);
}

}  // namespace worked_example_detail

// Steps 1 to 7 on the main window W of a program started afresh, the loop
// saved as LOOP; Calculate done and the flows and gauge pressures shown.
inline void FOLLOW_WORKED_EXAMPLE(gui_test::Window& w, const std::string& loop, const WorkedExampleStops& at = {}) {
  using worked_example_detail::element_panel;
  using worked_example_detail::left;
  using worked_example_detail::stop;
  // 1. A new network: Continuous is on; three clicks and a click on the
  // first junction draw the loop of three branches.
  w.press_menu({"&File", "&New"});
  const int W = SCREEN_SIZING.XRES, H = SCREEN_SIZING.YRES;
  const int x1 = W / 4, y1 = 2 * H / 3, x2 = 3 * W / 4, y2 = y1, x3 = W / 2, y3 = H / 3;
  w.press_menu({"&Branch", "&Create"});
  left(x1, y1);
  left(x2, y2);
  left(x3, y3);
  left(x1, y1);
  // 2. Branch > Details on branch 1: diameter and roughness to All.
  gui_test::answer("Branch details", [](gui_test::Window& d) {
    d.set_field(3, "100");
    d.set_field(4, "0.046");
    d.press("&All");
  });
  w.press_menu({"&Branch", "D&etails"});
  left((x1 + x2) / 2, y1);
  // 3. Branch > Fluid on branch 1: fixed properties of water, All.
  gui_test::answer("Branch Fluid Details", [](gui_test::Window& f) {
    f.choose(1, 1);
    f.set_field(4, "1.004");
    f.set_field(5, "998.2");
    f.set_field(6, "4.18");
    f.set_field(7, "0.0234");
    f.press("&All");
  });
  w.press_menu({"&Branch", "&Fluid"});
  left((x1 + x2) / 2, y1);
  // 4. The pump.
  gui_test::answer("Centrifugal Pump Creation/edit", [&at](gui_test::Window& p) {
    const char* flow[] = {"0", "50", "100", "150"};
    const char* head[] = {"40", "38", "33", "25"};
    for (int row = 1; row <= 4; ++row) {
      p.set_field(3 + (row - 1) * 5, flow[row - 1]);
      p.set_field(4 + (row - 1) * 5, head[row - 1]);
    }
    stop(at.pump_dialog, p);
    p.press("Ok");
  });
  w.press_menu({"&Parameters", "&Centrifugal pumps"});
  // 5. Element details on branch 1: the pump; Next Branch twice: the pipes.
  gui_test::answer("Element details", [&at](gui_test::Window& e) {
    stop(at.element_opened, e);
    e.click_picture("PUMP1");
    element_panel().choose(1, 1);
    stop(at.element_pump, e);
    e.press("&Next Branch");
    element_panel().set_field(1, "120");
    e.press("&Next Branch");
    element_panel().set_field(1, "80");
    e.press("&Ok");
  });
  w.press_menu({"&Branch", "Element details"});
  left((x1 + x2) / 2, y1);
  // 6. The reference pressure at junction 1.
  gui_test::answer("Reference pressure definition", [](gui_test::Window& r) {
    r.set_field(3, "1.5");
    r.press("Ok");
  });
  w.press_menu({"&Junction", "&Reference pressures"});
  left(x1, y1);
  // 7. Save as, Calculate, the labels.
  gui_test::answer_file_dialog("Save file", loop);
  w.press_menu({"&File", "Save &as"});
  if (at.before_calculate) at.before_calculate();
  w.press_menu({"&Calculate"});
  gui_test::answer("Annotation options", [](gui_test::Window& a) {
    a.click("Calculated flows");
    a.click("Calculated gauge pressures");
    a.press("&OK");
  });
  w.press_menu({"&Annotation"});
}
