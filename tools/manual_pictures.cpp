// velmor-manual-pictures LIBRARY OUT: the manual's pictures, taken from the
// program itself. It runs the whole program on the offscreen platform, as the
// tests drive it, follows the manual's worked example click by click and
// grabs each window the manual shows as it stands: the main window with the
// loop and its results, the element dialog with its palette, each palette
// picture alone (for the key to the palette), the pump dialog with its curve
// plot and the calculation window. Each is written to OUT as NAME.png and as
// NAME.pdf, the page the manual places. Exit status 0 when every picture was
// written, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "tools/worked_example.h"

namespace {

int g_missing = 0;

// NAME.png and NAME.pdf in the current folder, OUT.
void write(const gui_test::Image& picture, const std::string& name) {
  for (const char* ext : {".png", ".pdf"}) {
    if (gui_test::write_picture(picture, name + ext)) continue;
    std::fprintf(stderr, "velmor-manual-pictures: cannot write %s%s\n", name.c_str(), ext);
    ++g_missing;
  }
}

// The part of PICTURE inside R.
gui_test::Image cut(const gui_test::Image& picture, const gui_test::Window::Rect& r) {
  gui_test::Image part;
  if (r.width < 1 || r.height < 1 || r.x < 0 || r.y < 0 || r.x + r.width > picture.width ||
      r.y + r.height > picture.height)
    return part;
  part.width = r.width;
  part.height = r.height;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) part.pixels.push_back(picture.at(x, y));
  return part;
}

// The worked example, its windows grabbed on the way.
void worked_example() {
  gui_test::answer("", [](gui_test::Window& w) { w.fire_timer(1); });  // the start-up information
  gui_test::answer("Velmor V2.01  [Unnamed]", [](gui_test::Window& w) {
    WorkedExampleStops at;
    at.pump_dialog = [](gui_test::Window& p) { write(p.grab(), "pump_dialog"); };
    gui_test::Image with_pipe;
    at.element_opened = [&with_pipe](gui_test::Window& e) { with_pipe = e.grab(); };
    at.element_pump = [&with_pipe](gui_test::Window& e) {
      const gui_test::Image dialog = e.grab();
      write(dialog, "element_dialog");
      // Each palette picture as it shows while its kind is not chosen.
      for (int k = KIND_FIRST_ELEMENT; k <= KIND_LAST_ELEMENT; ++k) {
        const std::string name = KIND_FACTS(k).picture;
        write(cut(e.picture_down(name) ? with_pipe : dialog, e.picture_rect(name)), "palette_" + name);
      }
    };
    // The calculation window caught in the run: the box that a batch file's
    // CALCULATE 3 opens after three solves holds the run while the window is
    // grabbed, and Continue takes it on to its end.
    at.before_calculate = [] {
      DRAWING_TOOLS.IBATCH_MODE = 1;
      DRAWING_TOOLS.NBATCH_ABORT = 3;
      gui_test::answer("Warning", [](gui_test::Window& box) {
        write(gui_test::open_windows("Calculation of flow rates").back().grab(), "calculation");
        DRAWING_TOOLS.IBATCH_MODE = 0;
        box.press("Continue");
      });
    };
    FOLLOW_WORKED_EXAMPLE(w, "loop.vlm", at);
    // The labels half as large again (Tools > Text size, then Draw), so
    // that they can be read on the page.
    gui_test::answer("Text", [](gui_test::Window& t) {
      t.set_field(1, "1.5");
      t.press("&OK");
    });
    w.press_menu({"&Tools", "Text size"});
    w.key("Alt+D");
    write(w.grab(), "main_window");
    gui_test::answer("Exit Velmor", [](gui_test::Window& q) { q.press("No"); });
    w.press_menu({"&File", "E&xit"});
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmor-manual-pictures LIBRARY OUT\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string library = std::filesystem::absolute(argv[1]).string();
  // Everything is written into OUT, the network saved as loop.vlm there:
  // the name the status line shows.
  std::filesystem::create_directories(argv[2]);
  std::filesystem::current_path(argv[2]);
  // The program as a user starts it for the first time: the checkout's
  // library folder, a configuration folder of its own, no network named.
  // Both are named relatively to OUT, the library through a link, so that
  // however deep the checkout lies their names fit the program's
  // 256-character settings.
  const std::string config = "config";
  std::filesystem::remove_all(config);
  std::filesystem::create_directories(config + "/Quarnix");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string link = "library";
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(library, link);
  POST_INI(config + "/Quarnix/Quarnix.ini", "Velmor", "Librarylocation", link);
  static char name[] = "velmor";
  static char* program[] = {name, nullptr};
  SET_COMMAND_LINE(1, program);
  REGISTER_HOOKS();
  gui_test::reset();
  worked_example();
  const int status = VELMOR_MAIN();
  for (const std::string& p : gui_test::problems()) {
    std::fprintf(stderr, "velmor-manual-pictures: %s\n", p.c_str());
    ++g_missing;
  }
  if (gui_test::pending_answers() != 0) {
    std::fprintf(stderr, "velmor-manual-pictures: %d windows the example opens did not open\n",
                 gui_test::pending_answers());
    ++g_missing;
  }
  return status == 0 && g_missing == 0 ? 0 : 1;
}
