// The program's start-up and its one main window: menu bar, toolbar,
// accelerators, the one-second timer, the network drawing (graph window 1),
// the mouse-wheel hook and the status line. Every action after start-up is a
// callback of this window.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/file_common.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "results/results.h"
#include "solver/solver.h"

namespace {

const gui::FileFilter NETWORK_FILES{"Velmor files", "*.vlm"};
const char* const TITLE_LINE = "Velmor - Incompressible Single Phase Flow Analysis";

// Private states of the toolbar's push buttons (they never stay down).
// not reset: the toolbar's push buttons, which never stay down
int IOPEN_BUTTON = 0, ISAVE_BUTTON = 0, IDRAW_BUTTON = 0, IZOOM_OUT_BUTTON = 0, IZOOM_IN_BUTTON = 0;

// File > Open: the save question, the open dialog, the read. A cancelled
// dialog reads nothing.
int open_network() {
  if (NO_CLOSE1() == 0) return 0;  // the close guard refuses this one close
  Text<256> name = FILE_TO_OPEN.STORE_FILE;
  if (!gui::open_file_dialog("Open File", name, {NETWORK_FILES}) || name.blank()) return 2;
  FILE_TO_OPEN.STORE_FILE = name;
  return READ_FILE();
}

// A save under another name redraws, so that the title block names the file.
int save_and_show_name() {
  const auto before = FILE_OPENED.STORE_FILE_SHORT;
  const int r = SAVE_FILE();
  if (FILE_OPENED.STORE_FILE_SHORT != before) DRAW();
  return r;
}

int save_network_as() {
  Text<256> name = FILE_TO_OPEN.STORE_FILE;
  if (!gui::save_file_dialog("Save file", name, {NETWORK_FILES}) || name.blank()) return 2;
  if (!TAKE_SAVE_NAME(name.trimmed())) return 2;
  return save_and_show_name();
}

int run_batch_file() {
  Text<256> name = BATCH_PROCESS_DATA.BATCH_FILE;
  if (!gui::open_file_dialog("Execute Batch File", name, {{"Velmor Batch files", "*.vmb"}}) || name.blank())
    return 2;
  BATCH_PROCESS_DATA.BATCH_FILE = name;
  return IBATCH();
}

int export_screen_image() {
  Text<256> name = JPEG_FILE.STORE_JPEG;
  // Cancel keeps the stored name and exports nothing.
  if (!gui::save_file_dialog("Export screen image", name, {{"Screen image files", "*.jpg"}})) return 2;
  JPEG_FILE.STORE_JPEG = name;
  return IEXPORT_JPEG();
}

// A check item of the menus. With toggle the layer flips the switch before
// the routine runs; otherwise the routine flips it.
void check_item(gui::Window& w, const std::vector<std::string>& path, int& sw, bool toggle,
                gui::Callback cb) {
  w.menu_item(path, std::move(cb)).check_mark(sw);
  if (toggle) w.toggle();
}

void build_menus(gui::Window& w) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const std::string F = "&File";
  w.menu_item({F, "&New"}, NEW_SYSTEM)
      .menu_item({F, "&Open"}, open_network)
      .menu_item({F, "&Save"}, save_and_show_name)
      .menu_item({F, "Save &as"}, save_network_as)
      .menu_separator({F})
      .menu_item({F, "&Review list file"}, REVIEW)
      .menu_item({F, "Review log file"}, REVIEW_LOG)
      .menu_separator({F})
      .menu_item({F, "&Draw"}, DRAW)
      .menu_item({F, "&Plot"}, PRINTER_PLOT)
      .menu_item({F, "Plotter &options"}, PLOTTER_OPTS)
      .menu_item({F, "Print"}, PRINT_DATA2)
      .menu_item({F, "Print Pumps"}, PRINT_PUMPS)
      .menu_separator({F})
      .menu_item({F, "&Batch"}, run_batch_file);
  check_item(w, {F, "&Interactive"}, T.INTERACTIVE_MODE, false, INTERACTIVE_TOGGLE);
  w.menu_separator({F})
      .menu_item({F, "Export", "Screen image (.jpg)"}, export_screen_image)
      .menu_separator({F})
      .menu_item({F, "E&xit"}, EXIT_FUNC)
      .menu_separator({F})
      .menu_insert_point({F}, IHISTORY.IHANDLE_FILES);

