// The reset to a new, empty network: the document tables and the editor's
// switches take their defaults, in a fixed order. The title, comments, result
// stamp, saved views, snap sizes, file name and IN_CALCULATE are kept.
#include <type_traits>

#include "graphics/graphics.h"
#include "model/file_common.h"
#include "platform/gui.h"
#include "model/model.h"

// Every per-slot member of LIST that File > New does not keep, the whole
// table at once (this runs for every file read).
template <typename LIST>
static void blank_members() {
  for_each_member<LIST, 0, TABLE_WIDE | NEW_KEEPS>(
      [](auto& a, unsigned) { a.fill(std::remove_cvref_t<decltype(*a.data())>{}); });
}

static void empty_pump_curves() {
  PUMP_DATA.NPUMP = 0;
  PUMP_DATA.IPUMP_POS = 0;  // no pump is shown in a network without pumps
  // The efficiency column too: a curve read with fewer points, or a new
  // pump, must not show the last network's efficiencies.
  blank_members<PUMP_MEMBERS>();
  PUMP_DATA8.ISMOOTH_MARGIN = 0;
}

static void empty_branches_and_elements() {
  for (int i = 1; i <= MAX_JUNCTIONS; ++i) {
    VERTEX& v = JUNCTIONS.JUNC(i);
    v.xyz(1) = UNPLACED_3D;
    v.xyz(2) = 0.0f;
    v.xyz(3) = 0.0f;
  }
  blank_members<BRANCH_MEMBERS>();
  BRANCHES.IELEM_POS.fill(1);
  blank_members<ELEMENT_MEMBERS>();
  for (int j = 1; j <= MAX_ELEMENTS; ++j) ELEMENTS.XYZ_ELEM(1, j) = UNPLACED_3D;
}

int NEW_SYSTEM1() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  SET_ZOOM_FACTOR(1.4142135f);
  for_each_analysis_setting([](const char*, auto& setting, auto value, unsigned role) {
    if ((role & SETTING_NEW_KEEPS) == 0) setting = value;
  });
  SET_MORE();
  ALLOW_CLOSE();
  CLEAR_MODES();
  NO_CHANGES();
  empty_pump_curves();
  GHOST_FIND.IFIND_GHOSTLY = 0;
  T.ITEXT_MODE = 0;
  T.IMOVE_TEXT = 0;
  TEXT_DATA1.NTEXT = 0;
  CONTROLLERS.NCONT_DEF = 0;
  LINK_DATA.NLINK_COUNT = 0;
  LINK_DATA.ISELECTED_LINK1 = 0;
  LINK_DATA.ISELECTED_BRANCH1 = 0;
  LINK_DATA.ISELECTED_LINK2 = 0;
  LINK_DATA.ISELECTED_BRANCH2 = 0;
  LINK_DATA.LINK_CREATION_STATE = 0;
  LINKS.NLINK_DEF = 0;
  FILE_OPENED.STORE_FILE_SHORT = "";
  FILE_OPENED.BANNER = "Velmor V2.01  [Unnamed]";
  SHOW_CAPTION();
  SET_CALC_INVALID();
  T.IDRAW_MODE = 0;
  CONSTRUCT_PLANE.ID_PLANE = 1;
  CURSOR_POSITION.ID_PLANE_STR = "Scheme";
  PIPE_ROUGH.KSELECTED = 1;
  PIPE_ROUGH.NDEFAULT = 0;
  T.IZOOM = 0;
  T.IPAN = 0;
  gui::window_update(T.IZOOM);
  gui::window_update(T.IPAN);
  T.IJUNC_NUM = 1;
  T.IJUNC_DISPL = 1;
  T.IBRANCH_NUM = 1;
  T.IBRANCH_SYSTEM = 0;
  T.IBRANCH_NAM = 1;
  T.GHOST_BRANCH = 0;
  T.IJUNC_PRES = 0;
  T.IJUNC_PRES_ABS = 0;
  T.IJUNC_INVIS = 1;
  T.IBRANCH_FLOW = 0;
  T.IBRANCH_DIAM = 0;
  T.IBRANCH_VELS = 0;
  T.IBRANCH_HEAD = 0;
  T.IDRAW_DIRECT = 1;
  T.IJUNC_MODE = 0;
  T.IBRANCH_MODE = 0;
  T.IREVBRANCH_MODE = 0;
  T.IPOSN_JOINT = 0;
  T.ISPLIT = 0;
  T.IMERGE = 0;
  T.IMOVE_BR = 0;
  T.ISNAP_MODE = 0;
  T.IORTHO_MODE = 0;
  T.IGRID_MODE = 0;
  gui::window_update(T.ITHERM_REQ);
  gui::window_update(T.ISNAP_MODE);
  gui::window_update(T.IORTHO_MODE);
  gui::window_update(T.IGRID_MODE);
  T.IBEGIN = 0;
  T.ICONTINUE = 1;
  gui::window_update(T.ICONTINUE);
  JUNCTIONS.JUNC_REF = 1;
  BRANCHES.JBRANCH_REF = 1;
  T.INAME_BR = 0;
  T.IFLUID_BR = 0;
  T.IELEM_DET = 0;
  JUNCTIONS.NJUNCTION = 0;
  BRANCHES.NBRANCH = 0;
  T.ITEMP_PLOT = 0;
  T.IBAR = 1;
  T.IPASCAL = 0;
  T.IHEAD = 0;
  T.IM3_PER_HR = 1;
  T.IM3_PER_SEC = 0;
  T.ILITRE_PER_MIN = 0;
  T.IKG_PER_SEC = 0;
  CLEAR_MODES();
  empty_branches_and_elements();
  PUMP_DATA.NPUMP = 0;
  PUMP_DATA.NHEAD_VALS.fill(0);
  PUMP_DATA.NNPSH_VALS.fill(0);
  PFDA3.IDRNOL.fill(0);
  PFDA3.RSPINP.fill(0.0f);
  PFDA3.RNOINP.fill(0.0f);
  PFDAT.NREFPR = 0;
  PFDAT.STOPPED_SOLVES = 0;
  PFDAT.STOPPED_TOLERANCE = 0.0f;
  GROUPS.NGROUP = 0;
  T.IGROUP_ADD_J = 0;
  T.IGROUP_ADD_B = 0;
  T.IGROUP_ADD_E = 0;
  T.IGROUP_REM_J = 0;
  T.IGROUP_REM_B = 0;
  T.IGROUP_REM_E = 0;
  T.IGREY_GROUP_ADD = 0;
  T.IGREY_GROUP_REM = 0;
  T.IGREY_GROUP_DELETE = 0;
  T.INTERACTIVE_MODE = 0;
  T.PERIOD_INTERACTIVE = 60;
  // IN_CALCULATE belongs to a running analysis, not to the network: a batch
  // file read inside an analysis must not let a second analysis start.
  SET_OK_CALLBACK();
  return 1;
}

// File > New: unsaved changes are first offered for saving, as before Open
// (Cancel keeps the network as it is); then the file name is forgotten, the
// network emptied and the drawing cleared.
int NEW_SYSTEM() {
  if (!ASK_TO_SAVE_BEFORE_REPLACING()) return 2;  // unsaved work stays, as on Open
  FILE_TO_OPEN.STORE_FILE = "";
  FILE_OPENED.STORE_FILE_SHORT = "";
  FORGET_OPEN_FILE();
  NEW_SYSTEM1();
  GRAPHICS_SURFACE().clear_screen();
  COLOUR(IBLUE());
  DRAW_BORDER();
  OP_MODE.MODE_TEXT = "No mode selected";
  SHOW_STATUS();
  return 1;
}
