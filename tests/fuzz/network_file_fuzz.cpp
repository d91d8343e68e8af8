// Fuzz target of the binary network file reader. The first byte chooses how
// the rest becomes a file: as it stands, or as a stream of words framed into
// 128-word records (so that the fuzzer reaches past the framing).
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "model/model.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_setup();
  NEW_SYSTEM1();
  return 0;
}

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
