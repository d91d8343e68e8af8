// The binary network file: the whole document, the display and unit switches,
// the saved views, the pump curves and any valid results, as a stream of
// 4-byte words in records of 128 (the record buffer). Written as version 2005;
// read from version 1000 on, each word only from the version that brought it.
//
// A file is written to a scratch name beside it and moved into place only
// when every word and the close went well, so the old file and its backups
// survive a failed save. A file is read over the open network only after the
// tables were copied aside; a file that breaks a capacity, ends early or is
// not a network file puts the copy back and changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "graphics/graphics.h"
#include "model/file_common.h"
#include "model/model.h"
#include "model/snapshot.h"
#include "platform/files.h"
#include "platform/gui.h"

NODRAW_BLOCK NODRAW;

namespace {

// not reset: set each time the notice opens
int ICONTROL_SAVE = 0;  // the save notice's control variable

// ---------------------------------------------------------------------------
// Writing.

void put_matrix(int& ip, const float* m) {
  for (int i = 0; i < 16; ++i) PUTVAL(ip, m[i]);
}

void put_header(int& ip) {
  IPUTVAL(ip, NETWORK_FILE_VERSION);
  IPUTVAL(ip, JUNCTIONS.JUNC_REF);
  IPUTVAL(ip, BRANCHES.JBRANCH_REF);
  PUTVAL(ip, JUNCTIONS.SNAP_SIZE(1));
  PUTVAL(ip, JUNCTIONS.SNAP_SIZE(2));
  IPUTVAL(ip, JUNCTIONS.NJUNCTION);
  IPUTVAL(ip, BRANCHES.NBRANCH);
  IPUTVAL(ip, PUMP_DATA.NPUMP);
  IPUTVAL(ip, BRANCHES.ID_CURRENT);
  IPUTVAL(ip, ELEMENTS.ID_ELEM);
  IPUTVAL(ip, PUMP_DATA.IPUMP_POS);
}

void put_links_and_controllers(int& ip) {
  IPUTVAL(ip, LINKS.NLINK_DEF);
  IPUTVAL(ip, LINK_DATA.NLINK_COUNT);
  for (int i = 1; i <= LINKS.NLINK_DEF; ++i) {
    IPUTVAL(ip, LINKS.LINK_REF(i));
    IPUTVAL(ip, LINKS.LINK_TYPE(i));
    IPUTVAL(ip, LINKS.LINK_INVERT(i));
    PUTVAL(ip, LINKS.XY_LINK(1, i));
    PUTVAL(ip, LINKS.XY_LINK(2, i));
    PUTVAL(ip, LINKS.HEAT_AREA(i));
    PUTVAL(ip, LINKS.HEAT_COEFF(i));
  }
  const CONTROLLERS_BLOCK& C = CONTROLLERS;
  IPUTVAL(ip, C.NCONT_DEF);
  for (int i = 1; i <= C.NCONT_DEF; ++i) {
    IPUTVAL(ip, C.ICONT_REF(i));
    IPUTVAL(ip, C.ICONT_TYPE(i));
    IPUTVAL(ip, C.ICONT_INVERT(i));
    PUTVAL(ip, C.XY_CONT(1, i));
    PUTVAL(ip, C.XY_CONT(2, i));
    PUTVAL(ip, C.RANGE_MEASURE(1, i));
    PUTVAL(ip, C.RANGE_MEASURE(2, i));
    PUTVAL(ip, C.RANGE_OUTPUT(1, i));
    PUTVAL(ip, C.RANGE_OUTPUT(2, i));
    IPUTVAL(ip, C.ICONT_DISABLE(i));
    PUTVAL(ip, C.CONT_WEIGHT(i));
    IPUTVAL(ip, C.ICONT_MONITOR(i));
    PUTVAL(ip, C.CONT_HYSTERESIS(i));
  }
}

void put_settings(int& ip) {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  IPUTVAL(ip, PFDAT.NREFPR);
  IPUTVAL(ip, T.IBEND_TYPE);
  IPUTVAL(ip, T.ISNAP_MODE);
  IPUTVAL(ip, T.IDRAW_MODE);
  put_matrix(ip, VIEWS.ARRAY.plane(1));
  put_matrix(ip, VIEWS.ARRAY.plane(2));
  put_matrix(ip, VIEWS.ARRAY_3D.data());
  put_matrix(ip, VIEWS.REVERSE_3D.data());
  IPUTVAL(ip, VIEWS.ISETUP_3D);
  for (int v : {T.IJUNC_NUM, T.IJUNC_DISPL, T.IJUNC_PRES, T.IJUNC_PRES_ABS, T.IREFPR_NUM, T.IBRANCH_NUM,
                T.IBRANCH_NAM, T.IBRANCH_DIAM, T.IDRAW_DIRECT, T.IBRANCH_HEAD, T.IBRANCH_FLOW, T.IBRANCH_VELS,
                T.ITEMP_PLOT})
    IPUTVAL(ip, v);
  PUTTEXT(ip, Text<12>(DATES.ETAD).view());
  PUTTEXT(ip, Text<12>(DATES.EMIT).view());
  IPUTVAL(ip, T.ITHERM_REQ);
  LPUTVAL(ip, THERMAL.THERMAL_REQUIRED);
  for (int v : {T.IPASCAL, T.IM3_PER_SEC, T.IM3_PER_HR, T.ILITRE_PER_MIN, T.IKG_PER_SEC}) IPUTVAL(ip, v);
  PUTVAL(ip, PERMISSABLE_ERROR.TOLE);
  PUTVAL(ip, PERMISSABLE_ERROR.TEMP_ERR_MAX);
  PUTTEXT(ip, DESCRIPT.TITLE.view());
  for (int i = 1; i <= 10; ++i) PUTTEXT(ip, DESCRIPT.TEXT_DESCR(i).view());
}

void put_junctions_and_branches(int& ip) {
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    IPUTVAL(ip, v.id);
    PUTVAL(ip, v.x);
    PUTVAL(ip, v.y);
    for (int c = 1; c <= 3; ++c) PUTVAL(ip, v.xyz(c));
  }
  const BRANCHES_BLOCK& B = BRANCHES;
  for (int b = 1; b <= B.NBRANCH; ++b) {
    IPUTVAL(ip, B.ISTART(b));
    IPUTVAL(ip, B.IEND(b));
    PUTVAL(ip, B.BRANCH_DIA(b));
    PUTVAL(ip, B.BRANCH_ROUGH(b));
    PUTVAL(ip, B.BRANCH_VISC(b));
    PUTVAL(ip, B.BRANCH_DENS(b));
    PUTVAL(ip, B.BRANCH_TEMP(b));
    PUTVAL(ip, B.BRANCH_CP(b));
    PUTVAL(ip, B.BRANCH_VAP(b));
    IPUTVAL(ip, B.IFLUID_TYPE(b));
    IPUTVAL(ip, B.IENLARGE(b));
    IPUTVAL(ip, B.ITEE_START(b));
    IPUTVAL(ip, B.ITEE_END(b));
    IPUTVAL(ip, B.NELEM(b));
    IPUTVAL(ip, B.IDEACTIVATE(b));
    PUTTEXT(ip, BRANCHES_TEXT.BRANCH_NAMES(b).view());
  }
}

