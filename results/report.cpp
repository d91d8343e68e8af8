// File > Print: the results of the last analysis as a table on the printer,
// one row per element, end fitting and tee of every analysed branch (flow,
// velocity, Reynolds number, loss factor, friction loss, inlet pressure),
// every printed line also written, in order, to the list file named after
// the network. The page is in the printer's own orientation with the text
// turned 90 degrees (the landscape text grid), so a line runs along the
// page's long side.
//
// Units: mass flow kg/s; flow m3/h, m3/s, l/min or kg/s by the unit switches;
// pressures bar or kPa (gauge, or absolute with the system's surface
// pressure); lengths m, bores mm, angles degrees.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "model/file_common.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "results/results.h"
#include "solver/solver.h"

namespace {

constexpr int LIST_UNIT = 21;
constexpr float AREA_PER_MM2 = 7.853981852531433e-07f;  // pi / 4 x 1e-6, m2 per mm2 of diameter squared
constexpr int FIRST_COLUMN = 1;
constexpr float ROW_UNITS = 14.0f;  // the text grid's row height at scale 1
// Where the title line says that the flows did not converge: after the
// longest title ("Title: " and 80 characters), before the page number.
constexpr std::size_t UNCONVERGED_COLUMN = 90;

using Line = Text<200>;

const char* const HEADER1 =
    "------- Branch -------  Item           Density  k.Visc  Flow   Diam.  Rough Length,angle R/D,State "
    "Stat Hd Vel. Reynolds Fluid     K    Fric loss  In Press Fitting ";
const char* const HEADER2 =
    "  No.   Description                     kg/m^3    cSt   m^3/h    mm     mm   bore,depth    Dirt    "
    "metre   m/s     No.   state   Factor    bar       bar    Tag ";

const char* const ROW_FORMAT =
    "(A16,F7.1,F8.2,F8.2,F7.1,F7.4,F8.3,7X,F6.4,F7.3,F6.2,I10,2X,A4,F9.3,F10.4,F10.4,1X,A16)";
const char* const ROW_FORMAT_BIG_HEAD =
    "(A16,F7.1,F8.2,F8.2,F7.1,F7.4,F8.3,7X,F6.4,F7.1,F6.2,I10,2X,A4,F9.3,F10.4,F10.4,1X,A16)";

// The state of one print.
struct Print {
  int W = 0, H = 0;
  float table_scale = 1.0f, banner_scale = 1.0f;
  int page = 1;  // number of the next page header
  int row = 1;
  Line header2;
};

void write_list(std::string_view line) {
  std::size_t n = line.find_last_not_of(' ');
  WRITE_LINE(LIST_UNIT, n == std::string_view::npos ? std::string_view(" ") : line.substr(0, n + 1));
}

// Draws the line on the table grid at the current row and writes it to the list file.
void print_line(Print& p, Line& line, int column = FIRST_COLUMN) {
  DRAW_TEXT_LAND_CHAR(line, column, p.row, p.table_scale, gui::BLACK);
  write_list(line.view());
}

Line column_header2() {
  Line h = HEADER2;
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  if (T.IPASCAL == 1) {
    h.set_sub(140, 142, "kPa");
    h.set_sub(148, 154, T.IJUNC_PRES_ABS == 1 ? "kPa abs" : "  kPa  ");
  } else if (T.IJUNC_PRES_ABS == 1) {
    h.set_sub(148, 154, "bar abs");
  }
  if (T.IM3_PER_SEC == 1) h.set_sub(57, 61, "m^3/s");
  if (T.ILITRE_PER_MIN == 1) h.set_sub(56, 62, "lit/min");
  // Mass flows are printed as they are, under their own unit.
  if (T.IKG_PER_SEC == 1 && T.IM3_PER_HR != 1 && T.IM3_PER_SEC != 1 && T.ILITRE_PER_MIN != 1)
    h.set_sub(57, 61, " kg/s");
  return h;
}

// Banner, title line with the page number, and (first page only) the
// description; then the two column headers.
void page_header(Print& p, bool first_page) {
  SET_TEXT_OFFSET(10, static_cast<int>(0.071f * static_cast<float>(p.W)));
  gui::set_text_attribute(1, p.banner_scale, 90.0, 0.0);
  const std::string stamp = std::string("Velmor - Version 2.01 - Pipe Flow Analysis Date: ") +
                            std::string(DATES.ETAD.view()) + "  Time: " + std::string(DATES.EMIT.view()) +
                            " File name: ";
  // The page shows the name's letters; the list file beside the network
  // keeps its own bytes.
  Text<400> banner;
  banner = stamp + SHOWN_NAME(FILE_OPENED.STORE_FILE_SHORT.trimmed());
  const std::string listed = stamp + LISTED_NAME();
  DRAW_TEXT_LAND_CHAR(banner, 1, 1, p.banner_scale, gui::BLACK);
  write_list(listed);
  int ix = 0, iy = 0;
  GET_LAST_TEXT_START(ix, iy);
  gui::set_text_attribute(1, p.table_scale, 90.0, 0.0);
  // The table's first row begins where the banner's taller row ends: from
  // the banner's own position the title's capitals would touch the
  // banner's descenders.
  SET_TEXT_OFFSET(10, iy + static_cast<int>(ROW_UNITS * (p.banner_scale - p.table_scale)));
  p.row = 1;

  Line title = std::string("Title: ") + std::string(DESCRIPT.TITLE.view());
  // Flows kept from a run stopped short of its tolerance are no solution:
  // the page says so under its calculation date and time.
  if (PFDAT.STOPPED_SOLVES > 0)
    title.set_sub(UNCONVERGED_COLUMN, 163,
                  LIST_LINE({"Not converged:", PFDAT.STOPPED_SOLVES,
                             PFDAT.STOPPED_SOLVES == 1 ? "solve, flow tolerance" : "solves, flow tolerance",
                             PFDAT.STOPPED_TOLERANCE, "%"}));
  title.set_sub(164, 200, FORMAT("('Page:',I3)", {p.page}));
  ++p.page;
  print_line(p, title);
  ++p.row;

  if (first_page) {
    for (int k = 1; k <= 10; ++k) {
      Line d = DESCRIPT.TEXT_DESCR(k);
      NONULL(d);
      if (d.blank()) continue;
      DRAW_TEXT_LAND_CHAR(d, 8, p.row, p.table_scale, gui::BLACK);  // indented on paper only
      write_list(d.view());
      ++p.row;
    }
  }

  Line h1 = HEADER1;
  print_line(p, h1);
  ++p.row;
  Line h2 = p.header2;
  print_line(p, h2);
  p.row += 2;  // an empty row on paper
}

void page_frame(const Print& p) {
  const int x0 = static_cast<int>(0.066f * static_cast<float>(p.W));
  gui::draw_line(x0, 0, p.W - 1, 0, gui::BLACK);
  gui::draw_line(p.W - 1, 0, p.W - 1, p.H - 1, gui::BLACK);
  gui::draw_line(p.W - 1, p.H - 1, x0, p.H - 1, gui::BLACK);
  gui::draw_line(x0, p.H - 1, x0, 0, gui::BLACK);
}

void page_break(Print& p) {
  page_frame(p);
  gui::new_page();
  WRITE_LINE(LIST_UNIT, "\f");
  page_header(p, false);
}

// The printed item name (20 characters, 16 shown).
Text<20> item_name(int code, int s, float massflow, int tee_type) {
  Text<20> name;
  if (code == -1) return massflow < 0.0f ? "Enlargement" : "Reducer";
  if (code == -2) return massflow < 0.0f ? "Reducer" : "Enlargement";
  if (code == -3 || code == -4) {
    name = PROP_LIST_TEXT.PROPERTIES(1, code);
    name.set_sub(name.len_trim() + 2, 20, std::to_string(tee_type % 10));
    return name;
  }
  const int kind = ELEMENTS.ITYPE_EL(s);
  name = PROP_LIST_TEXT.PROPERTIES(1, kind);
  if (can_check(kind)) {
    int ibuilt, ikv, ikq, iguide, iplug, itilt, idual, iswing, iflow, icheck, ihex;
    DECODE_VALVE(ELEMENTS.IEL_DATA(1, s), ibuilt, ikv, ikq, iguide, iplug, itilt, idual, iswing, iflow, icheck,
                 ihex);
    if (kind == KIND_CHECK_VALVE) {
      if (itilt == 1)
        name.set_sub(7, 20, "Tilting");
      else if (idual == 1)
        name.set_sub(7, 20, "Duo");
      else if (iswing == 1)
        name.set_sub(7, 20, "Swing");
    } else {
      std::size_t check_at = 7;  // neither guided nor plug-type: in place of "valve"
      if (iguide == 1) {
        name.set_sub(7, 20, "Guide");
        check_at = 14;
      }
      if (iplug == 1) {
        name.set_sub(7, 20, "Plug");
        check_at = 12;
      }
      if (icheck == 1) name.set_sub(check_at, 20, "Chk");
    }
  }
  if (kind == KIND_PIPE) {
    const int n90 = ELEMENTS.IEL_DATA(6, s), n45 = ELEMENTS.IEL_DATA(7, s);
    if (n90 + n45 > 0) name.set_sub(name.len_trim() + 1, 20, FORMAT("('+Bends',2I3)", {n90, n45}));
  }
  return name;
}

// The rows of branch b at list position ii; P is the running inlet pressure.
void branch_rows(Print& p, int ii, int& IBUILD, float& P) {
  const int b = PFDA4.IREQUIRED_BRANCH(ii);
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  int istat = 0, isystem = 0;
  FIND_PRESSURE(BRANCHES.ISTART(b), P, istat);
  float S = 0.0f;
  FIND_SURFACE_PRESSURE(BRANCHES.ISTART(b), IBUILD, isystem, S);
  if (BRANCHES.ISTART(b) <= 0) return;  // hidden

  const float dia = BRANCHES.BRANCH_DIA(b);
  const float area = dia * dia * AREA_PER_MM2;
  const float M = PFDA7.Q0(ii);
  const int nelem = BRANCHES.NELEM(b);
  Line row;
  row.set_sub(1, 22, FORMAT("(I5,1X,A16)", {b, BRANCHES_TEXT.BRANCH_NAMES(b).sub(1, 16)}));

  for (int j = -1; j <= nelem + 2; ++j) {
    const int s = IGET_JPOS(b, std::max(1, std::min(nelem, j)));
    int code = j;
    if (j == -1) code = -3;
    else if (j == nelem + 2) code = -4;
    else if (j == 0) code = BRANCHES.ISTART_END_COUNT(1, b) == 1 ? -1 : -5;
    else if (j == nelem + 1) code = BRANCHES.ISTART_END_COUNT(2, b) == 1 ? -2 : -5;

    // A branch without elements has no slot: its rows carry its own fluid.
    const float given_rho = nelem > 0 ? ELEMENTS.ELEM_DENS(s) : BRANCHES.BRANCH_DENS(b);
    const float visc = nelem > 0 ? ELEMENTS.ELEM_VISC(s) : BRANCHES.BRANCH_VISC(b);
    float rho = given_rho;
    const bool density_error = rho < 1.0e-6f;
    if (density_error) {
      WRITE_LINE(LIST_UNIT, LIST_LINE({"Density error -> ", given_rho, b, j, s, nelem}));
      rho = 1000.0f;
    }
    float q = M / rho;
    if (T.IM3_PER_HR == 1) q *= 3600.0f;
    if (T.ILITRE_PER_MIN == 1) q *= 60000.0f;
    if (T.IKG_PER_SEC == 1 && T.IM3_PER_HR != 1 && T.IM3_PER_SEC != 1 && T.ILITRE_PER_MIN != 1) q = M;
    const float V = M / rho / area;

    float quad[3] = {0, 0, 0}, deriv[2] = {0, 0}, h = 0.0f, F = 0.0f;
    int lstat = 0, tee_type = 0;
    // The laws adapt a control valve's held head as they are evaluated; a
    // look at the results puts it back: what Save stores is what the
    // analysis left.
    const float held = nelem > 0 ? ELEMENTS.SPARE_DATA(1, s) : 0.0f;
    ELEMENT_LOSS(b, code, quad, deriv, M, h, false, F, lstat, tee_type);
    if (nelem > 0) ELEMENTS.SPARE_DATA(1, s) = held;
    const float dP = (quad[0] + quad[1] * M + quad[2] * M * std::fabs(M)) * F;
    const float dPs = F * h;
    const float dH = dP * 100000.0f / REPORT_GRAVITY / rho;
    const float K = REPORTED_LOSS_FACTOR(dH, V);

    if (code < 0 && !(lstat == 0 && code >= -4 && code <= -1)) continue;

    const int kind = nelem > 0 ? ELEMENTS.ITYPE_EL(s) : KIND_NULL;
    float L = -1.0f, X = -1.0f;
    if (code == -1 || code == -2) {
      float alen = 0.0f;
      if (code == -1) GET_CONTRACTION_LENGTH(b, alen);
      else GET_EXPANSION_LENGTH(b, alen);
      L = alen / 1000.0f;
    } else if (code == -3 || code == -4) {
      L = 0.0f;
    } else {
      if (kind == KIND_PIPE) {
        L = ELEMENTS.EL_DATA(2, s);
        X = ELEMENTS.EL_DATA(5, s);
      } else if (kind == KIND_BEND) {
        L = ELEMENTS.EL_DATA(4, s);
        X = ELEMENTS.EL_DATA(5, s);
      } else if (kind == KIND_ORIFICE) {
        L = ELEMENTS.EL_DATA(7, s);
      } else if (kind == KIND_RESERVOIR) {
        L = ELEMENTS.EL_DATA(8, s);
      }
      if (is_valve(kind)) X = ELEMENTS.EL_DATA(9, s);
      if (kind == KIND_FILTER) X = ELEMENTS.EL_DATA(11, s);
    }
    const float R = BRANCHES.BRANCH_ROUGH(b) < 0.0f ? std::fabs(BRANCHES.BRANCH_ROUGH(b) * dia)
                                                    : BRANCHES.BRANCH_ROUGH(b);
    const float Re = std::fabs(dia * V * 1000.0f / visc);
    const char* state = Re <= 2000.0f ? "Lam " : Re >= 4000.0f ? "Turb" : "Crit";
    // A Reynolds number beyond any field (a zero viscosity) fills it with asterisks.
    const long long re_int = std::isfinite(Re) && Re < 1.0e15f ? static_cast<long long>(Re) : 1000000000000000LL;
    Text<16> tag;
    if (code > 0) {
      tag = ELEMENTS_TEXT.ELEMENT_NAME(s);
      NONULL(tag);
    }
    float loss = dP, inlet = P;
    if (T.IPASCAL == 1) {
      loss *= 100.0f;
      inlet *= 100.0f;
    }
    inlet += S;
    const Text<20> name = item_name(code, s, M, tee_type);
    row.set_sub(24, 200,
                FORMAT(std::fabs(h) >= 100.0f ? ROW_FORMAT_BIG_HEAD : ROW_FORMAT,
                       {name.sub(1, 16), given_rho, visc, q, dia, R, L, X, h, V,
                        re_int, state, K, loss, inlet, tag}));
    P = P - dPs - dP;

    const bool pipe_or_bend = kind == KIND_PIPE || kind == KIND_BEND;
    if (!pipe_or_bend) row.set_sub(70, 76, "");
    if (!(pipe_or_bend || kind == KIND_ORIFICE || kind == KIND_RESERVOIR)) row.set_sub(77, 84, "");
    if (kind == KIND_PIPE || kind == KIND_RESERVOIR) row.set_sub(85, 88, " m  ");
    if (kind == KIND_BEND) row.set_sub(85, 88, " deg");
    if (kind == KIND_ORIFICE) row.set_sub(85, 88, " mm ");
    const bool pipe_with_bends =
        kind == KIND_PIPE && ELEMENTS.IEL_DATA(6, s) + ELEMENTS.IEL_DATA(7, s) > 0;
    if (X < 0.0f && !pipe_with_bends) row.set_sub(92, 97, "");

    int ok = 1;
    ROOM_OK_LAND_CHAR(p.row, p.table_scale, ok);
    if (ok == 0) page_break(p);
    print_line(p, row);
    if (density_error) {
      ++p.row;
      const char* const text = "ERROR - Zero or negative density, 1000kg/m^3 used instead of specified value of ";
      Line err = text;
      DRAW_TEXT_LAND_CHAR(err, FIRST_COLUMN, p.row, p.table_scale, gui::BLACK);
      WRITE_LINE(LIST_UNIT, LIST_LINE({text, given_rho}));
    }
    row = "";
    ++p.row;
  }
}

}  // namespace

