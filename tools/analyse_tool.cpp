// velmor-analyse IN.vlm OUT.vlm: reads a network file, runs the whole
// analysis without a user (offscreen windows; every box closes as soon as it
// opens, so the flow iteration accepts its flows at the iteration limit),
// writes the analysis log beside IN and saves the network with its results
// to OUT. Both are used exactly as named, so each must end in ".vlm" (in any
// letter case) and not in a blank; a name longer than a stored name holds is
// refused rather than cut. Prints the caption of every window the analysis
// (and a failed save) opened, one a line; a box with a default button closes
// unreported.
// Exit status: 0 results valid, 1 not valid, 2 a file could not be read or
// written, 3 valid but the iteration stopped before it converged.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmor-analyse IN.vlm OUT.vlm\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  IGNORE_FILE_SIZE_SIGNAL();
  const std::string in = argv[1], out = argv[2];
  const std::size_t most = FILE_TO_OPEN.STORE_FILE.len();
  for (const std::string& name : {in, out}) {
    if (name.size() <= most) continue;
    std::fprintf(stderr, "velmor-analyse: File name error: %s is longer than %zu characters\n", name.c_str(), most);
    return 2;
  }
  // A stored name cannot hold trailing blanks: "out.vlm " would be out.vlm.
  for (const std::string& name : {in, out}) {
    if (name.empty() || name.back() != ' ') continue;
    std::fprintf(stderr, "velmor-analyse: File name error: \"%s\" ends in a blank\n", name.c_str());
    return 2;
  }
  // Both files exactly as named: the extension rule must not turn OUT into
  // another file (in.txt into in.vlm, IN itself).
  for (const std::string& name : {in, out}) {
    Text<256> stored = name;
    if (HAS_EXTENSION(stored, "vlm") && name.size() > 4 && !NAMES_A_DOT_FOLDER(name)) continue;
    std::fprintf(stderr, "velmor-analyse: File name error: %s does not end in .vlm\n", name.c_str());
    return 2;
  }
  if (!FILE_EXISTS(in)) {
    std::fprintf(stderr, "velmor-analyse: cannot read %s\n", in.c_str());
    return 2;
  }
  REGISTER_HOOKS();
  gui_test::reset();
  // Every box closes unanswered; one with a default button is no problem.
  gui_test::close_boxes_quietly(true);
  // For tests: VELMOR_KEEP_NOTHING=1 analyses with nothing kept between
  // passes, which must give the same bits.
  if (const char* k = std::getenv("VELMOR_KEEP_NOTHING"); k != nullptr && std::string(k) == "1") SET_KEEPING(false);
  NEW_SYSTEM1();
  NODRAW.I_NO_DRAW = 1;
  FILE_TO_OPEN.STORE_FILE = in;
  if (READ_NETWORK() != 0) {
    std::fprintf(stderr, "velmor-analyse: cannot read %s\n", in.c_str());
    return 2;
  }
  ICALCULATE();
  std::size_t shown = 0;
  // The captions of the windows opened so far and not yet listed.
  auto list_windows = [&shown] {
    const std::vector<std::string> captions = gui_test::opened_captions();
    for (; shown < captions.size(); ++shown) std::printf("window: %s\n", captions[shown].c_str());
    std::fflush(stdout);
  };
  list_windows();
  const bool valid = PFDAT.ICAL == 1;
  const bool converged = LAST_FLOW_CONVERGED();
  FILE_TO_OPEN.STORE_FILE = out;
  if (SAVE_NETWORK() != 0) {
    list_windows();  // the save's own box ("File save error")
    std::fprintf(stderr, "velmor-analyse: cannot write %s\n", out.c_str());
    return 2;
  }
  std::fflush(stdout);
  if (!valid) return 1;
  return converged ? 0 : 3;
}
