// Menu, toolbar and timer actions whose tools are not in the program yet:
// each leaves everything as it is and keeps the main window open.
#include "editor/editor.h"

int JUNCTION_CRE_MODE() { return 1; }
int JUNCTION_DEL_MODE() { return 1; }
int JUNCTION_MOV_MODE() { return 1; }
int REF_SET() { return 1; }
int BRANCH_CRE_MODE() { return 1; }
int BRANCH_DEL_MODE() { return 1; }
int BRANCH_MOV_MODE() { return 1; }
int BRANCH_DET_MODE() { return 1; }
int BRANCH_DIA_MODE() { return 1; }
int BRANCH_FLU_MODE() { return 1; }
int ELEMENT_DETAILS() { return 1; }
int INQ_SET() { return 1; }
int BRANCH_SPL_MODE() { return 1; }
int BRANCH_MER_MODE() { return 1; }
int BRANCH_CHA_MODE() { return 1; }
int BRANCH_REV_MODE() { return 1; }
int BRANCH_HID_MODE() { return 1; }
int BRANCH_DEA_MODE() { return 1; }
int DEACTIVATE_SYSTEM() { return 1; }
int LINK_VALVE() { return 1; }
int LINK_KNO() { return 1; }
int LINK_MOV() { return 1; }
int CONT_TOGGLE() { return 1; }
int CONTMOD_TOGGLE() { return 1; }
int TEXT_TOGGLE() { return 1; }
int TEXT_MOVE_TOGGLE() { return 1; }
int JOINT_POS() { return 2; }
int SNAP_MODE() { return 2; }
int SNAP_MODE1() { return 2; }
int ORTHO_MODE() { return 2; }
int GRID_MODE() { return 2; }
int GRID_MODE1() { return 2; }
int CONTINUE_MODE() { return 2; }
int IANNOTATE() { return 1; }
int ITEXT_OPTIONS() { return 1; }
int SET_TOLERANCES() { return 1; }
int ISTATUS_BOX() { return 1; }
int BEND_SET() { return 2; }
int UPDATE_TIME() { return 2; }
int INTERACTIVE_TOGGLE() { return 1; }
int DELETE_UNUSED() { return 1; }
int JUNCTION_RENUMBER() { return 1; }
int UNHIDE_BR() { return 1; }
int RESET_ALL_LINKS() { return 2; }
int COLLECT_HEADS() { return 2; }

void DRAW_GRID() {}
