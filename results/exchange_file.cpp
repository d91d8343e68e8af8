// The result exchange file of interactive mode: after each analysis one
// 48-byte record per branch (name, volume flow m3/h, mean velocity m/s, both
// 4-byte little-endian reals) for the branches whose names hold "!", so that
// an outside program can follow the periodic recalculation. The program
// never reads it back; records beyond the last branch keep what an earlier
// run wrote. Each analysis writes the whole file under a new name beside it
// and puts it in place in one step, so a reader never sees the records of
// two analyses in one file.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "results/results.h"
#include "solver/solver.h"

namespace {

constexpr int EXCHANGE_UNIT = 23;
constexpr int EARLIER_UNIT = 24;  // the file being replaced, for its records beyond the last branch
constexpr int RECORD_BYTES = 48;
constexpr int ATTEMPTS = 5;             // whole-file rewrites before giving up for this analysis
constexpr float PI_EXCHANGE = 3.1415925f;  // the exchange file keeps its own pi

void put_real(unsigned char* at, float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(bits >> (8 * k));
}

int write_record(int I, float flow, float velocity) {
  unsigned char record[RECORD_BYTES];
  std::memcpy(record, BRANCHES_TEXT.BRANCH_NAMES(I).data(), 40);
  put_real(record + 40, flow);
  put_real(record + 44, velocity);
  return WRITE_DIRECT(EXCHANGE_UNIT, I, record, RECORD_BYTES);
}

bool marked(int I) { return BRANCHES_TEXT.BRANCH_NAMES(I).contains("!"); }

// The records after record FIRST - 1 of the earlier file NAME, copied to the
// same places of the new one. False when a copy could not be written.
bool keep_later_records(const std::string& name, int FIRST) {
  if (!FILE_EXISTS(name) || FILE_OPEN_DIRECT(EARLIER_UNIT, name, FileStatus::OLD, RECORD_BYTES, FileAccess::READ) != 0)
    return true;
  unsigned char record[RECORD_BYTES];
  bool written = true;
  for (int I = FIRST; written && READ_DIRECT(EARLIER_UNIT, I, record, RECORD_BYTES) == 0; ++I)
    written = WRITE_DIRECT(EXCHANGE_UNIT, I, record, RECORD_BYTES) == 0;
  FILE_CLOSE(EARLIER_UNIT);
  return written;
}

}  // namespace

void PRINT_BRANCH(int I, int& IERR) {
  IERR = 0;
  float flow = 0.0f, velocity = 0.0f;
  if (PFDAT.ICAL == 1) {
    for (int K = 1; K <= PFDA4.NBRANCH_REQUIRED; ++K) {
      if (PFDA4.IREQUIRED_BRANCH(K) != I) continue;
      const float given = BRANCHES.BRANCH_DENS(I), dia = BRANCHES.BRANCH_DIA(I);
      const float dens = given < 1.0e-6f ? 1000.0f : given;  // no density given: water, as the report takes it
      flow = PFDA7.Q0(K) / dens * 3600.0f;
      const float bore = (dia / 1000.0f) * (dia / 1000.0f) * PI_EXCHANGE / 4.0f;
      velocity = dia <= 1.0e-6f ? -0.0f : PFDA7.Q0(K) / dens / bore;
      break;
    }
  }
  if (write_record(I, flow, velocity) != 0) IERR = 1;
}

void PRINT_ALL_BRANCHES_RESULTS() {
  if (DRAWING_TOOLS.INTERACTIVE_MODE == 0) return;
  Text<256> name = FILE_TO_OPEN.STORE_FILE.blank() ? Text<256>("interact") : FILE_TO_OPEN.STORE_FILE;
  DEFAULT_EXTENSION(name, "vmi", 0);
  // A symbolic link keeps leading to the file: the file it names is replaced.
  std::string target = FILE_LINK_TARGET(name.trim());
  if (target.empty()) target = name.trim();
  for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
    FILE_CLOSE(EXCHANGE_UNIT);
    std::string temporary;
    if (FILE_OPEN_DIRECT_BESIDE(EXCHANGE_UNIT, target, RECORD_BYTES, temporary) != 0) continue;
    bool written = true;
    for (int I = 1; I <= BRANCHES.NBRANCH && written; ++I) {
      int ierr = 0;
      if (marked(I))
        PRINT_BRANCH(I, ierr);
      else
        ierr = write_record(I, 0.0f, 0.0f) != 0 ? 1 : 0;
      written = ierr == 0;
    }
    if (written) written = keep_later_records(target, BRANCHES.NBRANCH + 1);
    if (FILE_CLOSE_SYNCED(EXCHANGE_UNIT) != 0) written = false;
    if (written && FILE_REPLACE(temporary, target) == 0) return;
    FILE_DELETE(temporary);
  }
}