void put_element(int& ip, int j) {
  const ELEMENTS_BLOCK& E = ELEMENTS;
  IPUTVAL(ip, E.ITYPE_EL(j));
  for (int k = 1; k <= 11; ++k) PUTVAL(ip, E.EL_DATA(k, j));
  for (int k = 1; k <= 7; ++k) IPUTVAL(ip, E.IEL_DATA(k, j));
  PUTVAL(ip, E.EL_PROPORTION(j));
  for (int k = 1; k <= 3; ++k) PUTVAL(ip, E.XYZ_ELEM(k, j));
  PUTTEXT(ip, ELEMENTS_TEXT.ELEMENT_NAME(j).view());
}

// The slot after the last element of a full list has no table entry: it is
// written as an empty record, so the layout stays that of every other file.
void put_empty_element(int& ip) {
  IPUTVAL(ip, 0);
  for (int k = 1; k <= 11; ++k) PUTVAL(ip, 0.0f);
  for (int k = 1; k <= 7; ++k) IPUTVAL(ip, 0);
  PUTVAL(ip, 0.0f);
  for (int k = 1; k <= 3; ++k) PUTVAL(ip, 0.0f);
  PUTTEXT(ip, Text<16>().view());
}

void put_elements(int& ip) {
  int count = BRANCHES.NBRANCH == 0 ? 0 : BRANCHES.IELEM_POS(BRANCHES.NBRANCH) + BRANCHES.NELEM(BRANCHES.NBRANCH);
  if (count > MAX_ELEMENTS + 1) count = MAX_ELEMENTS + 1;
  IPUTVAL(ip, count);
  for (int j = 1; j <= count; ++j) {
    if (j <= MAX_ELEMENTS)
      put_element(ip, j);
    else
      put_empty_element(ip);
  }
}

void put_pumps(int& ip) {
  const PUMP_DATA_BLOCK& P = PUMP_DATA;
  for (int p = 1; p <= P.NPUMP; ++p) {
    // The file always offers every point; the count in use stays, so that a
    // save changes nothing the analysis reads.
    IPUTVAL(ip, MAX_PUMP_POINTS);
    for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
      PUTVAL(ip, P.FLOW(j, p));
      PUTVAL(ip, P.HEAD(j, p));
      PUTVAL(ip, P.HEADNPSH(j, p));
      PUTVAL(ip, P.FLOWPOWR(j, p));
      PUTVAL(ip, P.FLOWEFFY(j, p));
    }
    PUTVAL(ip, P.PUMP_SPEED_STORE(p));
    PUTVAL(ip, P.PUMP_DISPLAY_STORE(p));
    PUTVAL(ip, P.DUTY_FLOW_STORE(p));
    PUTVAL(ip, P.NPSH_MARGIN1_STORE(p));
    PUTVAL(ip, P.NPSH_MARGIN2_STORE(p));
    PUTVAL(ip, P.NPSH_MARGIN2_FLOW_STORE(p));
    IPUTVAL(ip, P.ISMOOTH_MARGIN_STORE(p));
    PUTTEXT(ip, PUMPDATA_TEXT.PUMPID(p).view());
  }
}

