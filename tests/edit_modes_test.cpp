// The edit-mode setters: one mode at a time, the status-line prompt of each,
// the two setter forms, and the check marks and toolbar buttons that follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "tests/test_support.h"

namespace {

// One row of the setter tables, filled by position, so a new row must keep this field order. The
// tests loop over the rows, and a setter added to a table is covered by the table-driven tests
// without further code.
struct Setter {
  const char* name;
  int (*fn)();
  // Pointer to member: DRAWING_TOOLS.*flag reads or writes the live switch, which lets one loop
  // serve switches of different names.
  int DRAWING_TOOLS_BLOCK::*flag;
  const char* prompt;  // as the menus' prompts are written
  // The expected return value: 2 for JOINT_POS, 1 in the other rows.
  int result;
};

using T = DRAWING_TOOLS_BLOCK;

// The menu and toolbar setters whose switch the GUI flips before the call.
const Setter toggled[] = {
    {"JUNCTION_CRE_MODE", JUNCTION_CRE_MODE, &T::IJUNC_CRE, "Create junction - select position", 1},
    {"JUNCTION_DEL_MODE", JUNCTION_DEL_MODE, &T::IJUNC_DEL, "Delete junction", 1},
    {"JUNCTION_MOV_MODE", JUNCTION_MOV_MODE, &T::IJUNC_MOV, "Move junction | Merge Junction", 1},
    {"REF_SET", REF_SET, &T::IREF_MODE, "Reference pressures - select junction node", 1},
    {"BRANCH_CRE_MODE", BRANCH_CRE_MODE, &T::IBRAN_CRE, "Branch - Create/select junction", 1},
    {"BRANCH_DEL_MODE", BRANCH_DEL_MODE, &T::IBRAN_DEL, "Branch - Delete/select branch", 1},
    {"BRANCH_MOV_MODE", BRANCH_MOV_MODE, &T::IBRAN_MOV, "Branch - Move | Copy select branch", 1},
    {"BRANCH_DET_MODE", BRANCH_DET_MODE, &T::IBRAN_DET, "Branch details - select branch", 1},
    {"BRANCH_DIA_MODE", BRANCH_DIA_MODE, &T::IBRAN_DIA, "Branch diameter - select branch", 1},
    {"BRANCH_FLU_MODE", BRANCH_FLU_MODE, &T::IBRAN_FLU, "Branch fluid - Select a branch", 1},
    {"ELEMENT_DETAILS", ELEMENT_DETAILS, &T::IELEM_DET, "Branch element details - Select a branch", 1},
    {"INQ_SET", INQ_SET, &T::INQ_MODE, "Clone Element - Select element to change | Grab properties", 1},
    {"JOINT_POS", JOINT_POS, &T::IPOSN_JOINT, "Position element joint within branch |Reset joint positions", 2},
    {"BRANCH_SPL_MODE", BRANCH_SPL_MODE, &T::IBRAN_SPL, "Split Branch - Create/select new junction", 1},
    {"BRANCH_MER_MODE", BRANCH_MER_MODE, &T::IBRAN_MER, "Branch merge - Select common junction node", 1},
    {"BRANCH_CHA_MODE", BRANCH_CHA_MODE, &T::IBRAN_CHA,
     "Change branch connectivity - Select & move branch end | Merge junctions", 1},
    {"BRANCH_REV_MODE", BRANCH_REV_MODE, &T::IBRAN_REV, "Branch - Reverse definition direction | Element order", 1},
    {"BRANCH_HID_MODE", BRANCH_HID_MODE, &T::IBRAN_HID, "Hide branch | Unhide branch", 1},
    {"BRANCH_DEA_MODE", BRANCH_DEA_MODE, &T::IBRAN_DEA, "De-activate | Re-activate branch", 1},
    {"DEACTIVATE_SYSTEM", DEACTIVATE_SYSTEM, &T::IDEACT_SYS, "De-activate | Re-activate system", 1},
    {"LINK_VALVE", LINK_VALVE, &T::ILINK_VLV, "Select valves to be linked | Delete link", 1},
    {"LINK_KNO", LINK_KNO, &T::ILINK_KNO, "Auto knockout branches | Delete link", 1},
    {"LINK_MOV", LINK_MOV, &T::ILINK_MOV, "Move link", 1},
};

// The setters that flip their switch themselves.
const Setter self_flipping[] = {
    {"CONT_TOGGLE", CONT_TOGGLE, &T::ICONT, "Controller signal source | Delete controller", 1},
    {"CONTMOD_TOGGLE", CONTMOD_TOGGLE, &T::ICONT_MOD, "Select controller for modification", 1},
    {"TEXT_TOGGLE", TEXT_TOGGLE, &T::ITEXT_MODE, "Create | Edit text", 1},
    {"TEXT_MOVE_TOGGLE", TEXT_MOVE_TOGGLE, &T::IMOVE_TEXT, "Select text to move | or copy", 1},
};

// Every edit-mode switch the setters and CLEAR_MODES look after.
std::vector<int T::*> all_modes() {
  // Gathers the switches from both tables, so a new row is counted by modes_on without a change
  // here.
  std::vector<int T::*> v;
  for (const Setter& s : toggled) v.push_back(s.flag);
  for (const Setter& s : self_flipping) v.push_back(s.flag);
  // ILINK_HEX has no row in either table and has to be added by hand. A switch missing from this
  // list could stay on without modes_on noticing.
  v.push_back(&T::ILINK_HEX);
  return v;
}

// Modes that are on, by setter name of their switch.
int modes_on() {
  // Adds up the switch values rather than testing them, so the sum is a number of modes only while
  // the switches hold 0 or 1.
  int n = 0;
  for (auto f : all_modes()) n += DRAWING_TOOLS.*f;
  return n;
}

// A half-made branch, link and drag, and a marker size a tool changed.
void half_made_work() {
  // The values only need to differ from the 0 (or the scale 0.75) that the tests expect
  // afterwards; otherwise a setter that resets nothing would pass.
  DRAWING_TOOLS.IBEGIN = 1;
  LINK_DATA.LINK_CREATION_STATE = 1;
  LINK_DATA.ISELECTED_LINK1 = 7;
  MOVE_JUNCTION.IWHICH = 3;
  SYMBOL_SCALE(2.0f);
}

// SetUp runs once per test, not once per table row, so in the looping tests a row starts from what
// the row before left behind.
class EditModes : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
  }
};

}  // namespace

