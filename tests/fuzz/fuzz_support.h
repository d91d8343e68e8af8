// What the fuzz targets share: the window layer without a screen, and a
// scratch folder for the file under test.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/gui_test.h"

inline void fuzz_setup() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

inline std::string fuzz_file(const char* name) {
  static const std::string dir = [] {
    const char* t = std::getenv("TMPDIR");
    std::string d = std::string(t && *t ? t : "/tmp") + "/velmor-fuzz-" + std::to_string(getpid());
    std::system(("mkdir -p '" + d + "'").c_str());
    return d;
  }();
  return dir + "/" + name;
}

inline void write_bytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Messages of refused files pile up as noted problems; forget them now and then.
inline void fuzz_forget_problems() {
  static int runs = 0;
  if (++runs % 256 == 0) gui_test::reset();
}
