// The user manual against the program: every dialog the menus and tools
// open has its place in the manual's text, and the worked example, followed
// click by click, gives the manual's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"
#include "tools/worked_example.h"

namespace {

const std::string SOURCE_ROOT = std::string(VELMOR_LIBRARY) + "/..";

// The manual's source as a reader sees it: quotes as plain quotes, every
// run of blanks and line ends one blank.
std::string manual_text() {
  std::string s = read_whole_file(std::string(VELMOR_LIBRARY) + "/manual/velmor_manual.ms");
  auto replace_all = [&s](const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  };
  replace_all("\\(lq", "");
  replace_all("\\(rq", "");
  replace_all("\\(dq", "\"");
  replace_all("\\c\n", "");
  return std::regex_replace(s, std::regex(R"(\s+)"), " ");
}

// The captions of the windows the menus, the toolbar and the tools open.
const char* const REACHABLE[] = {
    "Velmor Setup", "Velmor - List file viewer", "Velmor - Log file viewer", "Plotter options",
    "Centrifugal pump results", "Interaction period", "Export screen image", "Reference pressure definition",
    "Branch details", "Gradual Contraction", "Gradual Expansion", "Choose diameter to be altered",
    "Branch Diameter/roughness", "Pipe Section Information Library", "Branch Fluid Details", "Element details",
    "Conversion of \"Kv factors\"", "Conversion of Nozzle \"K factors\"", "Calculation of Nozzle \"K factors\"",
    "Clone Element", "Valve link", "Centrifugal Pump Creation/edit", "Calculation tolerances",
    "Cursor snap selection", "Text", "Status", "Annotation options", "Set up Analysis", "Calculation of flow rates",
    "Analysis Aborted", "Title", "About Velmor for Windows", "Help on Velmor", "Warning", "Save File", "Batch file",
    "Print", "Analysis aborted", "Controller", "Controller modify", "Text Creation", "Text Edit",
    "Exit Velmor", "Open new file", "Save file", "File name error", "File save error", "File read error",
    "File write error",
};

// Windows of tools that no menu item, button or key reaches (the
// exchanger link dialogs, "Heat exchanger link" and "Edit Heat exchanger",
// have their captions in variables).
const std::set<std::string> UNREACHABLE = {
    "View Observer position", "Reset Iso Coordinates", "New Group", "Geometric element property update",
    "General Head Loss", "Position node", "Move Schematic Coordinates", "Move Isometric Coordinates",
    "Conversion of General \"Kv factors\"",
};

// Captions built while the program runs, by source file and the text of the
// argument: the K-factor assistants put the kind into theirs (opened below),
// the others take their caption from a parameter whose callers pass the
// literal captions listed above.
const std::set<std::pair<std::string, std::string>> BUILT_AT_RUN_TIME = {
    {"kfactor_assist.cpp", "caption"},
    {"kfactor_assist.cpp", "quoted(conversion_of(), \"Kv factors\")"},
    {"kfactor_assist.cpp", "quoted(before, \"Kv factors\")"},
    {"viewers.cpp", "caption"},
    {"controllers.cpp", "caption"},
    {"element_links.cpp", "caption"},
    {"annotation_texts.cpp", "caption"},
    {"save_prompts.cpp", "caption"},
    {"analysis.cpp", "caption"},
    {"coordinate_tools.cpp", "caption"},
    {"file_common.cpp", "caption"},
};

// The literals of a caption argument that is one literal, literals joined
// by "+" (std::string("a") + "b" gives "ab") or a choice "c ? "a" : "b"";
// empty when the argument is anything else.
std::vector<std::string> literal_captions(const std::string& arg) {
  static const std::regex piece(R"re("((?:[^"\\]|\\.)*)")re");
  // Built by appending: GCC 12 warns falsely (-Wrestrict, its bug 105329)
  // on a replace in place here.
  auto unescape = [](const std::string& t) {
    std::string r;
    for (std::size_t i = 0; i < t.size(); ++i)
      if (t[i] != '\\' || i + 1 == t.size() || t[i + 1] != '"') r += t[i];  // drops the backslash of \"
    return r;
  };
  std::vector<std::string> lits;
  std::string rest;  // the argument without its literals
  std::size_t at = 0;
  for (auto m = std::sregex_iterator(arg.begin(), arg.end(), piece); m != std::sregex_iterator(); ++m) {
    rest.append(arg, at, m->position() - at);
    at = m->position() + m->length();
    lits.push_back(unescape((*m)[1].str()));
  }
  rest += arg.substr(at);
  if (lits.empty()) return {};
  const std::string shape = std::regex_replace(rest, std::regex(R"(\s+)"), "");
  if (shape.empty()) return lits;                                        // "a"
  if (std::regex_match(shape, std::regex(R"([^?"]+\?:)"))) return lits;  // c ? "a" : "b"
  if (shape == "std::string()+" || std::regex_match(shape, std::regex(R"(\+*)"))) {
    std::string joined;
    for (const std::string& l : lits) joined += l;
    return {joined};
  }
  return {};
}

// The argument of the call that opens at OPEN (just after its "(").
std::string call_argument(const std::string& src, std::size_t open) {
  int depth = 1;
  bool quoted = false;
  std::size_t p = open;
  for (; p < src.size() && depth > 0; ++p) {
    const char c = src[p];
    if (quoted) {
      if (c == '\\') ++p;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' || (c == ',' && depth == 1)) {
      if (c == ',' || --depth == 0) break;
    }
  }
  return src.substr(open, p - open);
}

// The captions the K-factor assistant and the three it offers give for a
// valve (1), a filter (2) and the general element (3), as they open.
std::vector<std::string> kfactor_captions(int title) {
  gui_test::reset();
  NEW_SYSTEM1();
  ASSIST_TITLE.ISELECT_TITLE = title;
  STATE_KV = STATE_KV_BLOCK();
  STATE_KV.IUSER = 1;
  STATE_KV.IKV = 1;
  ELEMENT_GASH_INFO.ELEMENT_DATA(6) = 0.0;
  // Each window records its caption and leaves by Cancel; the Kv dialog
  // first opens the three others by their buttons.
  auto leave = [](gui_test::Window& w) { w.press("&Cancel"); };
  const std::string kind = title == 1 ? "Valve " : title == 2 ? "Filter " : "";
  const std::string kv = "Conversion of " + kind + "\"Kv factors\"";
  const std::string uk = title == 3 ? kv : "Conversion of " + kind + "\"UK Cv factors\"";
  const std::string us = title == 3 ? kv : "Conversion of " + kind + "\"US Cv factors\"";
  const std::string qp = "Calculation of " + kind + "\"Kv factors\"";
  gui_test::answer(kv, [&](gui_test::Window& w) {
    gui_test::answer(uk, leave);
    w.press(1);  // Cv UK
    gui_test::answer(us, leave);
    w.press(2);  // Cv US
    gui_test::answer(qp, leave);
    w.press(3);  // Q,P
    w.press("&Cancel");
  });
  KFACTOR_ASSIST();
  EXPECT_EQ(gui_test::pending_answers(), 0) << "kind " << title;
  for (const std::string& p : gui_test::problems()) ADD_FAILURE() << "kind " << title << ": " << p;
  return gui_test::opened_captions();
}

}  // namespace

TEST(Manual, EveryDialogTheProgramOpensHasItsPlace) {
  const std::string text = manual_text();
  for (const char* caption : REACHABLE) EXPECT_NE(text.find(caption), std::string::npos) << caption;
  // Every caption written in the sources is either one of those or one of
  // the unreachable tools': a new dialog cannot go unmentioned. A caption
  // built at run time is one of the known ones.
  const std::set<std::string> listed(std::begin(REACHABLE), std::end(REACHABLE));
  const std::regex call(R"re(\.caption\(|message_box\(|FILE_MESSAGE\()re");
  int run_time = 0;
  for (const char* folder : {"dialogs", "results", "editor", "model", "solver"}) {
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_ROOT + "/" + folder)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string file = entry.path().filename().string();
      const std::string src = read_whole_file(entry.path().string());
      for (auto m = std::sregex_iterator(src.begin(), src.end(), call); m != std::sregex_iterator(); ++m) {
        const std::string arg = call_argument(src, m->position() + m->length());
        const std::string trimmed = std::regex_replace(arg, std::regex(R"(^\s+|\s+$)"), "");
        const std::vector<std::string> captions = literal_captions(arg);
        if (captions.empty()) {
          // A definition (FILE_MESSAGE's own) or a caption built at run time.
          if (trimmed.rfind("std::string_view", 0) == 0) continue;
          ++run_time;
          EXPECT_EQ(BUILT_AT_RUN_TIME.count({file, trimmed}), 1u) << "caption (" << trimmed << ") in " << file;
          continue;
        }
        for (const std::string& caption : captions)
          EXPECT_TRUE(listed.count(caption) == 1 || UNREACHABLE.count(caption) == 1) << caption << " in " << file;
      }
    }
  }
  EXPECT_GE(run_time, static_cast<int>(BUILT_AT_RUN_TIME.size()));
  // The assistants' captions as they open, for each kind that offers them.
  for (int title : {1, 2, 3}) {
    const std::vector<std::string> seen = kfactor_captions(title);
    EXPECT_EQ(seen.size(), 4u) << "kind " << title;
    for (const std::string& caption : seen) EXPECT_NE(text.find(caption), std::string::npos) << caption;
  }
}

namespace {

// The rows of the manual's table of the worked example: "name;value".
std::vector<std::pair<std::string, std::string>> example_table() {
  const std::string ms = read_whole_file(std::string(VELMOR_LIBRARY) + "/manual/velmor_manual.ms");
  const std::size_t a = ms.find(".\\\" example-results-begin"), b = ms.find(".\\\" example-results-end");
  EXPECT_NE(a, std::string::npos);
  EXPECT_NE(b, std::string::npos);
  std::vector<std::pair<std::string, std::string>> table;
  if (a == std::string::npos || b == std::string::npos) return table;
  std::istringstream rows(ms.substr(a, b - a));
  for (std::string line; std::getline(rows, line);) {
    const std::size_t semi = line.find(';');
    if (semi != std::string::npos && line[0] != '.' && line.rfind("tab(", 0) != 0)
      table.emplace_back(line.substr(0, semi), line.substr(semi + 1));
  }
  return table;
}

// The program run whole, as a user starts it: the checkout's library folder,
// an empty configuration folder, no network named.
class WorkedExample : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    std::filesystem::create_directories(dir + "/config/Quarnix");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    POST_INI(dir + "/config/Quarnix/Quarnix.ini", "Velmor", "Librarylocation", checkout_library_in(dir));
    static char name[] = "velmor";
    static char* argv[] = {name, nullptr};
    SET_COMMAND_LINE(1, argv);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(gui_test::pending_answers(), 0);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
  }
  std::string dir;
};

}  // namespace

