// Fuzz target of the whole analysis: each network the binary reader accepts
// (the input as for network_file_fuzz, first byte 0 = the file's bytes) goes
// through the analysis without a user, as velmor-analyse runs it: every box
// closes as it opens, so the iteration stops at its first limit box. Results
// marked valid must be finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "model/model.h"
#include "platform/files.h"
#include "solver/solver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_setup();
  REGISTER_HOOKS();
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
  if (size < 1) return 0;
  std::string path = fuzz_file("net.vlm");
  if (data[0] & 1) {
    std::vector<int32_t> words((size - 1 + 3) / 4 + 127, 0);
    std::memcpy(words.data(), data + 1, size - 1);
    words.resize(words.size() / 128 * 128);
    FILE_OPEN_RECORDS(61, path, FileStatus::REPLACE, FileAccess::WRITE);
    for (size_t k = 0; k < words.size(); k += 128) WRITE_RECORD(61, words.data() + k, 128);
    FILE_CLOSE(61);
  } else {
    write_bytes(path, data + 1, size - 1);
  }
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
