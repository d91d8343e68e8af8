// Column listings of the last analysis beside the network file: a listing for
// printing ("PRN") and a quoted, comma-separated one for a spreadsheet
// ("CSV"). Pressures in bar or kPa and flows in m3/h, m3/s or l/min as the
// display units say.
#include <cmath>
#include <string>

#include "model/model.h"
#include "model/file_common.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

const int PRN_UNIT = 15;
const int CSV_UNIT = 16;
const double QUARTER_PI_MM2 = 7.853981852531433e-07;  // pi / 4 x 1e-6: D in mm to m2

const char* const HEAD1_A = " ------------------- Branch ------------------ Diameter";
const char* const HEAD1_B = "  Rough   Dens   k.Visc ";
const char* const HEAD2_A = "  No.                 Name                        mm   ";
const char* const HEAD2_B = "   [-]   kg/m^3    cSt  ";

// The two heading lines for the units chosen, in the order the choices are
// tested; false when no choice holds.
bool write_heading(bool kpa) {
  const auto& t = DRAWING_TOOLS;
  const char* unit = nullptr;
  bool first = false;
  if (!kpa && t.IM3_PER_HR == 1) {
    first = true;
    unit = "m^3/h";
  } else if (kpa && t.IM3_PER_HR == 1) {
    unit = "m^3/h";
  } else if (t.IM3_PER_SEC == 1) {
    unit = "m^3/s";
  } else if (t.ILITRE_PER_MIN == 1) {
    unit = "lit/min";
  }
  if (!unit) return false;
  std::string p = kpa ? "kPa" : "bar";
  if (first) {
    WRITE_LINE(PRN_UNIT, "");
    WRITE_LINE(PRN_UNIT, std::string(HEAD1_A) + HEAD1_B + "     Flow   Node Pressure Node Pressure Pr change");
    WRITE_LINE(PRN_UNIT, std::string(HEAD2_A) + HEAD2_B + "     m^3/h   Strt   bar    end    bar      bar");
    return true;
  }
  WRITE_LINE(PRN_UNIT, std::string(HEAD1_A) + HEAD1_B + "    Flow   Node Pressure Node Pressure Pr change");
  std::string right_aligned = std::string(9 - std::string(unit).size(), ' ') + unit;
  WRITE_LINE(PRN_UNIT, std::string(HEAD2_A) + HEAD2_B + right_aligned + "   Strt   " + p + "    end    " + p + "      " + p);
  return true;
}

float flow_factor() {
  const auto& t = DRAWING_TOOLS;
  if (t.IM3_PER_HR == 1) return 3600.0f;
  if (t.IM3_PER_SEC == 1) return 1.0f;
  if (t.ILITRE_PER_MIN == 1) return 60000.0f;
  return 1.0f;
}

std::string listing_name(const char* ext) {
  Text<256> name = FILE_TO_OPEN.STORE_FILE.blank() ? Text<256>("Unnamed.lis") : FILE_TO_OPEN.STORE_FILE;
  DEFAULT_EXTENSION(name, ext, 0);
  return name.trim();
}

// The walk code of position I of a branch of N elements: start tee, entry
// fitting (only where one other branch joins), elements, exit fitting, end tee.
int walk_code(int b, int i, int n) {
  if (i == -1) return -3;
  if (i == n + 2) return -4;
  if (i == 0) return BRANCHES.ISTART_END_COUNT(1, b) == 1 ? -1 : -5;
  if (i == n + 1) return BRANCHES.ISTART_END_COUNT(2, b) == 1 ? -2 : -5;
  return i;
}

}  // namespace

