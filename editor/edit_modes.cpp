// The edit-mode machine: leaving every mode, and the setters that the menus
// and the toolbar call to choose one. At most one mode is on; the status
// line shows its prompt, the left-button action before "|" and the
// right-button action after it.
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

// Zeroes both picks and the creation state together, because TOOL_WAITING counts either a first
// pick or a nonzero state as an unfinished pick; clearing only one would leave a link tool
// reported as busy.
void CLEAR_LINK_PICKS() {
  LINK_DATA.ISELECTED_LINK1 = 0;
  LINK_DATA.ISELECTED_BRANCH1 = 0;
  LINK_DATA.ISELECTED_LINK2 = 0;
  LINK_DATA.ISELECTED_BRANCH2 = 0;
  LINK_DATA.LINK_CREATION_STATE = 0;
}

namespace {

using ModeSwitch = int DRAWING_TOOLS_BLOCK::*;
using D = DRAWING_TOOLS_BLOCK;

// Every edit mode's switch.
constexpr ModeSwitch MODES[] = {
    &D::ICONT,     &D::ICONT_MOD, &D::ITEXT_MODE, &D::IMOVE_TEXT,  &D::IBR_DIAM,       &D::IDEACT_SYS,
    &D::MOVE_GEO,  &D::ISTRAIGHT, &D::IJUNC_POSITION, &D::IGEO_UPDATE, &D::MODE_GEO,
    &D::IJUNC_CRE, &D::IJUNC_DEL, &D::IJUNC_MOV,  &D::IREF_MODE,   &D::IBRAN_CRE,      &D::IBRAN_DEL,
    &D::IBRAN_MOV, &D::IBRAN_DET, &D::IBRAN_DIA,  &D::IBRAN_FLU,   &D::IBRAN_SPL,      &D::IBRAN_MER,
    &D::IBRAN_CHA, &D::IBRAN_REV, &D::IBRAN_HID,  &D::IBRAN_DEA,   &D::ILINK_VLV,      &D::ILINK_HEX,
    &D::ILINK_KNO, &D::ILINK_MOV, &D::IELEM_DET,  &D::IPOSN_JOINT, &D::INQ_MODE};

}  // namespace

// Leaves IBEGIN and the status prompt as they are, so the setters below reset those themselves. A
// setter that wants its own switch to survive must save it first, since the loop zeroes that one
// too.
void CLEAR_MODES_EDITOR() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  GHOST_FIND.IFIND_GHOSTLY = 0;
  SYMBOL_SCALE(0.75f);
  TEXT_INPUT.ITEXT_STATE = 0;  // a leader still awaited would go to an unrelated text
  // NASSOC counts the branches attached to junction IWHICH, so the two are dropped together; a
  // count without its junction would describe a drag that has ended.
  MOVE_JUNCTION.IWHICH = 0;
  MOVE_JUNCTION.NASSOC = 0;
  CLEAR_LINK_PICKS();
  // Exclusivity rests on this table: a new mode whose switch is missing from MODES would stay on
  // beside the next one chosen. Each control is refreshed as its switch drops.
  for (ModeSwitch m : MODES) {
    T.*m = 0;
    gui::window_update(T.*m);
  }
  T.ISO_BRANCH = 0;
}

// A nonzero pick or IBEGIN counts only while its own tool is on. With IBEGIN = 1 and IBRAN_CRE =
// 0, for instance, the branch test fails and the result depends on the text test.
bool TOOL_WAITING() {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const bool link_tool = T.ILINK_VLV == 1 || T.ILINK_HEX == 1 || T.ILINK_KNO == 1 || T.ICONT == 1;
  if (link_tool && (LINK_DATA.ISELECTED_LINK1 != 0 || LINK_DATA.LINK_CREATION_STATE != 0)) return true;
  if (T.IBRAN_CRE == 1 && T.IBEGIN == 1) return true;
  return T.ITEXT_MODE == 1 && TEXT_INPUT.ITEXT_STATE == 1;
}

namespace {

// Only the value 1 shows the prompt; anything else empties the line, so switching a mode off also
// removes its text.
void show_prompt(int on, const char* prompt) {
  OP_MODE.MODE_TEXT = on == 1 ? prompt : "";
  gui::window_update(OP_MODE.MODE_TEXT);
}

// The GUI has already flipped S: every other mode goes, S keeps its new value.
void toggled_mode(int& S, const char* prompt) {
  DRAWING_TOOLS.IBEGIN = 0;
  // S is itself an entry of MODES, so its value must be copied before the clearing. Switched on:
  // kept = 1, S drops to 0, then returns to 1 with its prompt. Switched off: kept = 0 and no mode
  // remains on.
  int kept = S;
  CLEAR_MODES();
  S = kept;
  show_prompt(S, prompt);
}

int toggled_setter(int& S, const char* prompt) {
  toggled_mode(S, prompt);
  // CLEAR_MODES refreshed this control while S was 0; without a second refresh a mode just
  // switched on would still look off.
  gui::window_update(S);
  return 1;
}

// The setter flips S itself; switching off leaves the other modes alone.
int self_flipping_setter(int& S, const char* prompt) {
  DRAWING_TOOLS.IBEGIN = 0;
  if (S == 0) {
    // Clearing comes before the assignment, otherwise it would wipe the 1 just set.
    CLEAR_MODES();
    S = 1;
  } else {
    S = 0;
  }
  show_prompt(S, prompt);
  gui::window_update(S);
  return 1;
}

}  // namespace

