// "&Cancel" of "Element details" after long sessions: whatever was done in
// the dialog (kinds picked, panels typed into, assistants and the pump
// library opened and closed either way, elements and branches stepped
// through, added, inserted and deleted), the model is again what it was when
// the dialog opened, results and their valid flag, the pump library and the
// change count included, and the results are drawn and listed as before.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "fresh_results.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "element_dialog_test_support.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "model/snapshot.h"
#include "network_builder.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// What the user does in the dialog; a and b choose among what is offered.
enum Act : int {
  PICK,         // a palette button, kind 1 + a % 18
  TYPE,         // a value typed into a field of the panel
  TOGGLE,       // a check box or radio button of the panel
  CHOOSE_PUMP,  // a pump of the pump panel's list
  ASSIST,       // "&Assist" and its dialogs, closed with Ok or Cancel
  DEFINE,       // "&Define": the pump library, closed with Ok or Cancel
  KVEL,         // "&Kvel<>Kflo"
  START,
  PREV_ELEMENT,
  NEXT_ELEMENT,
  END,
  PREV_BRANCH,
  NEXT_BRANCH,
  ADD,
  INSERT,
  DELETE,
  EDIT_BRANCH,  // "&Edit Branch": the branch dialog, a diameter typed, Ok or Cancel
  STRIP,        // a click in the element strip, at 10 + a % 540 pixels
  ACTS
};

const char* const ACT_NAMES[ACTS] = {"PICK",         "TYPE",         "TOGGLE", "CHOOSE_PUMP", "ASSIST",
                                     "DEFINE",       "KVEL",         "START",  "PREV_ELEMENT", "NEXT_ELEMENT",
                                     "END",          "PREV_BRANCH",  "NEXT_BRANCH", "ADD",    "INSERT",
                                     "DELETE",       "EDIT_BRANCH",  "STRIP"};

struct Step {
  Act act;
  int a;
  int b;
};

std::string describe(const std::vector<Step>& steps) {
  std::ostringstream out;
  for (const Step& s : steps) out << "{" << ACT_NAMES[s.act] << ", " << s.a << ", " << s.b << "}, ";
  return out.str();
}

const char* const TOOLTIPS[18] = {"Centrifugal pump", "Positive displacement pump", "Pipe", "Bend",
                                  "Ball valve", "Gate valve", "Butterfly valve", "Globe valve",
                                  "Angle valve", "Check valve", "Control valve", "Nozzle",
                                  "Filter", "Orifice", "Reservoir", "Heat exchanger - Cold",
                                  "Heat exchanger - Hot", "General"};

// Every table the network copy holds, as it was.
struct Tables {
#define VELMOR_MEMBER(T) decltype(::T) T;
  VELMOR_DOCUMENT_TABLES(VELMOR_MEMBER)
#undef VELMOR_MEMBER
};

void take(Tables& t) {
#define VELMOR_TAKE(T) t.T = ::T;
  VELMOR_DOCUMENT_TABLES(VELMOR_TAKE)
#undef VELMOR_TAKE
}

// The first table that differs from T, "" when none does.
std::string first_difference(const Tables& t) {
  std::string r;
  auto check = [&r](const char* name, const void* was, const void* now, std::size_t n) {
    if (!r.empty() || std::memcmp(was, now, n) == 0) return;
    const auto* p = static_cast<const unsigned char*>(was);
    const auto* q = static_cast<const unsigned char*>(now);
    std::size_t at = 0;
    while (p[at] == q[at]) ++at;
    r = std::string(name) + " at byte " + std::to_string(at);
  };
#define VELMOR_CHECK(T) check(#T, &t.T, &::T, sizeof(::T));
  VELMOR_DOCUMENT_TABLES(VELMOR_CHECK)
#undef VELMOR_CHECK
  return r;
}

