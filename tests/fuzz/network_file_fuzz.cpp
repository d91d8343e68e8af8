// Fuzz target of the binary network file reader (the input as
// write_network_input makes it a file).
#include <cstdint>

#include "fuzz_support.h"
#include "model/model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_setup();
  NEW_SYSTEM1();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz_file("net.vlm");
  if (!write_network_input(path, data, size)) return 0;
  FILE_TO_OPEN.STORE_FILE = path;
  if (READ_NETWORK() == 0) {
    fuzz_use_network();
    // What was read must save and read back.
    SAVE_NETWORK();
    READ_NETWORK();
  }
  fuzz_forget_problems();
  return 0;
}