  const std::string J = "&Junction";
  check_item(w, {J, "&Create"}, T.IJUNC_CRE, true, JUNCTION_CRE_MODE);
  check_item(w, {J, "&Delete"}, T.IJUNC_DEL, true, JUNCTION_DEL_MODE);
  check_item(w, {J, "Mo&ve/merge"}, T.IJUNC_MOV, true, JUNCTION_MOV_MODE);
  check_item(w, {J, "&Reference pressures"}, T.IREF_MODE, true, REF_SET);
  w.menu_separator({J})
      .menu_item({J, "&Delete unused junctions"}, DELETE_UNUSED)
      .menu_item({J, "Re&number"}, JUNCTION_RENUMBER);

  const std::string B = "&Branch";
  check_item(w, {B, "&Create"}, T.IBRAN_CRE, true, BRANCH_CRE_MODE);
  check_item(w, {B, "&Delete"}, T.IBRAN_DEL, true, BRANCH_DEL_MODE);
  check_item(w, {B, "Mo&ve/Copy"}, T.IBRAN_MOV, true, BRANCH_MOV_MODE);
  w.menu_separator({B});
  check_item(w, {B, "D&etails"}, T.IBRAN_DET, true, BRANCH_DET_MODE);
  check_item(w, {B, "D&iameter"}, T.IBRAN_DIA, true, BRANCH_DIA_MODE);
  check_item(w, {B, "&Fluid"}, T.IBRAN_FLU, true, BRANCH_FLU_MODE);
  w.menu_separator({B});
  check_item(w, {B, "Element details"}, T.IELEM_DET, true, ELEMENT_DETAILS);
  check_item(w, {B, "Clone element"}, T.INQ_MODE, true, INQ_SET);
  check_item(w, {B, "&Position joint"}, T.IPOSN_JOINT, true, JOINT_POS);
  w.menu_separator({B});
  check_item(w, {B, "&Split"}, T.IBRAN_SPL, true, BRANCH_SPL_MODE);
  check_item(w, {B, "&Merge"}, T.IBRAN_MER, true, BRANCH_MER_MODE);
  check_item(w, {B, "Ch&ange connectivity"}, T.IBRAN_CHA, true, BRANCH_CHA_MODE);
  check_item(w, {B, "&Reverse"}, T.IBRAN_REV, true, BRANCH_REV_MODE);
  check_item(w, {B, "&Hide/Reveal"}, T.IBRAN_HID, true, BRANCH_HID_MODE);
  w.menu_item({B, "Revea&l all"}, UNHIDE_BR);
  check_item(w, {B, "Branch Ac&tivation"}, T.IBRAN_DEA, true, BRANCH_DEA_MODE);
  check_item(w, {B, "System Activation"}, T.IDEACT_SYS, true, DEACTIVATE_SYSTEM);

  const std::string L = "&Links";
  check_item(w, {L, "&Valves"}, T.ILINK_VLV, true, LINK_VALVE);
  check_item(w, {L, "&Knockout"}, T.ILINK_KNO, true, LINK_KNO);
  w.menu_separator({L});
  check_item(w, {L, "&Move"}, T.ILINK_MOV, true, LINK_MOV);
  w.menu_separator({L}).menu_item({L, "Reset all links"}, RESET_ALL_LINKS);
  check_item(w, {L, "Contr&ollers"}, T.ICONT, false, CONT_TOGGLE);
  check_item(w, {L, "Controller modif&y"}, T.ICONT_MOD, false, CONTMOD_TOGGLE);

  const std::string P = "&Parameters";
  w.menu_item({P, "&Centrifugal pumps"}, PUMP_DETAILS_RESULTS).menu_separator({P});
  check_item(w, {P, "&Bends exclude length"}, T.IBEND_TYPE, false, BEND_SET);
  w.menu_item({P, "&Calculation Tolerance"}, SET_TOLERANCES);

  const std::string O = "&Tools";
  check_item(w, {O, "Sna&p"}, T.ISNAP_MODE, false, SNAP_MODE);
  check_item(w, {O, "&Ortho"}, T.IORTHO_MODE, false, ORTHO_MODE);
  check_item(w, {O, "&Grid"}, T.IGRID_MODE, false, GRID_MODE);
  check_item(w, {O, "&Continuous"}, T.ICONTINUE, false, CONTINUE_MODE);
  w.menu_separator({O});
  check_item(w, {O, "Te&xt Create / edit"}, T.ITEXT_MODE, false, TEXT_TOGGLE);
  check_item(w, {O, "Text &move / copy"}, T.IMOVE_TEXT, false, TEXT_MOVE_TOGGLE);
  w.menu_separator({O})
      .menu_item({O, "Collect branch &heads"}, COLLECT_HEADS)
      .menu_separator({O})
      .menu_item({O, "Text size"}, ITEXT_OPTIONS)
      .menu_separator({O})
      .menu_item({O, "Stat&us"}, ISTATUS_BOX);

