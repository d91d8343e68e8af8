// Fuzz target of the whole analysis: each network the binary reader accepts
// (the input as for network_file_fuzz, first byte 0 = the file's bytes) goes
// through the analysis without a user, as velmor-analyse runs it: every box
// closes as it opens, so the iteration stops at its first limit box. Results
// marked valid must be finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "model/model.h"
#include "solver/solver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_setup();
  NEW_SYSTEM1();
  return 0;
}

namespace {

void check_valid_results() {
  if (PFDAT.ICAL != 1) return;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    if (std::isfinite(PFDA7.Q0(ii))) continue;
    std::fprintf(stderr, "valid result with flow %g in branch %d\n", PFDA7.Q0(ii), PFDA4.IREQUIRED_BRANCH(ii));
    std::abort();
  }
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    if (std::isfinite(PFDA7.PNODE(k))) continue;
    std::fprintf(stderr, "valid result with pressure %g at junction %d\n", PFDA7.PNODE(k), PFDA4.NODMAP(k));
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz_file("net.vlm");
  if (!write_network_input(path, data, size)) return 0;
  NODRAW.I_NO_DRAW = 1;
  FILE_TO_OPEN.STORE_FILE = path;
  if (READ_NETWORK() != 0) return 0;
  // A file may ask for the interactive mode or a guard left set; the run is
  // the one Calculate starts.
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  DRAWING_TOOLS.IN_CALCULATE = 0;
  ICALCULATE();
  check_valid_results();
  return 0;
}
