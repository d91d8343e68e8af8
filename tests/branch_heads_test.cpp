// Collecting each branch's head changes onto one element.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"

namespace {

class BranchHeads : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_junction(3, 20.0f, 0.0f);
  }
  static float& head(int b, int k) { return ELEMENTS.EL_DATA(1, IGET_JPOS(b, k)); }
};

}  // namespace

TEST_F(BranchHeads, EachBranchEndsWithItsWholeHeadOnItsFirstElement) {
  add_branch(1, 2, {});  // no elements: left alone
  add_branch(2, 3, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE, 15});
  head(2, 1) = 12.0f;
  head(2, 2) = -3.0f;
  head(2, 3) = 5.0f;
  float sum = 0.0f;
  SUM_BRANCH_HEADS(2, sum);
  EXPECT_FLOAT_EQ(sum, 14.0f);  // 12 - 3 + 5
  EXPECT_FALSE(WAS_CHANGED());  // summing for a label changes nothing
  EXPECT_EQ(COLLECT_HEADS(), 2);
  EXPECT_FLOAT_EQ(head(2, 1), 14.0f);
  EXPECT_EQ(head(2, 2), 0.0f);
  EXPECT_EQ(head(2, 3), 0.0f);
  EXPECT_EQ(BRANCHES.NELEM(1), 0);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(BranchHeads, NozzlesAndOrificesKeepTheirOwnValue) {
  add_branch(1, 2, {KIND_PIPE, 12});
  head(1, 1) = 1.5f;
  head(1, 2) = 2.0f;  // a nozzle's value is not a head change
  // A leading orifice: the sum goes onto the first element that has a head.
  add_branch(2, 3, {14, KIND_PIPE, KIND_PIPE});
  head(2, 1) = 7.0f;
  head(2, 2) = 1.0f;
  head(2, 3) = 2.0f;
  COLLECT_HEADS();
  EXPECT_FLOAT_EQ(head(1, 1), 1.5f);
  EXPECT_FLOAT_EQ(head(1, 2), 2.0f);
  EXPECT_FLOAT_EQ(head(2, 1), 7.0f);
  EXPECT_FLOAT_EQ(head(2, 2), 3.0f);
  EXPECT_EQ(head(2, 3), 0.0f);
}

TEST_F(BranchHeads, ALeadingControlValvePassesTheSumOn) {
  // Its panel sets a control valve's head to 0: the next element takes it.
  add_branch(1, 2, {KIND_CONTROL_VALVE, KIND_PIPE});
  head(1, 1) = 2.0f;
  head(1, 2) = 3.0f;
  // A control valve alone keeps it: there is nowhere else.
  add_branch(2, 3, {KIND_CONTROL_VALVE});
  head(2, 1) = 2.0f;
  COLLECT_HEADS();
  EXPECT_EQ(head(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(head(1, 2), 5.0f);
  EXPECT_FLOAT_EQ(head(2, 1), 2.0f);
}
