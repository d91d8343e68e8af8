// Tests run once on each arithmetic path (KernelPath): an instance whose path
// this machine cannot run is skipped with the path's name, not passed.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "solver/solver.h"

// A failing instance names its path.
inline void PrintTo(KernelPath path, std::ostream* os) { *os << KERNEL_PATH_NAME(path); }

// Fixture for suites whose parameter is the path to test. It only decides whether an instance may
// run and restores the global setting afterwards. It doesn't select the path: a test body has to
// put GetParam() into KERNEL_PATH.IFORCE itself, or pass it to a helper that does, otherwise every
// instance runs on whatever path is already set.
class OnKernelPath : public ::testing::TestWithParam<KernelPath> {
 protected:
  // The check sits here because a skip raised in SetUp keeps GoogleTest from entering the test
  // body, so a path the machine can't run is never forced. GTEST_SKIP returns from this function
  // only; a derived SetUp that calls it would carry on unless it tests IsSkipped().
  void SetUp() override {
    if (!KERNEL_PATH_RUNS(GetParam()))
      GTEST_SKIP() << "the " << KERNEL_PATH_NAME(GetParam()) << " kernel path does not run on this machine";
  }
  // IFORCE is global and would carry over into the next test of the process. GoogleTest calls
  // TearDown after a failed assertion or a skip as well, so the setting returns to WIDEST however
  // the test ended.
  void TearDown() override { KERNEL_PATH.IFORCE = KernelPath::WIDEST; }
};

// Every path, each instance named after it.
#define INSTANTIATE_ON_EVERY_KERNEL_PATH(Suite)                                                                  \
  INSTANTIATE_TEST_SUITE_P(EveryPath, Suite,                                                                      \
                           ::testing::Values(KernelPath::WIDEST, KernelPath::NARROW, KernelPath::ROW_BY_ROW,      \
                                             KernelPath::FOUR_ROWS, KernelPath::EIGHT_ROWS),                      \
                           [](const ::testing::TestParamInfo<KernelPath>& info) {                                 \
                             switch (info.param) {                                                                \
                               case KernelPath::WIDEST:                                                           \
                                 return std::string("Widest");                                                    \
                               case KernelPath::NARROW:                                                           \
                                 return std::string("NarrowTwoRows");                                             \
                               case KernelPath::ROW_BY_ROW:                                                       \
                                 return std::string("RowByRow");                                                  \
                               case KernelPath::FOUR_ROWS:                                                        \
                                 return std::string("FourRowsAvx2");                                              \
                               case KernelPath::EIGHT_ROWS:                                                       \
                                 return std::string("EightRowsAvx512");                                           \
                             }                                                                                    \
                             return std::string("Unknown");                                                       \
                           })
