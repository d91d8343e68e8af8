// An analysis log opened in the test's own folder, read back line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "solver/solver.h"
#include "test_support.h"

class LogCapture {
 public:
  LogCapture() {
    dir_ = test_folder();
    FILE_TO_OPEN.STORE_FILE = dir_ + "/net.vlm";
    OPEN_ANALYSIS_LOG();
  }
  ~LogCapture() { CLOSE_ANALYSIS_LOG(); }
  // The log of a new analysis, from its beginning.
  void restart() { OPEN_ANALYSIS_LOG(); }
  // The lines after the first (the network's path); closes the log.
  std::vector<std::string> lines() {
    CLOSE_ANALYSIS_LOG();
    std::istringstream in(read_whole_file(dir_ + "/net.log"));
    std::vector<std::string> out;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      if (!first) out.push_back(line);
      first = false;
    }
    return out;
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};
