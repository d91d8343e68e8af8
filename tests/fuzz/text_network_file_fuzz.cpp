// Fuzz target of the text network file reader.
#include <cstdint>

#include "fuzz_support.h"
#include "editor/editor.h"
#include "model/model.h"

// What the program does with a network once it is read: the lookups over
// every branch and the joint fractions.
static void use_network() {
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    float xa = 0, ya = 0, xb = 0, yb = 0, ds = 0, de = 0;
    int cs = 0, ce = 0;
    FIND_BRANCH_COORDS(b, xa, ya, xb, yb);
    CHECK_FOR_DIA_CHANGE(b, ds, cs, de, ce);
    CHECK_PROPORTION(b);
    CONVERT_TO_ISO(b);
  }
  for (int j = 1; j <= LAST_ELEMENT_SLOT(); ++j) {
    int m = 0, ib = 0, ie = 0, sys = 0;
    FIND_MATCHING_LINK(j, m, ib, ie, sys);
  }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_setup();
  NEW_SYSTEM1();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz_file("net.vmt");
  write_bytes(path, data, size);
  FILE_TO_OPEN.STORE_FILE = path;
  READ_FILE_ASCII();
  use_network();
  // Whatever was read must also write out and read back.
  FILE_TO_OPEN.STORE_FILE = fuzz_file("again.vmt");
  SAVE_FILE_ASCII();
  READ_FILE_ASCII();
  fuzz_forget_problems();
  return 0;
}