// Like the other toggled setters, this relies on the switch having been flipped beforehand. Called
// with the switch still 0, it would only leave all modes.
int JUNCTION_CRE_MODE() { return toggled_setter(DRAWING_TOOLS.IJUNC_CRE, "Create junction - select position"); }

int JUNCTION_DEL_MODE() { return toggled_setter(DRAWING_TOOLS.IJUNC_DEL, "Delete junction"); }

int JUNCTION_MOV_MODE() { return toggled_setter(DRAWING_TOOLS.IJUNC_MOV, "Move junction | Merge Junction"); }

int REF_SET() { return toggled_setter(DRAWING_TOOLS.IREF_MODE, "Reference pressures - select junction node"); }

int BRANCH_CRE_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_CRE, "Branch - Create/select junction"); }

int BRANCH_DEL_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_DEL, BRANCH_DELETE_PROMPT); }

int BRANCH_MOV_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_MOV, "Branch - Move | Copy select branch"); }

int BRANCH_DET_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_DET, "Branch details - select branch"); }

int BRANCH_DIA_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_DIA, "Branch diameter - select branch"); }

int BRANCH_FLU_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_FLU, "Branch fluid - Select a branch"); }

int ELEMENT_DETAILS() {
  return toggled_setter(DRAWING_TOOLS.IELEM_DET, "Branch element details - Select a branch");
}

int INQ_SET() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  T.IBEGIN = 0;
  int kept = T.INQ_MODE;
  CLEAR_MODES();
  // Forgets the properties grabbed earlier whenever the clone mode is switched, on or off.
  ICLEAR_OK();
  T.INQ_MODE = kept;
  show_prompt(T.INQ_MODE, "Clone Element - Select element to change | Grab properties");
  return 1;
}

int JOINT_POS() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  int kept = T.IPOSN_JOINT;
  CLEAR_MODES();
  T.IBEGIN = 0;
  T.IPOSN_JOINT = kept;
  show_prompt(T.IPOSN_JOINT, "Position element joint within branch |Reset joint positions");
  return 2;
}

int BRANCH_SPL_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_SPL, "Split Branch - Create/select new junction"); }

int BRANCH_MER_MODE() {
  return toggled_setter(DRAWING_TOOLS.IBRAN_MER, "Branch merge - Select common junction node");
}

int BRANCH_CHA_MODE() {
  toggled_mode(DRAWING_TOOLS.IBRAN_CHA, "Change branch connectivity - Select & move branch end | Merge junctions");
  GHOST_FIND.IFIND_GHOSTLY = 0;
  gui::window_update(DRAWING_TOOLS.IBRAN_CHA);
  return 1;
}

int BRANCH_REV_MODE() {
  toggled_mode(DRAWING_TOOLS.IBRAN_REV, "Branch - Reverse definition direction | Element order");
  GHOST_FIND.IFIND_GHOSTLY = 0;
  gui::window_update(DRAWING_TOOLS.IBRAN_REV);
  return 1;
}

int BRANCH_HID_MODE() {
  // Hidden branches must be pickable to be revealed again.
  toggled_mode(DRAWING_TOOLS.IBRAN_HID, "Hide branch | Unhide branch");
  // Must follow toggled_mode, whose CLEAR_MODES zeroes this flag; set earlier, it would be lost
  // and hidden branches could not be picked.
  GHOST_FIND.IFIND_GHOSTLY = DRAWING_TOOLS.IBRAN_HID == 1 ? 1 : 0;
  gui::window_update(DRAWING_TOOLS.IBRAN_HID);
  return 1;
}

int BRANCH_DEA_MODE() { return toggled_setter(DRAWING_TOOLS.IBRAN_DEA, "De-activate | Re-activate branch"); }

int DEACTIVATE_SYSTEM() { return toggled_setter(DRAWING_TOOLS.IDEACT_SYS, "De-activate | Re-activate system"); }

int LINK_VALVE() { return toggled_setter(DRAWING_TOOLS.ILINK_VLV, "Select valves to be linked | Delete link"); }

int LINK_KNO() { return toggled_setter(DRAWING_TOOLS.ILINK_KNO, "Auto knockout branches | Delete link"); }

int LINK_MOV() { return toggled_setter(DRAWING_TOOLS.ILINK_MOV, "Move link"); }

// Unlike the toggled setters, this needs the switch unflipped on entry: 0 turns the mode on, 1
// turns it off.
int CONT_TOGGLE() { return self_flipping_setter(DRAWING_TOOLS.ICONT, "Controller signal source | Delete controller"); }

// Creation and modification have separate switches, so turning this on during controller creation
// ends that mode and drops its picks.
int CONTMOD_TOGGLE() {
  return self_flipping_setter(DRAWING_TOOLS.ICONT_MOD, "Select controller for modification");
}

int TEXT_TOGGLE() { return self_flipping_setter(DRAWING_TOOLS.ITEXT_MODE, "Create | Edit text"); }

int TEXT_MOVE_TOGGLE() { return self_flipping_setter(DRAWING_TOOLS.IMOVE_TEXT, "Select text to move | or copy"); }