// The worked example followed click by click on the main window: the menu
// items, the clicks on the drawing (through the drawing's mouse dispatch)
// and the dialogs, as the manual gives them. Then the table.
//
// The table's values are worked out by hand, not taken from the program: the
// loop carries one flow Q (m3/h) where the pump head equals the friction of
// the 200 m of pipe. The pump's four points lie on H = 40 - 0.5 s - 1.5 s^2
// with s = Q / 50 (the cubic through four points, as the curve is read, is
// this parabola). Friction by Darcy-Weisbach, h = 4 f (L / D) v^2 / 2g, with
// the Fanning factor f of the Colebrook law as the program writes it,
// 1 / sqrt f = -4 log10(k / 3.71 D + 1.26 / (Re sqrt f)); D = 0.1 m,
// k = 0.046 mm, nu = 1.004e-6 m2/s, rho = 998.2 kg/m3, g = 9.80665 m/s2.
// Bisection on Q and fixed-point steps on f (a short script) give
// Q = 116.837 m3/h, v = 4.13228 m/s, Re = 411581, f = 0.0043993,
// H = 30.6410 m; junction 2 = 1.5 bar + rho g H = 4.49945 bar, junction 3 =
// junction 2 less the friction of branch 2's 120 m, 2.69978 bar.
TEST_F(WorkedExample, FollowedClickByClickGivesTheManualsTable) {
  const std::string loop = dir + "/loop.vlm";
  struct Results {
    std::vector<double> flow;  // m3/h, branches 1 to 3
    double velocity = 0.0, p2 = 0.0, p3 = 0.0;
  } got;
  gui_test::answer("", [](gui_test::Window& w) { w.fire_timer(1); });  // the start-up information
  gui_test::answer("Velmor V2.01  [Unnamed]", [&](gui_test::Window& w) {
    FOLLOW_WORKED_EXAMPLE(w, loop);
    // 1. Continuous was on: three clicks and a click on the first junction
    // drew the loop of three branches.
    EXPECT_TRUE(w.menu_checked({"&Tools", "&Continuous"}));
    ASSERT_EQ(BRANCHES.NBRANCH, 3);
    ASSERT_EQ(JUNCTIONS.NJUNCTION, 3);
    for (int b = 1; b <= 3; ++b) {
      EXPECT_EQ(BRANCHES.ISTART(b), b);
      EXPECT_EQ(BRANCHES.IEND(b), b % 3 + 1);
    }
    // 7. Calculated.
    ASSERT_EQ(PFDAT.ICAL, 1);
    // 8. The report and the drawing, printed to PDF files.
    gui_test::answer_printer(dir + "/report.pdf");
    w.press_menu({"&File", "Print"});
    gui_test::answer_printer(dir + "/plot.pdf");
    w.press_menu({"&File", "&Plot"});

    for (int b = 1; b <= 3; ++b)
      for (int k = 1; k <= 3; ++k)
        if (PFDA4.IREQUIRED_BRANCH(k) == b) got.flow.push_back(PFDA7.Q0(k) / 998.2 * 3600.0);
    ASSERT_EQ(got.flow.size(), 3u);
    got.velocity = got.flow[1] / 3600.0 / (3.14159265 / 4.0 * 0.1 * 0.1);
    float p = 0.0f;
    int istat = 1;
    FIND_PRESSURE(2, p, istat);
    EXPECT_EQ(istat, 0);
    got.p2 = p;
    FIND_PRESSURE(3, p, istat);
    EXPECT_EQ(istat, 0);
    got.p3 = p;
    gui_test::answer("Exit Velmor", [](gui_test::Window& q) { q.press("No"); });
    w.press_menu({"&File", "E&xit"});
  });
  EXPECT_EQ(VELMOR_MAIN(), 0);
  EXPECT_TRUE(FILE_EXISTS(loop));
  EXPECT_TRUE(FILE_EXISTS(dir + "/loop.lis"));
  ASSERT_EQ(got.flow.size(), 3u);

  // The program's results against the table, each to the last decimal the
  // table prints; the table against the hand computation above.
  struct Row {
    const char* name;
    double program, by_hand;
  };
  const Row want[] = {
      {"Flow in every branch (m\\u3\\d/h)", got.flow[0], 116.837},
      {"Velocity in the pipes (m/s)", got.velocity, 4.13228},
      {"Gauge pressure at junction 2 (bar)", got.p2, 4.49945},
      {"Gauge pressure at junction 3 (bar)", got.p3, 2.69978},
  };
  EXPECT_NEAR(got.flow[1], got.flow[0], 1e-3);
  EXPECT_NEAR(got.flow[2], got.flow[0], 1e-3);
  const auto table = example_table();
  for (const Row& r : want) {
    bool found = false;
    for (const auto& [name, text] : table) {
      if (name != r.name) continue;
      found = true;
      const std::size_t dot = text.find('.');
      const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
      const double half = 0.5 * std::pow(10.0, -decimals) + 1e-9;
      EXPECT_NEAR(std::stod(text), r.by_hand, half) << r.name << ": the table";
      EXPECT_NEAR(std::stod(text), r.program, half) << r.name << ": the program";
    }
    EXPECT_TRUE(found) << r.name;
  }
}

