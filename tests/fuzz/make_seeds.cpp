// Writes the seed corpora of the fuzz targets: small networks as the binary
// and text writers produce them, and lines of the kinds the parser reads.
//   make_seeds <folder>   (creates <folder>/network_file, ...)
#include <cstdio>
#include <fstream>
#include <string>

#include "../network_builder.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "solver/solver.h"

namespace {

void small_network(int branches, bool results) {
  NEW_SYSTEM1();
  for (int i = 1; i <= branches + 1; ++i) {
    VERTEX& v = JUNCTIONS.JUNC(++JUNCTIONS.NJUNCTION);
    v.id = i;
    v.x = 10.0f * i;
    v.y = 5.0f * (i % 2);
  }
  for (int b = 1; b <= branches; ++b) {
    BRANCHES.NBRANCH = b;
    BRANCHES.ISTART(b) = b == 2 ? -b : b;
    BRANCHES.IEND(b) = b + 1;
    BRANCHES.BRANCH_DIA(b) = 50.0f;
    BRANCHES.NELEM(b) = 0;
    UPDATE_IELEM_POS();
    for (int k = 1; k <= 2; ++k) {
      INSERT_ELEMENT_GAP(b, k);
      SET_DEFAULT_ELEMENT(b, k);
      ELEMENTS.ITYPE_EL(IGET_JPOS(b, k)) = k == 1 ? 3 : 5 + b % 6;
    }
    BRANCHES_TEXT.BRANCH_NAMES(b) = "Branch";
  }
  DESCRIPT.TITLE = "Seed";
  PUMP_DATA.NPUMP = 1;
  LINKS.NLINK_DEF = 1;
  CONTROLLERS.NCONT_DEF = 1;
  TEXT_DATA1.NTEXT = 1;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  if (results) {
    PFDAT.ICAL = 1;
    PFDAT.NNODE = JUNCTIONS.NJUNCTION;
    for (int k = 1; k <= PFDAT.NNODE; ++k) PFDA4.NODMAP(k) = k;
    PFDA4.NBRANCH_REQUIRED = branches;
    for (int ii = 1; ii <= branches; ++ii) PFDA4.IREQUIRED_BRANCH(ii) = ii;
  }
}

// Networks the analysis solves, as the analysis tests build them: a pump
// loop (WITH_SECOND_LOOP: a second pipe in parallel), water everywhere, a
// reference pressure at junction 1.
void pump_loop(bool with_second_loop, bool with_head) {
  NEW_SYSTEM1();
  add_junction(1, 10.0f, 5.0f);
  add_junction(2, 20.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 3;
  add_branch(1, 2, {with_head ? KIND_CENTRIFUGAL_PUMP : KIND_PIPE});
  add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE});
  if (with_second_loop) add_branch(2, 1, {KIND_PIPE}, 50.0f);
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    BRANCHES.IFLUID_TYPE(b) = 1;
    BRANCHES.BRANCH_DENS(b) = 998.2f;
    BRANCHES.BRANCH_VISC(b) = 1.004f;
    BRANCHES.BRANCH_CP(b) = 4.18f;
    BRANCHES.BRANCH_VAP(b) = 0.0234f;
    BRANCHES.BRANCH_TEMP(b) = 20.0f;
    BRANCHES.BRANCH_ROUGH(b) = 0.046f;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) ELEMENTS.IEL_DATA(1, IGET_JPOS(b, k)) = 1;
  }
  PUMP_DATA.NPUMP = 1;
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
  PUMP_DATA.NHEAD_VALS(1) = 4;
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 1) = flow[j - 1];
    PUMP_DATA.HEAD(j, 1) = head[j - 1];
  }
  if (with_head) ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 1;
  ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)) = 200.0f;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 1.0f;
  DESCRIPT.TITLE = "Seed";
}

// The file STORE_FILE with the target's first byte 0 before its bytes.
void mark_as_bytes() {
  std::string f = FILE_TO_OPEN.STORE_FILE.trim();
  std::ifstream in(f, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::ofstream(f, std::ios::binary) << std::string(1, '\0') << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  fuzz_setup();
  std::string root = argv[1];
  std::system(("mkdir -p '" + root + "/network_file' '" + root + "/text_network_file' '" + root +
               "/line_parser' '" + root + "/analysis'").c_str());
  int n = 0;
  for (int branches : {0, 1, 3}) {
    small_network(branches, branches == 3);
    ++n;
    FILE_TO_OPEN.STORE_FILE = root + "/network_file/seed" + std::to_string(n) + ".vlm";
    SAVE_NETWORK();
    // The binary target's first byte 0 takes the rest as the file's bytes.
    mark_as_bytes();
    FILE_TO_OPEN.STORE_FILE = root + "/text_network_file/seed" + std::to_string(n) + ".vmt";
    SAVE_FILE_ASCII();
  }
  const char* lines[] = {"12,,5 -7 +3", "1.5E-3 .5 5. -0.25 12abc", "  alpha\tbe,ta gamma",
                         "&2  Pump house", "2147483647 21474836470 1e-50 3d+2"};
  int k = 0;
  for (const char* l : lines) {
    std::ofstream out(root + "/line_parser/seed" + std::to_string(++k), std::ios::binary);
    out << static_cast<char>(k * 37) << l;
  }
  int a = 0;
  for (bool second : {false, true})
    for (bool head : {true, false}) {
      pump_loop(second, head);
      FILE_TO_OPEN.STORE_FILE = root + "/analysis/seed" + std::to_string(++a) + ".vlm";
      SAVE_NETWORK();
      mark_as_bytes();
    }
  // Backups of the seeds are not seeds.
  std::system(("rm -f '" + root + "'/network_file/*.VM* '" + root + "'/analysis/*.VM*").c_str());
  return 0;
}