// Plays both halves of a GUI toggle for each row. With BRANCH_CRE_MODE, ILINK_HEX, ICONT and
// IBRAN_CRE are all on before the call, three modes, and modes_on must fall to 1 with IBRAN_CRE
// the survivor. The second call finds the switch at 0 and must leave no mode on.
TEST_F(EditModes, ToggledSetterChoosesItsModeAlone) {
  for (const Setter& s : toggled) {
    SCOPED_TRACE(s.name);
    // Some other mode on, then the GUI flips this one's switch.
    DRAWING_TOOLS.ILINK_HEX = 1;
    // Neither ILINK_HEX nor ICONT is the switch of a row in this table, so both are other modes
    // whichever setter is under test.
    DRAWING_TOOLS.ICONT = 1;
    half_made_work();
    // The switch has to be set before the call: these setters act on the value they find and do
    // not flip it.
    DRAWING_TOOLS.*s.flag = 1;
    EXPECT_EQ(s.fn(), s.result);
    EXPECT_EQ(DRAWING_TOOLS.*s.flag, 1);
    EXPECT_EQ(modes_on(), 1);
    EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), s.prompt);
    EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
    EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
    EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
    EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
    // 0.75 is exact in binary, so plain equality works on the float.
    EXPECT_EQ(SYM_SCALE.SSCALE, 0.75f);

    // Chosen again: the GUI flips it off, the prompt goes blank.
    DRAWING_TOOLS.*s.flag = 0;
    EXPECT_EQ(s.fn(), s.result);
    EXPECT_EQ(modes_on(), 0);
    EXPECT_TRUE(OP_MODE.MODE_TEXT.blank());
  }
}