void put_references_and_texts(int& ip) {
  for (int i = 1; i <= PFDAT.NREFPR; ++i) {
    IPUTVAL(ip, PFDA3.IDRNOL(i));
    PUTVAL(ip, PFDA3.RNOINP(i));
    PUTVAL(ip, PFDA3.RSPINP(i));
  }
  const TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  IPUTVAL(ip, T.NTEXT);
  for (int i = 1; i <= T.NTEXT; ++i) {
    PUTTEXT(ip, TEXT_DATA2.TEXT_STRINGS(i).view());
    PUTVAL(ip, T.XYTEXT(1, i));
    PUTVAL(ip, T.XYTEXT(2, i));
    PUTVAL(ip, T.XYLEADER(1, i));
    PUTVAL(ip, T.XYLEADER(2, i));
    PUTVAL(ip, T.TEXT_ANGLE(i));
    PUTVAL(ip, T.TEXT_SIZE(i));
    IPUTVAL(ip, T.ITEXT_TYPE(i));
    IPUTVAL(ip, 0);
  }
}

// Results that do not fit the network (a stale table) are not stored.
bool results_fit_network() {
  if (PFDAT.NNODE < 0 || PFDAT.NNODE > MAX_NODES) return false;
  int n = PFDA4.NBRANCH_REQUIRED;
  if (n < 0 || n > MAX_REQUIRED) return false;
  for (int ii = 1; ii <= n; ++ii) {
    int b = PFDA4.IREQUIRED_BRANCH(ii);
    if (b < 1 || b > BRANCHES.NBRANCH) return false;
  }
  return true;
}

void put_results(int& ip) {
  bool valid = RESULTS_VALID() && results_fit_network();
  IPUTVAL(ip, valid ? 1 : 0);
  if (!valid) return;
  IPUTVAL(ip, PFDAT.NNODE);
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    IPUTVAL(ip, PFDA4.NODMAP(k));
    PUTVAL(ip, PFDA7.PNODE(k));
  }
  IPUTVAL(ip, PFDA4.NBRANCH_REQUIRED);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    int b = PFDA4.IREQUIRED_BRANCH(ii);
    IPUTVAL(ip, b);
    PUTVAL(ip, PFDA7.Q0(ii));
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      int j = IGET_JPOS(b, k);
      PUTVAL(ip, ELEMENTS.SPARE_DATA(1, j));
      PUTVAL(ip, ELEMENTS.ELEM_VISC(j));
      PUTVAL(ip, ELEMENTS.ELEM_DENS(j));
      PUTVAL(ip, ELEMENTS.ELEM_CP(j));
      PUTVAL(ip, ELEMENTS.ELEM_VAP(j));
    }
  }
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) PUTVAL(ip, PFDA7.TNODE(s, 1));
}

// The whole stream into the open channel; the end mark completes the last
// record. The junction counter is raised past the ids in use first, so the
// file never hands out an id it holds.
void put_network() {
  RAISE_JUNCTION_COUNTER();
  START_RECORDS();
  int ip = 1;
  put_header(ip);
  put_links_and_controllers(ip);
  put_settings(ip);
  put_junctions_and_branches(ip);
  put_elements(ip);
  put_pumps(ip);
  put_references_and_texts(ip);
  put_results(ip);
  ip = RECORD_WORDS;
  IPUTVAL(ip, 9999);
}

bool blank_or_wild(const Text<256>& name) { return name.blank() || name.contains("*"); }

std::string trimmed_name() { return FILE_TO_OPEN.STORE_FILE.trim(); }

}  // namespace

void SAVING(int& ICONTROL, TextRef FILE) {
  gui::Window()
      .background_btnface()
      .caption("Save File")
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
      .centre()
      .text("Saving File")
      .new_line()
      .centre()
      .text(FILE.trimmed())
      .leave_open(ICONTROL)
      .show();
}

static void close_saving() {
  ICONTROL_SAVE = 0;
  gui::window_update(ICONTROL_SAVE);
}

namespace {

// FILE with the extension "VM" + the digit g.
std::string backup_name(const std::string& file, int g) {
  Text<512> w(file);
  DEFAULT_EXTENSION(w, "VM" + std::to_string(g), 0);
  return w.trim();
}

// The older generations move up by renames, each whole; the newest is a
// second name of the file itself, so the file never leaves its own name.
// Not 0 when that newest one could not be made: the file must then not be
// replaced, as nothing would keep what it holds.
int rotate_backups(const std::string& file) {
  FILE_DELETE(backup_name(file, 9));
  for (int g = 9; g >= 2; --g) FILE_RENAME(backup_name(file, g - 1), backup_name(file, g));
  return FILE_KEEP_COPY(file, backup_name(file, 1));
}

// The box names the file and why it cannot be saved under that name.
void refuse_name(const std::string& why) {
  const std::string name = trimmed_name();
  RESTORE_OPEN_FILE_NAME();
  FILE_MESSAGE("File save error", REFUSED_NAME_TEXT(name, why));
}

}  // namespace

void BACKUP_FILES(TextRef FILE) { (void)rotate_backups(FILE_LINK_TARGET(std::string(FILE.trimmed()))); }

