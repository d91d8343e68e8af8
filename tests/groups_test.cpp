// Groups: the New Group dialog fills the first free slot; the other group
// items do nothing.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_test.h"

namespace {

// These tests run the group commands against scripted answers to the "New Group" dialog, then read
// the outcome from the global GROUPS, GROUP_TEXT and DRAWING_TOOLS blocks. An answer has to be
// queued before the command that opens the dialog. Because the blocks outlive a test, SetUp clears
// them first, and TearDown also fails a test that leaves an answer unused or a window problem
// reported.
class Groups : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    GROUPS = GROUPS_BLOCK();
    GROUP_TEXT = GROUP_TEXT_BLOCK();
    DRAWING_TOOLS.IGREY_GROUP_ADD = DRAWING_TOOLS.IGREY_GROUP_REM = DRAWING_TOOLS.IGREY_GROUP_DELETE = 0;
  }
  void TearDown() override {
    EXPECT_EQ(gui_test::pending_answers(), 0);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
    GROUPS = GROUPS_BLOCK();
    GROUP_TEXT = GROUP_TEXT_BLOCK();
  }
  // Answers "New Group": checks the slot and the name offered, types NAME
  // and presses BUTTON.
  static void answer(const std::string& slot, const std::string& offered, const std::string& name, const char* button) {
    // The script runs only when the dialog opens, after this function has returned, so it captures
    // copies; references to the strings would dangle.
    gui_test::answer("New Group", [=](gui_test::Window& w) {
      EXPECT_EQ(w.field(1), slot);
      EXPECT_EQ(w.field(2), offered);
      w.set_field(2, name);
      w.press(button);
    });
  }
};

}  // namespace

TEST_F(Groups, NewFillsTheFirstFreeSlotAndKeepsACancelledName) {
  answer("1", "", "Pumps", "Ok");
  EXPECT_EQ(IGROUP_NEW(), 2);
  EXPECT_EQ(GROUPS.ID_GROUP(1), 1);
  EXPECT_EQ(GROUPS.NGROUP, 1);
  EXPECT_EQ(GROUPS.IGROUP_CURRENT, 1);
  EXPECT_EQ(GROUP_TEXT.GROUP_NAMES(1).trim(), "Pumps");
  EXPECT_EQ(DRAWING_TOOLS.IGREY_GROUP_ADD, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_GROUP_REM, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_GROUP_DELETE, 1);

  answer("2", "", "Valves", "Cancel");
  // The result is 2 after Cancel as well as after Ok, so only the slot's ID tells whether a group
  // was made.
  EXPECT_EQ(IGROUP_NEW(), 2);
  EXPECT_EQ(GROUPS.ID_GROUP(2), 0);
  EXPECT_EQ(GROUPS.IGROUP_CURRENT, 1);
  EXPECT_TRUE(GROUP_TEXT.GROUP_NAMES(2).blank());

  answer("2", "Valves", "", "Ok");  // a blank name is taken
  IGROUP_NEW();
  EXPECT_EQ(GROUPS.ID_GROUP(2), 2);
  EXPECT_EQ(GROUPS.IGROUP_CURRENT, 2);
  EXPECT_TRUE(GROUP_TEXT.GROUP_NAMES(2).blank());

  // A freed slot below the others is taken first.
  GROUPS.ID_GROUP(1) = 0;
  // Zeroing the ID alone frees slot 1; its stored name and NGROUP are left as they were, and the
  // name offered is still blank.
  answer("1", "", "Again", "Ok");
  IGROUP_NEW();
  EXPECT_EQ(GROUPS.IGROUP_CURRENT, 1);
}

TEST_F(Groups, AllSlotsTakenOpensNothingAndSlotsOutliveANewNetwork) {
  for (int i = 1; i <= MAX_GROUPS; ++i) GROUPS.ID_GROUP(i) = i;
  // The count disagrees with the full slots on purpose: a free slot must be sought in ID_GROUP,
  // not worked out from NGROUP.
  GROUPS.NGROUP = 1;
  EXPECT_EQ(IGROUP_NEW(), 2);
  EXPECT_TRUE(gui_test::opened_captions().empty());
  NEW_SYSTEM1();
  EXPECT_EQ(GROUPS.NGROUP, 0);
  EXPECT_EQ(GROUPS.ID_GROUP(MAX_GROUPS), MAX_GROUPS);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_GROUP_ADD, 0);
}

TEST_F(Groups, OtherItemsDoNothing) {
  GROUPS.ID_GROUP(3) = 3;
  GROUPS.NGROUP = 1;
  GROUPS.IGROUP_CURRENT = 3;
  const GROUPS_BLOCK before = GROUPS;
  EXPECT_EQ(IGROUP(), 2);
  EXPECT_EQ(GROUPS.NGROUP, before.NGROUP);
  EXPECT_EQ(GROUPS.IGROUP_CURRENT, before.IGROUP_CURRENT);
  EXPECT_EQ(GROUPS.ID_GROUP(3), 3);
  EXPECT_TRUE(gui_test::opened_captions().empty());
}