// A loop of three branches round junctions 1 (10,10), 2 (50,10) and 3
// (50,40), 2 pixels a unit in a 200 x 100 window: branch 1 a centrifugal
// pump and a pipe, branch 2 a pipe, a gate valve and a filter, branch 3 a
// pipe, a globe valve and a nozzle; water; 1.5 bar at junction 1.
void build_loop() {
  NEW_SYSTEM1();
  add_junction(1, 10, 10);
  add_junction(2, 50, 10);
  add_junction(3, 50, 40);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE});
  add_branch(2, 3, {KIND_PIPE, 6, 13});
  add_branch(3, 1, {KIND_PIPE, 8, 12});
  fill_with_water(3);
  for (int b = 1; b <= 3; ++b) {
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      ELEMENTS.IEL_DATA(1, j) = 1;  // built-in data
      if (ELEMENTS.ITYPE_EL(j) == KIND_PIPE) ELEMENTS.EL_DATA(2, j) = 50.0f;
    }
  }
  ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 1;
  ELEMENTS.IEL_DATA(1, IGET_JPOS(3, 3)) = 2;  // the nozzle: K per velocity head
  ELEMENTS.EL_DATA(6, IGET_JPOS(3, 3)) = 0.5f;
  PUMP_DATA.NPUMP = 2;
  PUMPDATA_TEXT.PUMPID(1) = "Main";
  PUMPDATA_TEXT.PUMPID(2) = "Spare";
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
  for (int p = 1; p <= 2; ++p)
    for (int j = 1; j <= 4; ++j) {
      PUMP_DATA.FLOW(j, p) = flow[j - 1];
      PUMP_DATA.HEAD(j, p) = head[j - 1] * static_cast<float>(p);
    }
  PUMP_DATA.DUTY_FLOW_STORE(1) = 60.0f;
  PUMP_DATA.PUMP_SPEED_STORE(1) = 1450.0f;
  PUMP_DATA.IPUMP_POS = 1;
  set_reference_pressure(1, 1.5f);
}

class ElementDialogCancel : public ElementDialogTest {
 protected:
  void SetUp() override {
    ElementDialogTest::SetUp();
    folder_ = test_folder();
    build_loop();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    DRAWING_TOOLS.IN_CALCULATE = 0;
    ICALCULATE();
    ASSERT_EQ(PFDAT.ICAL, 1) << "the loop did not solve";
    ASSERT_EQ(SAVE_NETWORK(), 0);
    gui_test::reset();  // the analysis' own windows
  }

  // The network as analysed, read back from its file (FROM_FILE) or
  // analysed again in this session; the flows and the junction pressures
  // are annotated.
  void open_network(bool from_file) {
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    if (from_file) {
      ASSERT_EQ(READ_NETWORK(), 0);
    } else {
      build_loop();
      FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
      ICALCULATE();
    }
    ASSERT_EQ(PFDAT.ICAL, 1);
    DRAWING_TOOLS.IELEM_DET = 1;
    DRAWING_TOOLS.IBRANCH_FLOW = 1;
    DRAWING_TOOLS.IJUNC_PRES = 1;
    DRAWING_TOOLS.NSAVES = 3;
  }

  // The rows of the pump results, "" for none.
  static std::vector<std::string> pump_rows() {
    std::vector<std::string> rows;
    gui_test::answer("Centrifugal pump results", [&](gui_test::Window& w) {
      rows = w.list_rows(1);
      w.close();
    });
    PRINT_PUMPS();
    return rows;
  }

  // Runs STEPS in the dialog opened on branch 1 and cancels it; returns what
  // differs afterwards from the opening state ("" when nothing does).
  std::string run(const std::vector<Step>& steps, bool from_file = true) {
    gui_test::reset();
    open_network(from_file);
    gui_test::reset();  // the analysis' own windows
    std::string problem;
    auto tables = std::make_unique<Tables>();
    in_network_window([&] {
      DRAW();
      const gui_test::Image drawn = gui_test::region_image(1);
      const std::vector<std::string> listed = pump_rows();
      // The network window's view goes into the views on opening.
      TRSAVE(VIEWS.ARRAY.plane(1));
      BRANCHES.ID_CURRENT = 1;
      ELEMENTS.ID_ELEM = 1;
      take(*tables);
      tables->BRANCHES.ID_CURRENT = 0;  // Cancel leaves no branch current
      gui_test::answer("Element details", [&](gui_test::Window& d) {
        for (const Step& s : steps) do_step(d, s);
        d.press("&Cancel");
      });
      char ch = ' ';
      ELEMENT_DATA1(ch, 0.0f, 0.0f, 1);
      if (OP_MODE.MODE_TEXT.trimmed() != "Modifications cancelled") problem = "not cancelled";
      OP_MODE = tables->OP_MODE;
      if (problem.empty()) problem = first_difference(*tables);
      if (problem.empty() && PFDAT.ICAL != 1) problem = "results invalid";
      if (problem.empty() && !(gui_test::region_image(1).pixels == drawn.pixels)) problem = "drawn otherwise";
      if (problem.empty() && pump_rows() != listed) problem = "listed otherwise";
      if (listed.empty()) problem = "no pump results to begin with";
    });
    if (!gui_test::problems().empty() && problem.empty()) problem = "window problem: " + gui_test::problems().front();
    if (gui_test::pending_answers() != 0 && problem.empty()) problem = "a dialog expected did not open";
    // Results marked valid are those a fresh analysis of the network gives.
    if (problem.empty()) problem = valid_results_not_fresh();
    return problem;
  }

