// Fuzz target of the text network file reader.
#include <cstdint>

#include "fuzz_support.h"
#include "model/model.h"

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
  fuzz_use_network();
  // Whatever was read must also write out and read back.
  FILE_TO_OPEN.STORE_FILE = fuzz_file("again.vmt");
  SAVE_FILE_ASCII();
  READ_FILE_ASCII();
  fuzz_forget_problems();
  return 0;
}