int SAVE_NETWORK() {
  if (blank_or_wild(FILE_TO_OPEN.STORE_FILE)) {
    Text<256> chosen = FILE_TO_OPEN.STORE_FILE;
    gui::save_file_dialog("Save file", chosen, {{"All files", "*.*"}});
    if (chosen.blank()) return 1;  // the user cancelled: nothing to tell
    if (blank_or_wild(chosen))
      FILE_TO_OPEN.STORE_FILE = chosen;
    else if (!TAKE_SAVE_NAME(chosen.trimmed()))
      return 1;
  }
  if (blank_or_wild(FILE_TO_OPEN.STORE_FILE)) {
    FILE_MESSAGE("File save error",
                 REFUSED_NAME_TEXT(trimmed_name(), FILE_TO_OPEN.STORE_FILE.blank() ? "it is blank" : "it holds a \"*\""));
    return 1;
  }
  std::string why;
  const std::string target = SAVE_TARGET("vlm", why);
  if (target.empty()) {
    refuse_name(why);
    return 1;
  }
  bool scratch = SCRATCH_NAME();
  if (!scratch) CLEAR_MODES();
  // The view shown travels with the file.
  if (DRAWING_TOOLS.IDRAW_MODE == 0) {
    TRSAVE(VIEWS.ARRAY.plane(1));
  } else {
    TRSAVE(VIEWS.ARRAY.plane(2));
    TRSAVE_3D(VIEWS.ARRAY_3D);
  }

  // The network goes to a new file beside the target and takes the target's
  // name in one step once it is whole on the disk: the name always holds a
  // complete network, whatever another save or a power cut does meanwhile.
  const std::string shown = trimmed_name();
  std::string temporary;
  Text<40> short_name = gui::shown_file_name(SHORT_FILE_NAME(shown), 40);
  SAVING(ICONTROL_SAVE, short_name);
  int rc = FILE_OPEN_RECORDS_BESIDE(NETWORK_UNIT, target, temporary);
  if (rc == 0) {
    put_network();
    rc = PUTGET.IO_STATUS;
    int close_rc = FILE_CLOSE_SYNCED(NETWORK_UNIT);
    if (rc == 0) rc = close_rc;
  }
  close_saving();
  std::string failed = "The file " + SHOWN_NAME(shown) + " could not be written.";
  if (rc == 0 && !scratch && FILE_EXISTS(target)) {
    rc = rotate_backups(target);
    if (rc != 0) failed = "The backup " + SHOWN_NAME(backup_name(target, 1)) + " could not be made.";
  }
  if (rc == 0) rc = FILE_REPLACE(temporary, target);
  if (rc != 0) {
    if (!temporary.empty()) FILE_DELETE(temporary);
    if (!scratch) RESTORE_OPEN_FILE_NAME();
    FILE_MESSAGE("File save error", failed + "\nThe network was not saved.");
    return rc;
  }
  if (!scratch) {
    NOTE_OPEN_FILE();
    SET_BANNER_FROM_FILE();
    OP_MODE.MODE_TEXT = STATUS_NAMING("File saved:", shown);
    ADD_HISTORY(FILE_TO_OPEN.STORE_FILE);
    // The file now holds the network as it is.
    NO_CHANGES();
  }
  SHOW_STATUS();
  return 0;
}

int SAVE_FILE() {
  SAVE_NETWORK();
  return 2;
}

// ---------------------------------------------------------------------------
// Reading.

namespace {

// The reader's state: the file's version, and the first fault found.
struct Reader {
  int ip = 1;
  int version = 0;
  std::string fault;
  // A view code no view answers to, read as the plan view.
  bool unknown_view = false;