  // The panel in the frame (it is built anew by many steps).
  static gui_test::Window panel() {
    auto p = gui_test::open_windows("");
    return p.back();
  }

  static void press_if(gui_test::Window& w, const char* button) {
    if (w.button_enabled(button)) w.press(button);
  }

  static void do_step(gui_test::Window& d, const Step& s) {
    gui_test::Window p = panel();
    const int kind = ELEMENT_GASH_INFO.IEL_TY_DUMMY;
    switch (s.act) {
      case PICK: d.click_picture(TOOLTIPS[s.a % 18]); break;
      case TYPE: {
        const int n = p.field_count();
        if (n == 0) break;
        const int f = 1 + s.a % n;
        if (p.field_typable(f)) p.set_field(f, std::to_string((s.b % 1000) / 10.0));
        break;
      }
      case TOGGLE: {
        const std::vector<std::string> t = p.toggles();
        if (t.empty()) break;
        const std::string& name = t[static_cast<std::size_t>(s.a) % t.size()];
        if (p.toggle_enabled(name)) p.click(name);
        break;
      }
      case CHOOSE_PUMP:
        if (kind == KIND_CENTRIFUGAL_PUMP && !p.list_rows(1).empty())
          p.choose(1, 1 + s.a % static_cast<int>(p.list_rows(1).size()));
        break;
      case ASSIST: assist(p, kind, s); break;
      case DEFINE:
        if (kind != KIND_CENTRIFUGAL_PUMP || !p.button_enabled("&Define")) break;
        gui_test::answer("Centrifugal Pump Creation/edit", [s](gui_test::Window& l) {
          switch (s.b % 4) {
            case 0: l.set_field(3 + s.a % 50, "12.5"); break;
            case 1: l.set_field(2, "Renamed"); break;
            case 2: press_if(l, "Ne&w"); break;
            default: press_if(l, "&Next"); break;
          }
          l.press((s.b / 4) % 2 == 0 ? "&Cancel" : "&Ok");
        });
        p.press("&Define");
        break;
      case KVEL: press_if(p, "&Kvel<>Kflo"); break;
      case START: press_if(d, "&Start"); break;
      case PREV_ELEMENT: press_if(d, "P&rev Element"); break;
      case NEXT_ELEMENT: press_if(d, "Ne&xt Element"); break;
      case END: press_if(d, "&End"); break;
      case PREV_BRANCH: press_if(d, "&Prev Branch"); break;
      case NEXT_BRANCH: press_if(d, "&Next Branch"); break;
      case ADD: press_if(d, "&Add Element"); break;
      case INSERT: press_if(d, "&Ins Element"); break;
      case DELETE: press_if(d, "&Del Element"); break;
      case EDIT_BRANCH:
        gui_test::answer("Branch details", [s](gui_test::Window& b) {
          if (s.b % 3 == 0) b.set_field(3, "80");
          b.press(s.b % 2 == 0 ? "&Ok" : "&Cancel");
        });
        d.press("&Edit Branch");
        break;
      case STRIP:
        gui_test::mouse(2, gui_test::Mouse::MOVE, 10 + s.a % 540, 50);
        gui_test::mouse(2, gui_test::Mouse::LEFT_DOWN, 10 + s.a % 540, 50);
        gui_test::mouse(2, gui_test::Mouse::LEFT_UP, 10 + s.a % 540, 50);
        break;
      default: break;
    }
  }

