// Result access, error counters and the analysis log.
#include <gtest/gtest.h>

#include "model/model.h"
#include "platform/files.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// Two compact nodes: junction 7 at 1.5 bar, junction 3 at -0.25 bar.
void two_node_results() {
  PFDAT.NNODE = 2;
  PFDA4.NODMAP(1) = 7;
  PFDA7.PNODE(1) = 1.5f;
  PFDA4.NODMAP(2) = 3;
  PFDA7.PNODE(2) = -0.25f;
}

}  // namespace

TEST(ResultAccess, FindPressureNeedsValidResults) {
  two_node_results();
  PFDAT.ICAL = 0;
  float p = 42.0f;
  int st = -5;
  FIND_PRESSURE(7, p, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(p, 42.0f);

  PFDAT.ICAL = 1;

  RESULTS_TAKEN();
  FIND_PRESSURE(3, p, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(p, -0.25f);
  // A junction no analysed branch touches.
  p = 9.0f;
  FIND_PRESSURE(99, p, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(p, 9.0f);
}

TEST(ResultAccess, SetPressureOnlyWhileValid) {
  two_node_results();
  PFDAT.ICAL = 0;
  SET_PRESSURE(7, 5.0f);
  EXPECT_EQ(PFDA7.PNODE(1), 1.5f);
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  SET_PRESSURE(7, 5.0f);
  SET_PRESSURE(99, 8.0f);
  EXPECT_EQ(PFDA7.PNODE(1), 5.0f);
  EXPECT_EQ(PFDA7.PNODE(2), -0.25f);
  SET_CALC_INVALID();
  EXPECT_EQ(PFDAT.ICAL, 0);
}

TEST(ResultAccess, ErrorAndWarningCounters) {
  CLEAR_ERROR_AND_WARNING();
  ADD_CALC_WARNING();
  ADD_CALC_WARNING();
  ADD_CALC_ERROR();
  int e = -1, w = -1;
  GET_ERROR_AND_WARNING(e, w);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(w, 2);
  CLEAR_ERROR_AND_WARNING();
  GET_ERROR_AND_WARNING(e, w);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(w, 0);
}

TEST(AnalysisLog, NamedAfterTheNetwork) {
  FILE_TO_OPEN.STORE_FILE = "C:\\nets\\plant.vlm";
  SET_LOG_FILE_NAME();
  EXPECT_EQ(FILE_LOG.LOG_FILE.trim(), "C:\\nets\\plant.log");
  FILE_TO_OPEN.STORE_FILE = "";
  SET_LOG_FILE_NAME();
  EXPECT_EQ(FILE_LOG.LOG_FILE.trim(), "Unnamed.log");
}

TEST(AnalysisLog, LinesOnlyWhileOpen) {
  std::string dir = test_folder();
  FILE_TO_OPEN.STORE_FILE = dir + "/plant.vlm";
  LOG_LINE("before");  // no analysis: nowhere
  ASSERT_EQ(OPEN_ANALYSIS_LOG(), 0);
  EXPECT_TRUE(ANALYSIS_LOG_OPEN());
  LOG_FMT("(2I4,1X,A)", {3, 2, "zero loss"});
  CLOSE_ANALYSIS_LOG();
  LOG_LINE("after");
  EXPECT_FALSE(ANALYSIS_LOG_OPEN());
  // First line list-directed (a leading blank), then the record as laid out.
  EXPECT_EQ(read_whole_file(dir + "/plant.log"), " " + dir + "/plant.vlm\n   3   2 zero loss\n");
  // A second analysis starts the log afresh.
  ASSERT_EQ(OPEN_ANALYSIS_LOG(), 0);
  CLOSE_ANALYSIS_LOG();
  EXPECT_EQ(read_whole_file(dir + "/plant.log"), " " + dir + "/plant.vlm\n");
}