  bool from(int v) const { return version >= v; }
  bool ok() const { return fault.empty(); }
  void refuse(const std::string& why) {
    if (fault.empty()) fault = why;
  }
  int i() {
    int v = 0;
    IGETVAL(ip, v);
    return v;
  }
  float r() {
    float v = 0.0f;
    GETVAL(ip, v);
    return v;
  }
  bool l() {
    bool v = false;
    LGETVAL(ip, v);
    return v;
  }
  // A count that must lie in 0..most.
  int count(const char* what, int most) {
    int n = i();
    if (n < 0 || n > most) {
      refuse(std::string("the number of ") + what + " (" + std::to_string(n) + ") is outside 0.." +
             std::to_string(most));
      return 0;
    }
    return n;
  }
  void matrix(float* m) {
    for (int k = 0; k < 16; ++k) m[k] = r();
  }
};

void get_header(Reader& rd) {
  rd.version = rd.i();
  if (rd.version < OLDEST_NETWORK_FILE_VERSION || rd.version > NETWORK_FILE_VERSION) {
    rd.refuse("it is not a network file of a known version");
    return;
  }
  JUNCTIONS.JUNC_REF = rd.i();
  BRANCHES.JBRANCH_REF = rd.i();
  JUNCTIONS.SNAP_SIZE(1) = rd.r();
  if (JUNCTIONS.SNAP_SIZE(1) < 1.0e-6f) JUNCTIONS.SNAP_SIZE(1) = 1.0f;
  JUNCTIONS.SNAP_SIZE(2) = rd.from(1009) ? rd.r() : 0.0f;
  if (JUNCTIONS.SNAP_SIZE(2) < 1.0e-6f) JUNCTIONS.SNAP_SIZE(2) = 0.01f;
  JUNCTIONS.NJUNCTION = rd.count("junctions", MAX_JUNCTIONS);
  BRANCHES.NBRANCH = rd.count("branches", MAX_BRANCHES);
  PUMP_DATA.NPUMP = rd.count("pump curves", MAX_PUMPS);
  BRANCHES.ID_CURRENT = rd.i();
  ELEMENTS.ID_ELEM = rd.i();
  PUMP_DATA.IPUMP_POS = rd.i();
}

void get_links_and_controllers(Reader& rd) {
  if (rd.from(1016)) {
    LINKS.NLINK_DEF = rd.count("links", MAX_LINKS);
    LINK_DATA.NLINK_COUNT = rd.i();
    for (int i = 1; i <= LINKS.NLINK_DEF; ++i) {
      LINKS.LINK_REF(i) = rd.i();
      LINKS.LINK_TYPE(i) = rd.i();
      LINKS.LINK_INVERT(i) = rd.i();
      LINKS.XY_LINK(1, i) = rd.r();
      LINKS.XY_LINK(2, i) = rd.r();
      LINKS.HEAT_AREA(i) = rd.from(1024) ? rd.r() : 1.0f;
      LINKS.HEAT_COEFF(i) = rd.from(1024) ? rd.r() : 1.0f;
    }
  }
  if (rd.from(1017)) {
    CONTROLLERS_BLOCK& C = CONTROLLERS;
    C.NCONT_DEF = rd.count("controllers", MAX_CONTROLLERS);
    for (int i = 1; i <= C.NCONT_DEF; ++i) {
      C.ICONT_REF(i) = rd.i();
      C.ICONT_TYPE(i) = rd.i();
      C.ICONT_INVERT(i) = rd.i();
      C.XY_CONT(1, i) = rd.r();
      C.XY_CONT(2, i) = rd.r();
      C.RANGE_MEASURE(1, i) = rd.r();
      C.RANGE_MEASURE(2, i) = rd.r();
      C.RANGE_OUTPUT(1, i) = rd.r();
      C.RANGE_OUTPUT(2, i) = rd.r();
      C.ICONT_DISABLE(i) = rd.from(1018) ? rd.i() : 0;
      C.CONT_WEIGHT(i) = rd.from(1018) ? rd.r() : 0.1f;
      C.ICONT_MONITOR(i) = rd.from(1019) ? rd.i() : 1;
      C.CONT_HYSTERESIS(i) = rd.from(1020) ? rd.r() : 1.0f;
    }
  }
}

void get_settings(Reader& rd) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  PFDAT.NREFPR = rd.from(1001) ? rd.count("reference pressures", MAX_REFPR) : 0;
  if (rd.from(1006)) {
    T.IBEND_TYPE = rd.i();
    T.ISNAP_MODE = rd.i();
  }
  if (rd.from(1008)) {
    T.IDRAW_MODE = rd.i();
    // Only the plan (0) and the isometric view (2) are ever drawn; any other
    // code would leave the drawing blank with no menu to bring it back. An
    // odd code is a dialog over a view (2 x the view + 1): its view.
    if (T.IDRAW_MODE == 1 || T.IDRAW_MODE == 3) T.IDRAW_MODE -= 1;
    if (T.IDRAW_MODE != 0 && T.IDRAW_MODE != 2) {
      T.IDRAW_MODE = 0;
      rd.unknown_view = true;
    }
  }
  if (rd.from(1002)) rd.matrix(VIEWS.ARRAY.plane(1));
  if (rd.from(1008)) {
    rd.matrix(VIEWS.ARRAY.plane(2));
    rd.matrix(VIEWS.ARRAY_3D.data());
    rd.matrix(VIEWS.REVERSE_3D.data());
    VIEWS.ISETUP_3D = rd.i();
  }
  if (rd.from(1003)) {
    T.IJUNC_NUM = rd.i();
    if (rd.from(1028)) T.IJUNC_DISPL = rd.i();
    T.IJUNC_PRES = rd.i();
    if (rd.from(2005)) T.IJUNC_PRES_ABS = rd.i();
    if (rd.from(1013)) T.IREFPR_NUM = rd.i();
    T.IBRANCH_NUM = rd.i();
    T.IBRANCH_NAM = rd.i();
    T.IBRANCH_DIAM = rd.i();
    if (rd.from(2000)) T.IDRAW_DIRECT = rd.i();
    T.IBRANCH_HEAD = rd.i();
    T.IBRANCH_FLOW = rd.i();
    T.IBRANCH_VELS = rd.i();
    if (rd.from(1017)) T.ITEMP_PLOT = rd.i();
    if (rd.from(1021)) {
      Text<12> stamp;
      GETTEXT(rd.ip, stamp);
      DATES.ETAD = stamp.view();
      GETTEXT(rd.ip, stamp);
      DATES.EMIT = stamp.view();
      T.ITHERM_REQ = rd.i();
      THERMAL.THERMAL_REQUIRED = rd.l();
    }
  }
  if (rd.from(1011)) {
    T.IPASCAL = rd.i();
    T.IBAR = T.IPASCAL == 1 ? 0 : 1;  // a switch is on only when it is 1
    T.IM3_PER_SEC = rd.i();
    T.IM3_PER_HR = rd.i();
    T.ILITRE_PER_MIN = rd.i();
    if (rd.from(1025)) T.IKG_PER_SEC = rd.i();
  }
  if (rd.from(1025)) {
    PERMISSABLE_ERROR.TOLE = rd.r();
    PERMISSABLE_ERROR.TEMP_ERR_MAX = rd.r();
  }
  if (rd.from(1010)) {
    GETTEXT(rd.ip, DESCRIPT.TITLE);
    for (int i = 1; i <= 10; ++i) GETTEXT(rd.ip, DESCRIPT.TEXT_DESCR(i));
  }
}

