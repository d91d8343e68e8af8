// Writes the seed corpora of the fuzz targets: small networks as the binary
// and text writers produce them, and lines of the kinds the parser reads.
//   make_seeds <folder>   (creates <folder>/network_file, ...)
#include <cstdio>
#include <fstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  fuzz_setup();
  std::string root = argv[1];
  std::system(("mkdir -p '" + root + "/network_file' '" + root + "/text_network_file' '" + root +
               "/line_parser'").c_str());
  int n = 0;
  for (int branches : {0, 1, 3}) {
    small_network(branches, branches == 3);
    ++n;
    FILE_TO_OPEN.STORE_FILE = root + "/network_file/seed" + std::to_string(n) + ".vlm";
    SAVE_NETWORK();
    // The binary target's first byte 0 takes the rest as the file's bytes.
    std::string f = FILE_TO_OPEN.STORE_FILE.trim();
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::ofstream(f, std::ios::binary) << std::string(1, '\0') << bytes;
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
  // Backups of the seeds are not seeds.
  std::system(("rm -f '" + root + "'/network_file/*.VM*").c_str());
  return 0;
}