  // "&Assist" of the panel, its dialog closed with Ok or Cancel, after a
  // value typed or its flow and pressure dialog used.
  static void assist(gui_test::Window& p, int kind, const Step& s) {
    if (!p.button_enabled("&Assist")) return;
    const bool ok = s.b % 2 == 0;
    const bool sub = (s.b / 2) % 2 == 0;
    // What the nozzle's assistant and the valves' and filter's ask for.
    struct Assistant {
      std::string factors;       // the dialogs' titles end so
      const char* first;         // the calculation dialog's two fields
      const char* second;
      const char* calculation;   // the button that opens it
      const char* typed;         // the factor typed instead
    };
    const char* what = kind == 13 ? "Filter " : kind >= 16 ? "" : "Valve ";
    const Assistant a = kind == 12 ? Assistant{"Nozzle \"K factors\"", "30", "2", "&Assist", "7.5"}
                                   : Assistant{std::string(what) + "\"Kv factors\"", "10", "0.25", " &Q,P ", "20"};
    gui_test::answer("Conversion of " + a.factors, [ok, sub, a](gui_test::Window& k) {
      if (sub) {
        gui_test::answer("Calculation of " + a.factors, [a](gui_test::Window& q) {
          q.set_field(1, a.first);
          q.set_field(2, a.second);
          q.press("&Ok");
        });
        k.press(a.calculation);
      } else {
        k.set_field(1, a.typed);
      }
      k.press(ok ? "&Ok" : "&Cancel");
    });
    p.press("&Assist");
  }

  // Removes steps one at a time while the sequence still fails.
  std::vector<Step> shortest(std::vector<Step> steps, bool from_file) {
    for (std::size_t i = 0; i < steps.size();) {
      std::vector<Step> fewer = steps;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
      if (!run(fewer, from_file).empty())
        steps = fewer;
      else
        ++i;
    }
    return steps;
  }

  std::string folder_;
};

}  // namespace

// The sessions in which Cancel was seen to lose the valid results: every
// kind picked in turn, then the filter's assistant (its data made the
// user's first) or the pump library cancelled. Shortest failing sequences
// the random sessions find are kept here too.
TEST_F(ElementDialogCancel, KnownSequencesGiveBackTheOpeningState) {
  std::vector<Step> every_kind;
  for (int k = 0; k < 18; ++k) every_kind.push_back({PICK, k, 0});
  auto after_every_kind = [&](std::vector<Step> more) {
    std::vector<Step> v = every_kind;
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const std::vector<std::vector<Step>> cases = {
      after_every_kind({{PICK, 12, 0}, {TOGGLE, 1, 0}, {ASSIST, 0, 3}}),  // Filter > User > Assist > Cancel
      after_every_kind({{PICK, 12, 0}, {TOGGLE, 1, 0}, {ASSIST, 0, 1}}),  // the same through " Q,P "
      after_every_kind({{PICK, 0, 0}, {DEFINE, 0, 0}}),                   // Pump > Define > Cancel
      after_every_kind({{PICK, 0, 0}, {DEFINE, 0, 2}, {NEXT_BRANCH, 0, 0}}),  // a new pump, Cancel
  };
  for (const auto& steps : cases)
    for (bool from_file : {true, false}) EXPECT_EQ(run(steps, from_file), "") << describe(steps);
}

// Random sessions (fixed seeds): Cancel gives back the opening state. A
// failing session is cut down to its shortest failing part, which is printed
// to be kept above.
// Forty sessions in four tests of ten seeds each, so that none runs long.
class ElementDialogCancelRandom : public ElementDialogCancel, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(SeedBlocks, ElementDialogCancelRandom, ::testing::Values(1, 11, 21, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Seeds" + std::to_string(info.param) + "To" + std::to_string(info.param + 9);
                         });

TEST_P(ElementDialogCancelRandom, SessionsGiveBackTheOpeningState) {
  constexpr int LENGTH = 60;
  for (int seed = GetParam(); seed <= GetParam() + 9; ++seed) {
    const bool from_file = seed % 2 == 0;  // results read, or calculated in this session
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::vector<Step> steps;
    for (int i = 0; i < LENGTH; ++i) {
      const Act act = static_cast<Act>(rng() % ACTS);
      const int a = static_cast<int>(rng() % 1000), b = static_cast<int>(rng() % 1000);
      steps.push_back({act, a, b});
    }
    const std::string problem = run(steps, from_file);
    if (problem.empty()) continue;
    const std::vector<Step> cut = shortest(steps, from_file);
    ADD_FAILURE() << "seed " << seed << ": " << problem << "; shortest: " << describe(cut) << " ("
                  << run(cut, from_file) << ")";
    break;
  }
}