void get_junctions_and_branches(Reader& rd) {
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) {
    VERTEX& v = JUNCTIONS.JUNC(s);
    v.id = rd.i();
    if (v.id == INT32_MIN) rd.refuse("a junction number is out of range");
    v.x = rd.r();
    v.y = rd.r();
    if (rd.from(1008))
      for (int c = 1; c <= 3; ++c) v.xyz(c) = rd.r();
  }
  BRANCHES_BLOCK& B = BRANCHES;
  long total = 0;
  for (int b = 1; b <= B.NBRANCH && rd.ok(); ++b) {
    B.ISTART(b) = rd.i();
    B.IEND(b) = rd.i();
    // Lookups take the ends' magnitudes; the most negative integer has none.
    if (B.ISTART(b) == INT32_MIN || B.IEND(b) == INT32_MIN) rd.refuse("a branch end is out of range");
    B.BRANCH_DIA(b) = rd.r();
    B.BRANCH_ROUGH(b) = rd.r();
    if (rd.from(1005)) B.BRANCH_VISC(b) = rd.r();
    if (rd.from(1009)) {
      B.BRANCH_DENS(b) = rd.r();
      B.BRANCH_TEMP(b) = rd.r();
    }
    if (rd.from(1016)) {
      B.BRANCH_CP(b) = rd.r();
      B.BRANCH_VAP(b) = rd.r();
      B.IFLUID_TYPE(b) = rd.i();
      if (B.IFLUID_TYPE(b) < 0 || B.IFLUID_TYPE(b) > MAX_FLUID_TYPES)
        rd.refuse("a branch names fluid " + std::to_string(B.IFLUID_TYPE(b)) + ", which is not in the fluid list");
    } else if (rd.from(1005)) {
      // Water's values, with the typed properties used as they stand.
      B.BRANCH_CP(b) = 4.183f;
      B.BRANCH_VAP(b) = 0.0234f;
      B.IFLUID_TYPE(b) = 1;
    }
    if (rd.from(1007)) B.IENLARGE(b) = rd.i();
    if (rd.from(1026)) {
      B.ITEE_START(b) = rd.i();
      B.ITEE_END(b) = rd.i();
    }
    B.NELEM(b) = rd.i();
    if (B.NELEM(b) < 0) rd.refuse("a branch has a negative number of elements");
    total += B.NELEM(b);
    if (total > MAX_ELEMENTS) rd.refuse("its branches hold more than " + std::to_string(MAX_ELEMENTS) + " elements");
    if (rd.from(1011)) B.IDEACTIVATE(b) = rd.i();
    GETTEXT(rd.ip, BRANCHES_TEXT.BRANCH_NAMES(b));
  }
}

// Old option words and loss data brought to the present meaning.
void convert_element(const Reader& rd, int j) {
  ELEMENTS_BLOCK& E = ELEMENTS;
  int kind = E.ITYPE_EL(j);
  int built, kv, kq, guide, plug, tilt, dual, swing, flow_control, check, hex;
  if (!rd.from(1014) && (is_valve(kind) || kind == KIND_CHECK_VALVE || kind == KIND_NOZZLE || kind == KIND_FILTER)) {
    DECODE_VALVE(E.IEL_DATA(1, j), built, kv, kq, guide, plug, tilt, dual, swing, flow_control, check, hex);
    if (kind == KIND_CHECK_VALVE && E.EL_DATA(6, j) < 1.0e-6f) {
      built = 1;
      ENCODE_VALVE(E.IEL_DATA(1, j), built, kv, kq, guide, plug, tilt, dual, swing, flow_control, check, hex);
    }
    if (built == 1) {
      E.EL_DATA(9, j) = E.EL_DATA(6, j);
      E.EL_DATA(6, j) = 0.0f;
    } else {
      E.EL_DATA(9, j) = kind == KIND_FILTER ? 0.0f : 1.0f;
    }
  }
  if (!rd.from(1004) && kind == KIND_NOZZLE) {
    DECODE_VALVE(E.IEL_DATA(1, j), built, kv, kq, guide, plug, tilt, dual, swing, flow_control, check, hex);
    if (kq == 1) E.EL_DATA(6, j) /= 12960000.0f;  // (m3/h)^2 to (m3/s)^2: 3600 squared
  }
}

void get_element(Reader& rd, int j) {
  ELEMENTS_BLOCK& E = ELEMENTS;
  E.ITYPE_EL(j) = rd.i();
  if (E.ITYPE_EL(j) < KIND_NULL || E.ITYPE_EL(j) > KIND_LAST_ELEMENT)
    rd.refuse("an element is of kind " + std::to_string(E.ITYPE_EL(j)) + ", which does not exist");
  for (int k = 1; k <= 8; ++k) E.EL_DATA(k, j) = rd.r();
  for (int k = 9; k <= 10; ++k) E.EL_DATA(k, j) = rd.from(1014) ? rd.r() : 0.0f;
  E.EL_DATA(11, j) = rd.from(2001) ? rd.r() : 0.0f;
  for (int k = 1; k <= 3; ++k) E.IEL_DATA(k, j) = rd.i();
  for (int k = 4; k <= 5; ++k) E.IEL_DATA(k, j) = rd.from(1015) ? rd.i() : 0;
  for (int k = 6; k <= 7; ++k) E.IEL_DATA(k, j) = rd.from(1027) ? rd.i() : 0;
  convert_element(rd, j);
  E.EL_PROPORTION(j) = rd.r();
  if (rd.from(1008))
    for (int k = 1; k <= 3; ++k) E.XYZ_ELEM(k, j) = rd.r();
  GETTEXT(rd.ip, ELEMENTS_TEXT.ELEMENT_NAME(j));
}