  w.menu_item({"&Annotation"}, IANNOTATE)
      .menu_item({"&Calculate"}, ICALCULATE)
      .menu_item({"&Title"}, ITITLE)
      .menu_item({"&Help", "&About Velmor"}, ABOUT_FUNCTION)
      .menu_item({"&Help", "&Help on Velmor"}, VELMORHELP);
}

void build_toolbar(gui::Window& w) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  (void)IOPEN_BUTTON;
  (void)ISAVE_BUTTON;
  (void)IDRAW_BUTTON;
  (void)IZOOM_OUT_BUTTON;
  (void)IZOOM_IN_BUTTON;
  w.toolbar_button("Open", "OPENF", "OPENF", "OPENF", nullptr, open_network)
      .toolbar_button("Save", "SAVE", "SAVE", "SAVE", nullptr, save_and_show_name)
      .toolbar_button("Redraw", "DRAW", "DRAW", "DRAW1", nullptr, DRAW)
      .toolbar_button("Zoom window|Reset picture", "ZOOMWIN", "ZOOMWIND", "ZOOMWIN1", &T.IZOOM)
      .gang(1)
      .toolbar_button("Zoom out", "ZOOMBK", "ZOOMBK", "ZOOMBK1", nullptr, ZOOM_BACK)
      .toolbar_button("Zoom in", "ZOOMIN", "ZOOMIN", "ZOOMIN1", nullptr, ZOOM_IN)
      .toolbar_button("Pan Picture|Autoscale", "PAN", "PAND", "PAN1", &T.IPAN)
      .gang(1)
      .toolbar_gap("GAP5")
      .toolbar_button("Toggle Grid Display", "GRID", "GRIDD", "GRID1", &T.IGRID_MODE, GRID_MODE1)
      .toolbar_button("Snap to Grid", "SNAP", "SNAPD", "SNAP1", &T.ISNAP_MODE, SNAP_MODE1)
      .toolbar_gap("GAP5")
      .toolbar_button("Junctions", "JUNCN", "JUNCN1", "JUNCND", &T.IJUNC_CRE, JUNCTION_CRE_MODE)
      .toolbar_button("Branches", "BRANCH", "BRANCH1", "BRANCHD", &T.IBRAN_CRE, BRANCH_CRE_MODE)
      .toolbar_button("Move/merge Junction", "JUNCNM", "JUNCNM1", "JUNCNMD", &T.IJUNC_MOV, JUNCTION_MOV_MODE)
      .toolbar_button("Change connectivity/merge Junction", "ICONC", "ICONC1", "ICONCD", &T.IBRAN_CHA,
                      BRANCH_CHA_MODE)
      .toolbar_gap("GAP5")
      .toolbar_button("Branch details", "BRDETL", "BRDETL1", "BRDETLD", &T.IBRAN_DET, BRANCH_DET_MODE)
      .toolbar_button("Branch diameter", "DIAM", "DIAM1", "DIAMD", &T.IBRAN_DIA, BRANCH_DIA_MODE)
      .toolbar_button("Fluid", "FLUID", "FLUID1", "FLUIDD", &T.IBRAN_FLU, BRANCH_FLU_MODE)
      .toolbar_button("Element details", "ELEM", "ELEM1", "ELEMD", &T.IELEM_DET, ELEMENT_DETAILS)
      .toolbar_gap("GAP5")
      .toolbar_button("Thermal analysis switch", "THRMOK", "THRMNOK", "THRMD", &T.ITHERM_REQ);
}

void build_accelerators(gui::Window& w) {
  w.accelerator("Alt+D", DRAW)
      .accelerator("Alt+Z", ZOOM1)
      .accelerator("Alt+P", PAN1)
      .accelerator("Alt+S", SNAP_MODE)
      .accelerator("Alt+G", GRID_MODE)
      .accelerator("Alt+B", ZOOM_BACK)
      .accelerator("Alt+O", ORTHO_MODE)
      .accelerator("Alt+Shift+Z", SETUP)
      .accelerator("Alt+Shift+z", SETUP);
}

