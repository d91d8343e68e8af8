// The user manual against the program: every dialog the menus and tools
// open has its place in the manual's text, and the worked example's table
// holds the program's own results for that network.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "solver/solver.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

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
    "Exit Velmor", "Open new file", "Save file",
};

// Windows of tools that no menu item, button or key reaches (the
// exchanger link dialogs, "Heat exchanger link" and "Edit Heat exchanger",
// have their captions in variables).
const std::set<std::string> UNREACHABLE = {
    "View Observer position", "Reset Iso Coordinates", "New Group", "Geometric element property update",
    "General Head Loss", "Position node",
};

}  // namespace

TEST(Manual, EveryDialogTheProgramOpensHasItsPlace) {
  const std::string text = manual_text();
  for (const char* caption : REACHABLE) EXPECT_NE(text.find(caption), std::string::npos) << caption;
  // Every caption written in the sources is either one of those or one of
  // the unreachable tools': a new dialog cannot go unmentioned.
  const std::set<std::string> listed(std::begin(REACHABLE), std::end(REACHABLE));
  const std::regex literal(R"re(\.caption\("([^"]+)"\)|message_box\("([^"]+)")re");
  for (const char* folder : {"dialogs", "results", "editor", "model", "solver"}) {
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_ROOT + "/" + folder)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string src = read_whole_file(entry.path().string());
      for (auto m = std::sregex_iterator(src.begin(), src.end(), literal); m != std::sregex_iterator(); ++m) {
        const std::string caption = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
        EXPECT_TRUE(listed.count(caption) == 1 || UNREACHABLE.count(caption) == 1)
            << caption << " in " << entry.path().filename();
      }
    }
  }
}

// The worked example is the pump loop: pump 1 (40, 38, 33, 25 m at 0, 50,
// 100, 150 m3/h) from junction 1 to 2, 200 m of 100 mm pipe with 0.046 mm
// back, water at 20 degrees C, 1.5 bar at junction 1.
TEST(Manual, TheWorkedExampleShowsTheProgramsOwnResults) {
  NEW_SYSTEM1();
  DRAWING_TOOLS.IN_CALCULATE = 0;
  DRAWING_TOOLS.IBATCH_MODE = 0;
  build_pump_loop();
  FILE_TO_OPEN.STORE_FILE = test_folder() + "/loop.vlm";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;  // no message at the end
  ICALCULATE();
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  ASSERT_EQ(PFDAT.ICAL, 1);
  const int k = PFDA4.IREQUIRED_BRANCH(1) == 1 ? 1 : 2;
  const double flow = PFDA7.Q0(k) / 998.2 * 3600.0;
  const double velocity = PFDA7.Q0(k) / 998.2 / (3.14159265 / 4.0 * 0.1 * 0.1);
  float p2 = 0.0f;
  int istat = 1;
  FIND_PRESSURE(2, p2, istat);
  ASSERT_EQ(istat, 0);

  // The table's rows: "name;value".
  const std::string ms = read_whole_file(std::string(VELMOR_LIBRARY) + "/manual/velmor_manual.ms");
  const std::size_t a = ms.find(".\\\" example-results-begin"), b = ms.find(".\\\" example-results-end");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  std::istringstream rows(ms.substr(a, b - a));
  std::vector<std::pair<std::string, std::string>> table;
  for (std::string line; std::getline(rows, line);) {
    const std::size_t semi = line.find(';');
    if (semi != std::string::npos && line[0] != '.' && line.rfind("tab(", 0) != 0)
      table.emplace_back(line.substr(0, semi), line.substr(semi + 1));
  }
  struct Row {
    const char* name;
    double value;
  };
  const Row want[] = {
      {"Flow in both branches (m\\u3\\d/h)", flow},
      {"Velocity in the pipe (m/s)", velocity},
      {"Gauge pressure at junction 2 (bar)", p2},
  };
  for (const Row& r : want) {
    bool found = false;
    for (const auto& [name, text] : table) {
      if (name != r.name) continue;
      found = true;
      // The value as printed, to its last decimal.
      const std::size_t dot = text.find('.');
      const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
      EXPECT_NEAR(std::stod(text), r.value, 0.5 * std::pow(10.0, -decimals) + 1e-9) << r.name;
    }
    EXPECT_TRUE(found) << r.name;
  }
}
