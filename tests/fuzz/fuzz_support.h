// What the fuzz targets share: the window layer without a screen, a scratch
// folder for the file under test, and what is done with a network once read.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

// The hooks of the lower folders set as the program sets them at start-up:
// the readers and the analysis reach the editor through them, and a hook left
// unset stops the program. No window is built: the message of each refused
// file would cost more than reading the file. Saves in the scratch folder do
// every step but wait for the disk: the syncs cost more than all the rest of
// a save.
inline void fuzz_setup() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  REGISTER_HOOKS();
  gui_test::set_windowless(true);
  SET_FILE_SYNC_FOR_TESTS(false);
}

// The scratch folder of this run, in memory where there is a memory file
// system (each input writes a file or more), removed at the end of the run.
inline std::string fuzz_file(const char* name) {
  // Never destroyed: the removal at exit still needs the name.
  static const std::string* dir = [] {
    const char* t = std::getenv("TMPDIR");
    struct stat st;
    std::string base = t && *t ? t : stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    auto* d = new std::string(base + "/velmor-fuzz-" + std::to_string(getpid()));
    mkdir(d->c_str(), 0700);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(fuzz_file(""), ec);
    });
    return d;
  }();
  return *dir + "/" + name;
}

// A new file each time: cutting the last input's file down would first wait
// for the disk to take its blocks.
inline void write_bytes(const std::string& path, const uint8_t* data, size_t size) {
  unlink(path.c_str());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return;
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

// The input of the binary reader's targets as the network file PATH. The
// first byte chooses how the rest becomes the file: as it stands, or as a
// stream of words framed into 128-word records (so that the fuzzer reaches
// past the framing). False for an empty input.
inline bool write_network_input(const std::string& path, const uint8_t* data, size_t size) {
  if (size < 1) return false;
  if (data[0] & 1) {
    std::vector<int32_t> words((size - 1 + 3) / 4 + 127, 0);
    std::memcpy(words.data(), data + 1, size - 1);
    words.resize(words.size() / 128 * 128);
    unlink(path.c_str());
    FILE_OPEN_RECORDS(61, path, FileStatus::REPLACE, FileAccess::WRITE);
    for (size_t k = 0; k < words.size(); k += 128) WRITE_RECORD(61, words.data() + k, 128);
    FILE_CLOSE(61);
  } else {
    write_bytes(path, data + 1, size - 1);
  }
  return true;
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