// Graph window 1: XRES x YRES pixels showing XXX x YYY drawing units.
void build_drawing(gui::Window& w) {
  SET_GRAPH_WINDOW_HOST(w);
  PREPARE_GRAPH_WINDOW(1);
  SET_NEW_LINE_REQ(-1);
  SET_WINDOWS_SIZE(SCREEN_SIZING.XRES, SCREEN_SIZING.YRES, SCREEN_SIZING.XXX, SCREEN_SIZING.YYY, 0);
  GSLINI(900000, 0);
  SELECT_GRAPH_WINDOW(1);
}

void build_status_line(gui::Window& w, float font_scaling) {
  CURSOR_POSITION_BLOCK& C = CURSOR_POSITION;
  w.text_size(0.9 * font_scaling)
      .open_box(gui::BoxStyle::STATUS)
      .text_field(C.CURSOR_X, 10)
      .read_only()
      .text_field(C.CURSOR_Y, 10)
      .read_only()
      .text_field(C.CURSOR_Z, 10)
      .read_only()
      .text_field(C.ID_PLANE_STR, 6)
      .read_only()
      .next_cell()
      .text_field(OP_MODE.MODE_TEXT, 80)
      .read_only()
      .close_box();
}

// The title line shown for two seconds while the program starts.
void show_startup_information() {
  gui::Window()
      .background_btnface()
      .window_icon("icon_1")
      .style(gui::TOOL_WINDOW | gui::NO_SYSMENU)
      .text(TITLE_LINE)
      .timer(2.0, ICLOSE)
      .show();
}

// The region shrinks until the window round it fits the work area: the
// frame, menu bar, toolbar and status line as the window layer measures them
// on a copy of the window with an icon of 32 x 32 pixels in the region's place.
void fit_to_work_area(MAIN_WINDOW_GEOMETRY& g, int work_width, int work_height) {
  constexpr int STAND_IN = 32;
  gui::Window probe;
  probe.font("Arial").text_size(g.FONT_SCALING);
  build_menus(probe);
  build_toolbar(probe);
  probe.form_feed().text(" ").icon(gui::Icon::INFORMATION);  // as the region is added
  build_status_line(probe, g.FONT_SCALING);
  int width = 0, height = 0;
  probe.measure(width, height);
  const int across = g.ITWIN == 1 ? work_width / 2 : work_width;
  g.XRES = std::max(200, std::min(g.XRES, across - (width - STAND_IN)));
  g.YRES = std::max(150, std::min(g.YRES, work_height - (height - STAND_IN)));
}

}  // namespace

MAIN_WINDOW_GEOMETRY MAIN_WINDOW_SIZE(int screen_width, int screen_height, int work_right, int work_bottom,
                                      int LFH, int IOPSYS) {
  MAIN_WINDOW_GEOMETRY g;
  // The Windows-metric ratio is an integer division kept as a real.
  float ASPECT = static_cast<float>(screen_height > 0 ? screen_width / screen_height : 0);
  int IXSIZE = work_right, IYSIZE = work_bottom;
  (void)screen_width;
  if (ASPECT > 1.35f) {
    g.ITWIN = 1;
    IXSIZE = work_right / 2;
  }
  if (LFH > 16) {
    g.FONT_SCALING = 0.8f;
    g.XRES = IXSIZE - LFH / 2 - 1;
  } else {
    g.FONT_SCALING = 1.0f;
    g.XRES = IXSIZE - LFH / 2 - 2;
  }
  if (IYSIZE < 601)
    g.YRES = IYSIZE - 8 * IOPSYS - LFH - 91;
  else if (LFH > 16)
    g.YRES = IYSIZE - 8 * IOPSYS - 4 * (LFH + 4) - 5;
  else
    g.YRES = IYSIZE - 8 * IOPSYS - 4 * (LFH + 4) - 15;
  // A tiny work area would leave no region, and the aspect divides by its size.
  g.XRES = std::max(g.XRES, 200);
  g.YRES = std::max(g.YRES, 150);
  return g;
}

void SYSTEST(int& IXP, int& IFH) {
  IXP = 0;  // never the old Windows release that needs 8 more pixels
  IFH = gui::system_font_height();
}

void SET_MAX_JUNCTION(int I) { JUNCTIONS.IP1_NODES_MAX = I; }

int ICLOSE() { return 0; }

