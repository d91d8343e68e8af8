// Branch > Reverse: the definition direction (ends, fittings, tees, inner
// joints) on a left click, the element order on a right click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

// Branch 1 = J1 (10,10) -> J2 (50,10): pipe, gate valve, pipe, pipe with
// joints P1, P2, P3 between them, fittings 12900, a tee at the start; its
// valve linked to the valve of branch 2 = J3 (10,30) -> J4 (50,30).
class ReverseBranch : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 50, 10);
    add_junction(3, 10, 30);
    add_junction(4, 50, 30);
    JUNCTIONS.JUNC_REF = 5;
    add_branch(1, 2, {KIND_PIPE, 6, KIND_PIPE, KIND_PIPE});
    add_branch(3, 4, {6});
    BRANCHES.IENLARGE(1) = 12900;
    BRANCHES.ITEE_START(1) = 1;
    const float p[] = {0.1f, 0.3f, 0.6f, 1.0f};
    for (int k = 1; k <= 4; ++k) {
      ELEMENTS.EL_PROPORTION(k) = p[k - 1];
      for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, k) = 10.0f * k + c;  // P1 = (11, 12, 13), ...
    }
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 5;
    LINKS.XY_LINK(1, 1) = 30.0f;
    LINKS.XY_LINK(2, 1) = 20.0f;
    ELEMENTS.IEL_DATA(4, 2) = 5;
    ELEMENTS.IEL_DATA(4, 5) = 5;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IBRAN_REV, BRANCH_REV_MODE);
    NO_CHANGES();
    recorder.lines.clear();
    recorder.polygons.clear();
  }
  static std::vector<float> joint(int slot) {
    return {ELEMENTS.XYZ_ELEM(1, slot), ELEMENTS.XYZ_ELEM(2, slot), ELEMENTS.XYZ_ELEM(3, slot)};
  }
  bool drawn_in(const std::vector<DrawnLine>& what, int colour) const {
    for (const DrawnLine& l : what)
      if (l.colour == colour) return true;
    return false;
  }
};

}  // namespace

TEST_F(ReverseBranch, ALeftClickTurnsTheDirection) {
  // Valid results would be taken off the drawing by a redraw of the whole
  // network; without them the reversed branch alone is drawn again.
  PFDAT.ICAL = 0;
  left_click(20, 10.3f);
  EXPECT_EQ(BRANCHES.ISTART(1), 2);
  EXPECT_EQ(BRANCHES.IEND(1), 1);
  EXPECT_EQ(BRANCHES.IENLARGE(1), 900012);  // 900 at the start, 12 at the end
  EXPECT_EQ(BRANCHES.ITEE_START(1), 0);
  EXPECT_EQ(BRANCHES.ITEE_END(1), 1);
  EXPECT_EQ(joint(1), (std::vector<float>{31, 32, 33}));  // P3, P2, P1
  EXPECT_EQ(joint(2), (std::vector<float>{21, 22, 23}));
  EXPECT_EQ(joint(3), (std::vector<float>{11, 12, 13}));
  EXPECT_EQ(joint(4), (std::vector<float>{41, 42, 43}));
  EXPECT_EQ(element_name(1, 1), "b1e1");  // the elements stay as they are
  EXPECT_EQ(element_name(1, 2), "b1e2");
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(1), 0.1f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(3), 0.6f);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  // Erased in white, then green with a red arrow and magenta links.
  EXPECT_TRUE(drawn_in(recorder.lines, IGREEN()));
  EXPECT_TRUE(drawn_in(recorder.lines, IMAGENTA()));
  EXPECT_TRUE(drawn_in(recorder.polygons, IRED()));
  EXPECT_FALSE(drawn_in(recorder.lines, IBLUE()));
}

TEST_F(ReverseBranch, TurningTwiceRestoresEverything) {
  const int enlarge = BRANCHES.IENLARGE(1);
  std::vector<std::vector<float>> joints;
  for (int j = 1; j <= 4; ++j) joints.push_back(joint(j));
  left_click(20, 10.3f);
  left_click(20, 10.3f);
  EXPECT_EQ(BRANCHES.ISTART(1), 1);
  EXPECT_EQ(BRANCHES.IEND(1), 2);
  EXPECT_EQ(BRANCHES.IENLARGE(1), enlarge);
  EXPECT_EQ(BRANCHES.ITEE_START(1), 1);
  EXPECT_EQ(BRANCHES.ITEE_END(1), 0);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(joint(j), joints[j - 1]) << j;
}