// The record after a full list: read over and dropped.
void skip_element(Reader& rd) {
  int words = 1 + 8 + (rd.from(1014) ? 2 : 0) + (rd.from(2001) ? 1 : 0) + 3 + (rd.from(1015) ? 2 : 0) +
              (rd.from(1027) ? 2 : 0) + 1 + (rd.from(1008) ? 3 : 0) + 4;
  for (int k = 0; k < words; ++k) rd.i();
}

void get_elements(Reader& rd) {
  int count = rd.count("element records", MAX_ELEMENTS + 1);
  int in_use = 0;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) in_use += BRANCHES.NELEM(b);
  if (count < in_use) rd.refuse("it holds fewer element records than its branches have elements");
  for (int j = 1; j <= count && rd.ok(); ++j) {
    if (j <= MAX_ELEMENTS)
      get_element(rd, j);
    else
      skip_element(rd);
  }
}

void get_pumps(Reader& rd) {
  PUMP_DATA_BLOCK& P = PUMP_DATA;
  for (int p = 1; p <= P.NPUMP && rd.ok(); ++p) {
    P.NHEAD_VALS(p) = rd.from(1012) ? rd.count("pump curve points", MAX_PUMP_POINTS) : 3;
    for (int j = 1; j <= P.NHEAD_VALS(p); ++j) {
      P.FLOW(j, p) = rd.r();
      P.HEAD(j, p) = rd.r();
      P.HEADNPSH(j, p) = rd.from(2001) ? rd.r() : 0.0f;
      P.FLOWPOWR(j, p) = rd.from(2001) ? rd.r() : 0.0f;
      P.FLOWEFFY(j, p) = rd.from(2002) ? rd.r() : 0.0f;
    }
    if (rd.from(2001)) {
      P.PUMP_SPEED_STORE(p) = rd.r();
      P.PUMP_DISPLAY_STORE(p) = rd.r();
      P.DUTY_FLOW_STORE(p) = rd.r();
    }
    P.NPSH_MARGIN1_STORE(p) = rd.from(2004) ? rd.r() : 0.0f;
    P.NPSH_MARGIN2_STORE(p) = rd.from(2004) ? rd.r() : 0.0f;
    P.NPSH_MARGIN2_FLOW_STORE(p) = rd.from(2004) ? rd.r() : 0.0f;
    P.ISMOOTH_MARGIN_STORE(p) = rd.from(2004) ? rd.i() : 0;
    if (rd.from(2001)) {
      GETTEXT(rd.ip, PUMPDATA_TEXT.PUMPID(p));
    } else {
      Text<24> old_name;
      GETTEXT(rd.ip, old_name);
      PUMPDATA_TEXT.PUMPID(p) = old_name;
    }
    if (rd.version > 2002) P.NHEAD_VALS(p) = MAX_PUMP_POINTS;
  }
}

void get_references_and_texts(Reader& rd) {
  if (rd.from(1001))
    for (int i = 1; i <= PFDAT.NREFPR; ++i) {
      PFDA3.IDRNOL(i) = rd.i();
      PFDA3.RNOINP(i) = rd.r();
      if (rd.from(2003)) PFDA3.RSPINP(i) = rd.r();
    }
  if (!rd.from(1022)) return;
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  T.NTEXT = rd.count("texts", MAX_TEXTS);
  for (int i = 1; i <= T.NTEXT; ++i) {
    GETTEXT(rd.ip, TEXT_DATA2.TEXT_STRINGS(i));
    T.XYTEXT(1, i) = rd.r();
    T.XYTEXT(2, i) = rd.r();
    T.XYLEADER(1, i) = rd.r();
    T.XYLEADER(2, i) = rd.r();
    T.TEXT_ANGLE(i) = rd.r();
    T.TEXT_SIZE(i) = rd.r();
    T.ITEXT_TYPE(i) = rd.i();
    rd.i();  // reserved
  }
}

void get_results(Reader& rd) {
  if (!rd.from(1021)) return;
  PFDAT.ICAL = rd.i() == 1 ? 1 : 0;
  PFDAT.LAWS_KEPT = 0;  // the file holds no branch laws
  if (PFDAT.ICAL != 1) return;
  PFDAT.NNODE = rd.count("result nodes", MAX_NODES);
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    PFDA4.NODMAP(k) = rd.i();
    PFDA7.PNODE(k) = rd.r();
  }
  PFDA4.NBRANCH_REQUIRED = rd.count("analysed branches", BRANCHES.NBRANCH);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED && rd.ok(); ++ii) {
    int b = rd.i();
    if (b < 1 || b > BRANCHES.NBRANCH) {
      rd.refuse("its results name branch " + std::to_string(b) + ", which it does not hold");
      return;
    }
    PFDA4.IREQUIRED_BRANCH(ii) = b;
    PFDA7.Q0(ii) = rd.r();
    if (!rd.from(1023)) continue;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      int j = IGET_JPOS(b, k);
      ELEMENTS.SPARE_DATA(1, j) = rd.r();
      ELEMENTS.ELEM_VISC(j) = rd.r();
      ELEMENTS.ELEM_DENS(j) = rd.r();
      ELEMENTS.ELEM_CP(j) = rd.r();
      ELEMENTS.ELEM_VAP(j) = rd.r();
    }
  }
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) PFDA7.TNODE(s, 1) = rd.r();
}