// The keys the manual names that no other test presses: Alt+Z for the zoom
// window, Alt+A opening the annotation options at once, and Alt+C
// calculating at once (on an empty network: the analysis aborts).
TEST_F(WorkedExample, TheKeysOfTheManual) {
  gui_test::answer("", [](gui_test::Window& w) { w.fire_timer(1); });
  gui_test::answer("Velmor V2.01  [Unnamed]", [](gui_test::Window& w) {
    w.key("Alt+Z");
    EXPECT_EQ(DRAWING_TOOLS.IZOOM, 1);
    EXPECT_TRUE(w.tool_down("Zoom window|Reset picture"));
    w.press_tool("Zoom window|Reset picture");
    gui_test::answer("Annotation options", [](gui_test::Window& a) { a.press("&OK"); });
    w.key("Alt+A");
    EXPECT_EQ(gui_test::opened_captions().back(), "Annotation options");
    gui_test::answer("Analysis Aborted", [](gui_test::Window& a) { a.press(1); });
    w.key("Alt+C");
    EXPECT_EQ(gui_test::opened_captions().back(), "Analysis Aborted");
    gui_test::answer("Exit Velmor", [](gui_test::Window& q) { q.press("No"); });
    w.press_menu({"&File", "E&xit"});
  });
  EXPECT_EQ(VELMOR_MAIN(), 0);
}

