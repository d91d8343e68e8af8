// The hooks of the lower folders: REGISTER_HOOKS sets every one, a forwarder
// whose hook was never set stops the program naming the hook, and what moved
// below the hooks works without them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

// A hook table holds function pointers only; the entries left null.
template <typename Block>
int unset_hooks(const Block& block) {
  using Hook = void (*)();
  static_assert(sizeof(Block) % sizeof(Hook) == 0, "a hook table holds function pointers only");
  Hook hooks[sizeof(Block) / sizeof(Hook)];
  std::memcpy(hooks, &block, sizeof block);
  int n = 0;
  for (Hook h : hooks) n += h == nullptr ? 1 : 0;
  return n;
}

void clear_hooks() {
  GRAPHICS_HOOKS = GRAPHICS_HOOKS_BLOCK{};
  MODEL_HOOKS = MODEL_HOOKS_BLOCK{};
  SOLVER_HOOKS = SOLVER_HOOKS_BLOCK{};
  DIALOGS_HOOKS = DIALOGS_HOOKS_BLOCK{};
}

// Puts the hooks back as the test program set them, whatever a test did.
class Hooks : public ::testing::Test {
 protected:
  void TearDown() override { REGISTER_HOOKS(); }
};

using HooksDeathTest = Hooks;

}  // namespace

TEST_F(Hooks, RegisterHooksLeavesNoneUnset) {
  clear_hooks();
  EXPECT_EQ(unset_hooks(GRAPHICS_HOOKS), 4);  // the check sees null hooks
  REGISTER_HOOKS();
  EXPECT_EQ(unset_hooks(GRAPHICS_HOOKS), 0);
  EXPECT_EQ(unset_hooks(MODEL_HOOKS), 0);
  EXPECT_EQ(unset_hooks(SOLVER_HOOKS), 0);
  EXPECT_EQ(unset_hooks(DIALOGS_HOOKS), 0);
}

TEST_F(HooksDeathTest, ForwarderWithoutItsHookStopsNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  float f = 0.0f;
  int i = 0;
  Text<256> file;
  struct Case {
    const char* hook;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"WINDOW_CALLBACK1", [] { WINDOW_CALLBACK1(); }},
      {"WINDOW_CALLBACK2", [] { WINDOW_CALLBACK2(); }},
      {"WINDOW_CALLBACK3", [] { WINDOW_CALLBACK3(); }},
      {"WINDOW_CALLBACK4", [] { WINDOW_CALLBACK4(); }},
      {"DRAW", [] { DRAW(); }},
      {"CLEAR_MODES", [] { CLEAR_MODES(); }},
      {"IWHICH_PROP", [] { IWHICH_PROP(); }},
      {"BRANCH_DATA1", [] { BRANCH_DATA1(' ', 0.0f, 0.0f, 1); }},
      {"BATCH_PROCESS", [&] { BATCH_PROCESS(13, file, i); }},
      {"PRINT_ALL_BRANCHES", [] { PRINT_ALL_BRANCHES(); }},
      {"IFIND_BRANCH", [&] { IFIND_BRANCH(0.0f, 0.0f, f); }},
      {"FIND_FITTING_JOINT_ISO", [&] { FIND_FITTING_JOINT_ISO(f, f, i, i, i, f, f, f, f, f, f, f, f, f); }},
      {"DRAW_BRANCH", [] { DRAW_BRANCH(1, 0, 0, 0); }},
      {"PUMP_DETAILS", [] { PUMP_DETAILS(); }},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          clear_hooks();
          c.call();
        },
        std::string("the hook ") + c.hook + " is not set")
        << c.hook;
  }
  // A whole analysis without the hooks gets as far as its redraw.
  EXPECT_DEATH(
      {
        NEW_SYSTEM1();
        build_pump_loop();
        clear_hooks();
        ICALCULATE();
      },
      "the hook DRAW is not set");
}

TEST_F(Hooks, LinkedValveFollowsWithoutAnyHook) {
  // The partner of a ganged valve is the model's own business.
  NEW_SYSTEM1();
  clear_hooks();
  add_junction(1, 0, 0);
  add_junction(2, 10, 0);
  add_branch(1, 2, {KIND_BALL_VALVE});
  add_branch(2, 1, {KIND_BALL_VALVE});
  LINKS.NLINK_DEF = 1;
  LINKS.LINK_REF(1) = 4;
  LINKS.LINK_INVERT(1) = 1;
  const int v1 = IGET_JPOS(1, 1), v2 = IGET_JPOS(2, 1);
  ELEMENTS.IEL_DATA(4, v1) = 4;
  ELEMENTS.IEL_DATA(4, v2) = 4;
  ELEMENTS.EL_DATA(9, v1) = 0.25f;
  EXPECT_EQ(LINK_PARTNER_SLOT(v1), v2);
  EXPECT_EQ(LINK_PARTNER_SLOT(v2), v1);
  UPDATE_LINK_SINGLE(v1);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, v2), 0.75f);
}