// The current branch and element, the pump shown: editor state, repaired
// rather than refused when they point outside the network read.
void repair_current_items() {
  if (BRANCHES.ID_CURRENT < 0 || BRANCHES.ID_CURRENT > BRANCHES.NBRANCH) BRANCHES.ID_CURRENT = 0;
  int most = BRANCHES.ID_CURRENT > 0 ? BRANCHES.NELEM(BRANCHES.ID_CURRENT) : MAX_ELEMENTS;
  if (ELEMENTS.ID_ELEM < 0 || ELEMENTS.ID_ELEM > most) ELEMENTS.ID_ELEM = 0;
  if (PUMP_DATA.IPUMP_POS < 0 || PUMP_DATA.IPUMP_POS > PUMP_DATA.NPUMP)
    PUMP_DATA.IPUMP_POS = PUMP_DATA.NPUMP > 0 ? 1 : 0;
}

void get_network(Reader& rd) {
  START_RECORDS();
  rd.ip = 1;
  get_header(rd);
  if (rd.ok()) get_links_and_controllers(rd);
  if (rd.ok()) get_settings(rd);
  if (rd.ok()) get_junctions_and_branches(rd);
  if (rd.ok()) get_elements(rd);
  if (rd.ok()) get_pumps(rd);
  if (rd.ok()) get_references_and_texts(rd);
  if (!rd.ok()) return;
  UPDATE_IELEM_POS();
  get_results(rd);
  if (rd.ok()) repair_current_items();
}

}  // namespace

namespace {

// True when the 2-D view M (storage order) maps the plane onto the paper
// rather than onto a line or a point: the test the kernel's inverse makes.
bool view_can_show(const float* M) {
  const float D = M[0] * M[5] - M[4] * M[1];
  return std::fabs(D) >= 1.0e-8f;
}

}  // namespace

int READ_NETWORK() {
  bool scratch = SCRATCH_NAME();
  SAVE_MODEL_STATE();
  int entry_changes = DRAWING_TOOLS.NSAVES;
  // A name with no room for the extension would read another file.
  const bool fits = FORCE_READ_EXTENSION("vlm");
  std::string name = trimmed_name();
  Reader rd;
  if (!fits) {
    rd.refuse("File name error");
  } else if (FILE_OPEN_RECORDS(NETWORK_UNIT, name, FileStatus::OLD, FileAccess::READ) != 0) {
    rd.refuse("it cannot be opened");
  } else {
    if (!scratch) NEW_SYSTEM1();
    get_network(rd);
    FILE_CLOSE(NETWORK_UNIT);
    if (rd.ok() && PUTGET.IO_STATUS != 0)
      rd.refuse(PUTGET.IO_STATUS < 0 ? "it ends early" : "its records are damaged");
  }
  if (!rd.ok()) {
    RESTORE_MODEL_STATE();
    if (!scratch) RESTORE_OPEN_FILE_NAME();
    SHOW_CAPTION();
    SHOW_STATUS();
    FILE_MESSAGE("File read error",
                 "The file " + SHOWN_NAME(name) + " was not read: " + rd.fault + ".\nThe network was not changed.");
    return 1;
  }
  REPAIR_READ_TOLERANCE(name);
  if (rd.unknown_view)
    FILE_MESSAGE("Warning",
                 "The file " + SHOWN_NAME(name) + " holds a view code that is not known.\nThe plan view is used.");
  REPAIR_READ_JUNCTION_COUNTER(name);
  // Results read with their network belong to it as it was read.
  if (PFDAT.ICAL == 1) RESULTS_TAKEN();
  if (!scratch) {
    NOTE_OPEN_FILE();
    SET_BANNER_FROM_FILE();
    CLEAR_MODES();
    ADD_HISTORY(FILE_TO_OPEN.STORE_FILE);
    OP_MODE.MODE_TEXT = STATUS_NAMING("File read:", name);
  } else {
    OP_MODE.MODE_TEXT = "Modifications cancelled";
  }
  SHOW_STATUS();
  // The view the file was saved in; applied only now, so a refused file
  // leaves the view alone. A plane that cannot be turned back (a file
  // written by a tool that never drew holds zeros) would put the whole
  // drawing on one point: the view shown stays.
  if (rd.from(1008) && DRAWING_TOOLS.IDRAW_MODE != 0) {
    if (view_can_show(VIEWS.ARRAY.plane(2))) TRREST(VIEWS.ARRAY.plane(2));
    TRREST_3D(VIEWS.ARRAY_3D);
  } else if (rd.from(1002) && view_can_show(VIEWS.ARRAY.plane(1))) {
    TRREST(VIEWS.ARRAY.plane(1));
  }
  if (NODRAW.I_NO_DRAW != 1) DRAW();
  if (scratch)
    DRAWING_TOOLS.NSAVES = entry_changes;  // the index rebuild is no edit
  else
    NO_CHANGES();
  return 0;
}

int READ_FILE() {
  READ_NETWORK();
  return 2;
}

int IREAD_INITIAL() {
  SAVEFILES(1);
  NODRAW.I_NO_DRAW = 1;
  std::string line = COMMAND_LINE();
  for (std::size_t i = 0; i < line.size() && i < 250; ++i)
    if (line[i] == '"') line[i] = '\0';
  // The quotes go, as every control character does, before the length is
  // judged: a name too long is refused rather than cut.
  std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) < 32; });
  if (TAKE_FILE_NAME(line) && !FILE_TO_OPEN.STORE_FILE.blank()) READ_FILE();
  NODRAW.I_NO_DRAW = 0;
  return 2;
}