int PRINT_DATA2() {
  SET_NOT_OK_CALLBACK();
  NO_UPDATE();
  gui::set_print_job_name("Velmor Print");
  int list_open = 0;
  std::string list_name;
  if (!RESULTS_VALID()) {
    // Without a valid solution the table would show flows and pressures that
    // belong to no network.
    gui::message_box("Print", "There are no valid results to print.\nCalculate the network first.");
  } else if (gui::open_printer(2) != 0) {
    PREPARE_CENTRIFUGAL_PUMPS();
    Text<256> name = FILE_TO_OPEN.STORE_FILE.blank() ? Text<256>("Unnamed.lis") : FILE_TO_OPEN.STORE_FILE;
    DEFAULT_EXTENSION(name, "lis", 0);
    list_open = FILE_OPEN_TEXT(LIST_UNIT, name.trim(), FileStatus::UNKNOWN, FileAccess::WRITE);
    list_name = name.trim();
    Print p;
    p.W = gui::printer_page_width();
    p.H = gui::printer_page_height();
    SET_PAPER_SIZE(p.W, p.H);
    GET_TEXT_SCALE(184, 1, p.table_scale);
    GET_TEXT_SCALE(138, 1, p.banner_scale);
    p.header2 = column_header2();
    page_header(p, true);
    int ibuild = 1;
    float P = 0.0f;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) branch_rows(p, ii, ibuild, P);
    page_frame(p);
    gui::close_printer();
  }
  // A list file that could not be written is said, so that the viewer's
  // earlier list is not taken for this report's.
  const int list_close = FILE_CLOSE(LIST_UNIT);
  if (!list_name.empty()) LIST_FILE_WRITTEN(list_open != 0 ? list_open : list_close, list_name);
  DO_UPDATE();
  SET_OK_CALLBACK();
  return 2;
}