TEST_F(EditModes, ToggledSettersLeaveToolsAndView) {
  DRAWING_TOOLS.ISNAP_MODE = 1;
  DRAWING_TOOLS.IORTHO_MODE = 1;
  DRAWING_TOOLS.IGRID_MODE = 1;
  DRAWING_TOOLS.IZOOM = 1;
  // Neither 0 nor 1, so both a reset and an overwrite with 1 would show.
  DRAWING_TOOLS.IDRAW_MODE = 2;
  DRAWING_TOOLS.IBRAN_CRE = 1;
  BRANCH_CRE_MODE();
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 1);
  EXPECT_EQ(DRAWING_TOOLS.IORTHO_MODE, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGRID_MODE, 1);
  // Not set above, unlike its neighbours: the 1 comes from the set-up or from the setter.
  EXPECT_EQ(DRAWING_TOOLS.ICONTINUE, 1);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 1);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 2);
}

// Here the test never writes the row's own switch: it must be 0 when the row starts, and two calls
// take it 0, 1, 0.
TEST_F(EditModes, SelfFlippingSetterOnThenOff) {
  for (const Setter& s : self_flipping) {
    SCOPED_TRACE(s.name);
    DRAWING_TOOLS.IBRAN_CRE = 1;
    half_made_work();
    EXPECT_EQ(s.fn(), 1);  // on: the other modes go
    EXPECT_EQ(DRAWING_TOOLS.*s.flag, 1);
    EXPECT_EQ(DRAWING_TOOLS.IBRAN_CRE, 0);
    EXPECT_EQ(modes_on(), 1);
    EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), s.prompt);
    EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
    EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);

    // Off: only this switch changes; the rest stays as it is.
    DRAWING_TOOLS.ILINK_HEX = 1;
    LINK_DATA.LINK_CREATION_STATE = 1;
    DRAWING_TOOLS.IBEGIN = 1;
    EXPECT_EQ(s.fn(), 1);
    EXPECT_EQ(DRAWING_TOOLS.*s.flag, 0);
    EXPECT_TRUE(OP_MODE.MODE_TEXT.blank());
    EXPECT_EQ(DRAWING_TOOLS.ILINK_HEX, 1);
    EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 1);
    // IBEGIN is the exception among the three values set above: a begun branch is dropped on the
    // way off too, while the other mode and the link state survive.
    EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
    // The off call left this on, so it is cleared by hand and the next row starts with IBRAN_CRE
    // as its only other mode.
    DRAWING_TOOLS.ILINK_HEX = 0;
  }
}

// One self-flipping setter must end the mode of another; the table loop above only tries them
// against IBRAN_CRE.
TEST_F(EditModes, ControllersEndTheTextMode) {
  TEXT_TOGGLE();
  ASSERT_EQ(DRAWING_TOOLS.ITEXT_MODE, 1);
  CONT_TOGGLE();
  EXPECT_EQ(DRAWING_TOOLS.ITEXT_MODE, 0);
  EXPECT_EQ(DRAWING_TOOLS.ICONT, 1);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Controller signal source | Delete controller");
}

// IFIND_GHOSTLY must follow IBRAN_HID both ways, since the setter is called after the switch goes
// on and again after it goes off.
TEST_F(EditModes, HiddenBranchesPickableOnlyInTheHideMode) {
  DRAWING_TOOLS.IBRAN_HID = 1;
  BRANCH_HID_MODE();
  EXPECT_EQ(GHOST_FIND.IFIND_GHOSTLY, 1);
  DRAWING_TOOLS.IBRAN_HID = 0;
  BRANCH_HID_MODE();
  EXPECT_EQ(GHOST_FIND.IFIND_GHOSTLY, 0);

  // Any other mode ends the ghost pick, on or off.
  for (int (*fn)() : {BRANCH_CHA_MODE, BRANCH_REV_MODE, BRANCH_DEL_MODE}) {
    for (int on : {1, 0}) {
      // Set again on each pass, because the call before has cleared it and the check would then
      // prove nothing.
      GHOST_FIND.IFIND_GHOSTLY = 1;
      // Pairs the setter with its switch by comparing function pointers; a setter added to the
      // list above needs its own line here.
      if (fn == BRANCH_CHA_MODE) DRAWING_TOOLS.IBRAN_CHA = on;
      if (fn == BRANCH_REV_MODE) DRAWING_TOOLS.IBRAN_REV = on;
      if (fn == BRANCH_DEL_MODE) DRAWING_TOOLS.IBRAN_DEL = on;
      fn();
      EXPECT_EQ(GHOST_FIND.IFIND_GHOSTLY, 0);
    }
  }
}