namespace {

// The manual's key to the element dialog's palette: each .PALETTE-ROW's
// pictures and kinds, "PICTURE" "kind" by turns, in the order of the rows.
std::vector<std::pair<std::string, std::string>> palette_key() {
  std::vector<std::pair<std::string, std::string>> key;
  std::istringstream ms(read_whole_file(std::string(VELMOR_LIBRARY) + "/manual/velmor_manual.ms"));
  const std::regex pair(R"re(\s+(\S+)\s+"([^"]*)")re");
  for (std::string line; std::getline(ms, line);) {
    if (line.rfind(".PALETTE-ROW ", 0) != 0) continue;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), pair); m != std::sregex_iterator(); ++m)
      key.emplace_back((*m)[1].str(), (*m)[2].str());
  }
  return key;
}

// The names of the pictures the manual places (.PICTURE NAME, and the
// palette's as palette_PICTURE).
std::vector<std::string> placed_pictures() {
  std::vector<std::string> names;
  std::istringstream ms(read_whole_file(std::string(VELMOR_LIBRARY) + "/manual/velmor_manual.ms"));
  for (std::string line; std::getline(ms, line);)
    if (line.rfind(".PICTURE ", 0) == 0) names.push_back(line.substr(9, line.find(' ', 9) - 9));
  for (const auto& [picture, kind] : palette_key()) names.push_back("palette_" + picture);
  return names;
}