TEST_F(ReverseBranch, ARightClickReversesTheElementsWithTheirHeadsTurned) {
  // Branch 3 = J1 (10,40) -> J2 (40,40): P1 (head 2.0), V1 (0.5), P2 (-1.0).
  add_junction(5, 10, 40);
  add_junction(6, 40, 40);
  add_branch(5, 6, {KIND_PIPE, 6, KIND_PIPE});
  const int s = IGET_JPOS(3, 1);
  const char* name[] = {"P1", "V1", "P2"};
  const float head[] = {2.0f, 0.5f, -1.0f};
  for (int k = 0; k < 3; ++k) {
    ELEMENTS_TEXT.ELEMENT_NAME(s + k) = name[k];
    ELEMENTS.EL_DATA(1, s + k) = head[k];
    ELEMENTS.EL_DATA(2, s + k) = 10.0f * (k + 1);  // lengths follow their elements
    ELEMENTS.IEL_DATA(1, s + k) = 100 + k;
    ELEMENTS.IEL_DATA(3, s + k) = k == 0 ? 1 : 0;
    ELEMENTS.SPARE_DATA(1, s + k) = static_cast<float>(k);
    ELEMENTS.IGROUP_ELEM(s + k) = k + 1;
    ELEMENTS.ELEM_DENS(s + k) = 900.0f + k;
    for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, s + k) = 100.0f * (k + 1) + c;
  }
  ELEMENTS.IEL_DATA(4, s + 1) = 8;  // V1's link number
  NO_CHANGES();
  right_click(20, 40.2f);
  const std::vector<std::string> names = {element_name(3, 1), element_name(3, 2), element_name(3, 3)};
  EXPECT_EQ(names, (std::vector<std::string>{"P2", "V1", "P1"}));
  const float want_head[] = {1.0f, -0.5f, -2.0f};
  const int want_option[] = {102, 101, 100};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(1, s + k), want_head[k]) << k;
    EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, s + k), 10.0f * (3 - k)) << k;
    EXPECT_EQ(ELEMENTS.IEL_DATA(1, s + k), want_option[k]) << k;
    EXPECT_EQ(ELEMENTS.IEL_DATA(3, s + k), k == 2 ? 1 : 0) << k;
    EXPECT_FLOAT_EQ(ELEMENTS.SPARE_DATA(1, s + k), static_cast<float>(2 - k)) << k;
    EXPECT_EQ(ELEMENTS.IGROUP_ELEM(s + k), 3 - k) << k;
    EXPECT_FLOAT_EQ(ELEMENTS.ELEM_DENS(s + k), 902.0f - k) << k;
    EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(s + k), (k + 1) / 3.0f) << k;
    EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, s + k), 100.0f * (k + 1) + 1) << k;  // joints stay
  }
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, s + 1), 8);
  EXPECT_EQ(BRANCHES.ISTART(3), 5);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(ReverseBranch, ABranchWithoutElementsTouchesNoSlot) {
  // Branch 3 without elements before branch 4, whose slot follows the list.
  add_junction(5, 10, 40);
  add_junction(6, 40, 40);
  add_branch(5, 6, {});
  add_branch(6, 5, {KIND_PIPE});
  const int next = IGET_JPOS(4, 1);
  ASSERT_EQ(next, IGET_JPOS(3, 1));
  ELEMENTS.EL_DATA(1, next) = 3.0f;
  ELEMENTS.EL_PROPORTION(next) = 0.7f;
  RESULTS_TAKEN();  // the results of this network
  right_click(20, 40.2f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(1, next), 3.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(next), 0.7f);
  left_click(20, 40.2f);
  EXPECT_EQ(BRANCHES.ISTART(3), 6);
  EXPECT_EQ(BRANCHES.IEND(3), 5);
}

TEST_F(ReverseBranch, AHiddenBranchIsIgnoredEvenWhenGhostsArePicked) {
  BRANCHES.ISTART(2) = -3;
  DRAWING_TOOLS.GHOST_BRANCH = 1;
  GHOST_FIND.IFIND_GHOSTLY = 1;
  left_click(20, 30.3f);
  right_click(20, 30.3f);
  EXPECT_EQ(BRANCHES.ISTART(2), -3);
  EXPECT_EQ(BRANCHES.IEND(2), 4);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  GHOST_FIND.IFIND_GHOSTLY = 0;
}
