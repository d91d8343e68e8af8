// What the fuzz targets share: the window layer without a screen, a scratch
// folder for the file under test, and what is done with a network once read.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

// No window is built: the message of each refused file would cost more than
// reading the file.
inline void fuzz_setup() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  gui_test::set_windowless(true);
}

inline std::string fuzz_file(const char* name) {
  static const std::string dir = [] {
    const char* t = std::getenv("TMPDIR");
    std::string d = std::string(t && *t ? t : "/tmp") + "/velmor-fuzz-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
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

// The lookups over every branch and the joint fractions, as the program runs
// them on a network it has read.
inline void fuzz_use_network() {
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