void PRINT_DATA() {
  const std::string listed_name = LISTED_NAME();
  const std::string prn = listing_name("PRN"), csv = listing_name("CSV");
  const int prn_open = FILE_OPEN_TEXT(PRN_UNIT, prn, FileStatus::UNKNOWN, FileAccess::WRITE);
  const int csv_open = FILE_OPEN_TEXT(CSV_UNIT, csv, FileStatus::UNKNOWN, FileAccess::WRITE);
  WRITE_FMT(PRN_UNIT,
            "('    Velmor Version 1.1 - Pipe Flow Analysis',/,'    Date: ',A,' Time: ',A,' File Name:',A,/,2X,A,/)",
            {DATES.ETAD, DATES.EMIT, listed_name, DESCRIPT.TITLE});
  for (int i = 1; i <= 10; ++i) WRITE_FMT(PRN_UNIT, "(A)", {DESCRIPT.TEXT_DESCR(i)});

  const bool kpa = DRAWING_TOOLS.IPASCAL == 1;
  const float pressure_factor = kpa ? 100.0f : 1.0f;
  const float qfactor = flow_factor();
  write_heading(kpa);

  float volume = 0.0f;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    int b = PFDA4.IREQUIRED_BRANCH(ii);
    if (BRANCHES.ISTART(b) < 0) continue;
    int id_start = BRANCHES.ISTART(b), id_end = BRANCHES.IEND(b);
    float p_start = 0.0f, p_end = 0.0f;
    int istat = 0;
    FIND_PRESSURE(id_start, p_start, istat);
    FIND_PRESSURE(id_end, p_end, istat);
    p_start *= pressure_factor;
    p_end *= pressure_factor;
    float m = PFDA7.Q0(ii);
    float density = BRANCHES.BRANCH_DENS(b);
    float qvol = m / density;
    WRITE_FMT(PRN_UNIT, "(I5,1X,A,1X,F8.2,1X,F7.5,1X,F6.1,F9.4,1X,F9.2,2(1X,I4,1X,F8.3),1X,F8.3)",
              {b, BRANCHES_TEXT.BRANCH_NAMES(b), BRANCHES.BRANCH_DIA(b), BRANCHES.BRANCH_ROUGH(b), density,
               BRANCHES.BRANCH_VISC(b), qvol * qfactor, id_start, p_start, id_end, p_end, p_start - p_end});
    WRITE_FMT(CSV_UNIT, "('\"',A,I4,2A,'\"')", {"Branch no ", b, " ", BRANCHES_TEXT.BRANCH_NAMES(b)});

    int n = BRANCHES.NELEM(b);
    float dia = BRANCHES.BRANCH_DIA(b);
    for (int i = -1; i <= n + 2; ++i) {
      int code = walk_code(b, i, n);
      float quad[3], deriv[2], static_head = 0.0f, factor = 0.0f;
      int ist = 0, itee = 0;
      ELEMENT_LOSS(b, code, quad, deriv, m, static_head, false, factor, ist, itee);
      float dp = (quad[2] * std::fabs(m) * m + quad[1] * m + quad[0]) * factor;
      if (i < 1 || i > n) continue;
      float head = static_cast<float>(dp * 100000.0 / 9.80665 / density);
      float v = static_cast<float>(qvol / (dia * dia * QUARTER_PI_MM2));
      // A standing flow lists the closed valve's factor (the report gives 1e9).
      float k = std::fabs(v) <= 1e-8f ? CLOSED_FACTOR : std::fabs(head) * TWO_G / (v * v);
      int s = IGET_JPOS(b, i);
      int kind = ELEMENTS.ITYPE_EL(s);
      int row = kind >= KIND_FIRST_CODE && kind <= KIND_LAST_ELEMENT ? kind : KIND_NULL;  // a damaged kind lists as "Null"
      FmtArgs prn = {PROP_LIST_TEXT.PROPERTIES(1, row), ELEMENTS_TEXT.ELEMENT_NAME(s), dp, k};
      if (is_element_kind(kind)) {
        const ElementKindFacts& facts = KIND_FACTS(kind);
        for (int q = 0; q < facts.listed_count; ++q) prn.push_back(ELEMENTS.EL_DATA(facts.listed[q], s));
      }
      WRITE_FMT(PRN_UNIT, "(1X,2(1X,A),2F10.4,8F12.3)", prn);
      float length = kind == KIND_PIPE ? ELEMENTS.EL_DATA(2, s) : 0.0f;
      WRITE_FMT(CSV_UNIT, "('\"',A,'\"',2(',',I2),2(',',F9.4))",
                {PROP_LIST_TEXT.PROPERTIES(2, row).trimmed(), 0, 0, ELEMENTS.ELEM_DENS(s), ELEMENTS.ELEM_VISC(s),
                 std::fabs(qvol) * 3600.0f, dia, 0.0f, BRANCHES.BRANCH_ROUGH(b), length});
      if (kind == KIND_PIPE) volume += (dia / 1000.0f) * (dia / 1000.0f) * length * PI / 4.0f;
    }
  }
  WRITE_LIST(PRN_UNIT, {"Pipe volume = ", volume, " m^3"});
  // A listing that could not be written is said, so that an earlier run's
  // file is not taken for this one's.
  const int prn_close = FILE_CLOSE(PRN_UNIT);
  const int csv_close = FILE_CLOSE(CSV_UNIT);
  if (!LIST_FILE_WRITTEN(prn_open != 0 ? prn_open : prn_close, prn)) ADD_CALC_WARNING();
  if (!LIST_FILE_WRITTEN(csv_open != 0 ? csv_open : csv_close, csv)) ADD_CALC_WARNING();
}

void A() {}  // empty on purpose