int ABOUT_FUNCTION() {
  gui::Window w;
  w.caption("About Velmor for Windows").background_btnface();
  w.font("Arial").bold().text_size(3.0).centre().text("Velmor").bold(false).text_size(1.0);
  for (const char* line : {"Version 2.01 - Build 080512", "", "Calculation of Incompressible Flow", "", "in pipes",
                           "Disclaimer - Whilst every care has been taken",
                           "in the writing of this program, all liability is",
                           "disclaimed  for  any  special,  consequential or",
                           "incidental damages arising from the manufacture,", "sale or use of the program", "",
                           ""})
    w.new_line().centre().text(line);
  w.new_line().centre().button("OK", {}, 7).default_button();
  w.show();
  return 1;
}

void UPDATE_MENU_ICONS() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  for (int* sw : {&T.IBEGIN, &T.IBRANCH_NUM, &T.ICONTINUE, &T.IGRID_MODE, &T.IJUNC_NUM, &T.IORTHO_MODE,
                  &T.ISNAP_MODE, &T.IELEM_DET, &T.IZOOM, &T.IPAN, &T.IPOSN_JOINT, &T.IREF_MODE,
                  &T.IBRANCH_DIAM, &T.IBRANCH_VELS, &T.IBRANCH_HEAD, &T.INQ_MODE, &T.IBEND_TYPE,
                  &T.IDEACT_SYS, &T.IREFPR_NUM, &T.ICONT, &T.ITEMP_PLOT, &T.ICONT_MOD, &T.ITHERM_REQ,
                  &T.ITEXT_MODE, &T.IMOVE_TEXT, &T.IJUNC_MOV, &T.IJUNC_DEL, &T.IJUNC_CRE})
    gui::window_update(*sw);
}

int VELMOR_MAIN() {
  REGISTER_TOOLBAR_PICTURES();
  DO_UPDATE();
  NO_CLOSE_STAT.ISTATUS_NC = 0;
  IHISTORY.NUMBER_OF_HISTORY = 0;
  IHISTORY.IFIRST_REM = 0;
  for (int i = 1; i <= MAX_HISTORY; ++i) {
    HISTORY.HISTORY_FILES(i) = "";
    HISTORY.HISTORY_TEXT(i) = "";
  }
  GET_PATHS();
  NETWORKI.ILEN_LIB = NETWORKT.LIB_LOC.len_trim();
  SET_MAX_JUNCTION(1000);
  show_startup_information();
  DRAWING_TOOLS.IDRAW_MODE = 0;
  OP_MODE.MODE_TEXT = "No mode selected";

  int IOPSYS = 0, LFH = 0;
  SYSTEST(IOPSYS, LFH);
  int sw = 0, sh = 0, left = 0, top = 0, right = 0, bottom = 0;
  gui::screen_size(sw, sh);
  gui::work_area(left, top, right, bottom);
  MAIN_WINDOW_GEOMETRY g = MAIN_WINDOW_SIZE(sw, sh, right, bottom, LFH, IOPSYS);
  fit_to_work_area(g, right - left, bottom - top);
  TWIN_SCREEN.ITWIN = g.ITWIN;
  SCREEN_SIZING.XRES = g.XRES;
  SCREEN_SIZING.YRES = g.YRES;
  SCREEN_SIZING.XXX = 100.0f;
  SCREEN_SIZING.YYY = SCREEN_SIZING.XXX * static_cast<float>(g.YRES) / static_cast<float>(g.XRES);

  FILE_TO_OPEN.STORE_FILE = "";
  FILE_OPENED.STORE_FILE_SHORT = "";
  CANCEL();
  TRSAVE(&VIEWS.ARRAY(1, 1, 1));
  TRSAVE(&VIEWS.ARRAY(1, 1, 2));
  TRSAVE(&VIEWS.ARRAY_3D(1, 1));
  VIEWS.ISETUP_3D = 0;
  CURSOR_POSITION.CURSOR_X = "0.0";
  CURSOR_POSITION.CURSOR_Y = "0.0";
  CURSOR_POSITION.CURSOR_Z = "0.0";
  NEW_SYSTEM1();

  gui::Window w;
  w.font("Arial").text_size(g.FONT_SCALING).bound_caption(FILE_OPENED.BANNER).window_icon("icon_1").position(0, 0);
  build_menus(w);
  build_toolbar(w);
  build_accelerators(w);
  w.timer(1.0, UPDATE_TIME);
  build_drawing(w);
  w.message_hook(522, ONMOUSEWHEEL);
  build_status_line(w, g.FONT_SCALING);
  w.style(gui::NO_FRAME).startup_callback([] {
    IREAD_INITIAL();
    return DRAW();
  });
  w.close_callback(NO_CLOSE);
  w.show();

  SAVEFILES(0);
  return 0;
}