namespace {

// At namespace scope, so it outlives the local gui::Window that receives it through leave_open.
int g_main_window = 0;

}  // namespace

// The menu items, toolbar buttons and status field bound as the main window
// binds them: exactly the active mode's item shows checked or pressed.
TEST_F(EditModes, CheckMarksAndButtonsFollowTheMode) {
  // A reference, not a copy, so the toolbar buttons get the addresses of the very switches the
  // setters change.
  T& D = DRAWING_TOOLS;
  gui::Window w;
  // The two create items carry toggle() because their setters expect a switch already flipped. The
  // text item has none: TEXT_TOGGLE flips ITEXT_MODE itself, and a second flip would undo the
  // first.
  w.caption("Modes")
      .leave_open(g_main_window)
      .menu_item({"&Junction", "&Create"}, JUNCTION_CRE_MODE)
      .check_mark(D.IJUNC_CRE)
      .toggle()
      .menu_item({"&Branch", "&Create"}, BRANCH_CRE_MODE)
      .check_mark(D.IBRAN_CRE)
      .toggle()
      .menu_item({"&Tools", "Te&xt Create / edit"}, TEXT_TOGGLE)
      .check_mark(D.ITEXT_MODE)
      .toolbar_button("Junctions", "JUNCN", "JUNCN1", "JUNCND", &D.IJUNC_CRE, JUNCTION_CRE_MODE)
      .toolbar_button("Branches", "BRANCH", "BRANCH1", "BRANCHD", &D.IBRAN_CRE, BRANCH_CRE_MODE)
      .text_field(OP_MODE.MODE_TEXT, 80)
      .read_only();
  w.show();
  auto shown = gui_test::open_windows("Modes");
  // Must stop the test on failure, as shown[0] on an empty list is undefined.
  ASSERT_EQ(shown.size(), 1u);
  gui_test::Window& m = shown[0];

  m.press_tool("Branches");
  EXPECT_TRUE(m.tool_down("Branches"));
  EXPECT_TRUE(m.menu_checked({"&Branch", "&Create"}));
  // 31 is the length of the prompt, so whatever follows it in the field is ignored.
  EXPECT_EQ(m.field(1).substr(0, 31), "Branch - Create/select junction");

  D.IBEGIN = 1;  // the first junction of a branch picked
  m.press_menu({"&Junction", "&Create"});
  EXPECT_FALSE(m.tool_down("Branches"));
  EXPECT_FALSE(m.menu_checked({"&Branch", "&Create"}));
  EXPECT_TRUE(m.tool_down("Junctions"));
  EXPECT_TRUE(m.menu_checked({"&Junction", "&Create"}));
  EXPECT_EQ(D.IBEGIN, 0);
  EXPECT_EQ(m.field(1).substr(0, 33), "Create junction - select position");

  // The item was built as "Te&xt Create / edit" and is found here without the ampersand.
  m.press_menu({"&Tools", "Text Create / edit"});
  EXPECT_TRUE(m.menu_checked({"&Tools", "Text Create / edit"}));
  EXPECT_FALSE(m.tool_down("Junctions"));
  m.press_menu({"&Tools", "Text Create / edit"});
  EXPECT_FALSE(m.menu_checked({"&Tools", "Text Create / edit"}));
  // npos means the field holds nothing but spaces, or nothing at all.
  EXPECT_EQ(m.field(1).find_first_not_of(' '), std::string::npos);

  // The 0 goes in first, since window_update is handed this same variable.
  g_main_window = 0;
  gui::window_update(g_main_window);
}