// What a command prints on its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buffer[512];
  while (p && std::fgets(buffer, sizeof buffer, p)) out += buffer;
  if (p) pclose(p);
  return out;
}

}  // namespace

// The key names every picture of the palette with the kind its tip names,
// in the palette's order (three to a row), so that a kind added or moved
// shows in the manual.
TEST(Manual, ThePalettesKeyNamesEveryPictureInItsPlace) {
  std::vector<std::pair<std::string, std::string>> palette;
  for (int k = KIND_FIRST_ELEMENT; k <= KIND_LAST_ELEMENT; ++k)
    palette.emplace_back(KIND_FACTS(k).picture, KIND_FACTS(k).tip);
  EXPECT_EQ(palette_key(), palette);
}

// The pictures the manual places are the program's windows as this build
// shows them: grabbed again now, each is the one the typeset manual was made
// from, pixel for pixel (the main window's title block shows the time of its
// results, so its picture is compared without that line), and the typeset
// manual holds one image for each.
TEST(Manual, ItsPicturesAreTheProgramsWindowsAsBuilt) {
  const std::string again = test_folder();
  ASSERT_EQ(std::system(("QT_QPA_PLATFORM=offscreen '" + std::string(VELMOR_MANUAL_PICTURE_TOOL) + "' '" +
                         VELMOR_LIBRARY + "' '" + again + "' 2>/dev/null")
                            .c_str()),
            0);
  const std::vector<std::string> names = placed_pictures();
  EXPECT_EQ(names.size(), 4u + (KIND_LAST_ELEMENT - KIND_FIRST_ELEMENT + 1));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const gui_test::Image built = gui_test::read_picture(std::string(VELMOR_MANUAL_PICTURES) + "/" + name + ".png");
    const gui_test::Image now = gui_test::read_picture(again + "/" + name + ".png");
    ASSERT_GT(now.width, 0);
    ASSERT_EQ(built.width, now.width);
    ASSERT_EQ(built.height, now.height);
    EXPECT_TRUE(FILE_EXISTS(std::string(VELMOR_MANUAL_PICTURES) + "/" + name + ".pdf"));
    // Below the main window's title block: its menu and toolbar are above
    // the drawing, whose first rows of labels hold the date.
    const int from = name == "main_window" ? now.height / 8 : 0;
    int differing = 0;
    for (int y = from; y < now.height; ++y)
      for (int x = 0; x < now.width; ++x) differing += built.at(x, y) != now.at(x, y);
    EXPECT_EQ(differing, 0);
  }
  // pdfimages (poppler-utils) lists the images of the typeset manual: a
  // header of two lines, then one line an image.
  const std::string list = output_of("pdfimages -list '" + std::string(VELMOR_LIBRARY) + "/velmor_manual.pdf'");
  EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')), names.size() + 2) << list;
}
