// The result exchange file of interactive mode: after each analysis one
// 48-byte record per branch (name, volume flow m3/h, mean velocity m/s, both
// 4-byte little-endian reals) for the branches whose names hold "!", so that
// an outside program can follow the periodic recalculation. The program
// never reads it back. The file is written in place (created when missing,
// never truncated): a reader that keeps it open, a hard link or a folder
// that allows writing the file but not making one beside it all keep
// working, and records beyond the last branch keep what an earlier run
// wrote. The records of an analysis are built in memory and go to the file
// in one write under a write lock, so a reader that takes a read lock over
// the records finds them together. A reader that keeps its lock past a few
// short tries leaves the file as it is for this analysis (the log says so).
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/model.h"
#include "platform/files.h"
#include "results/results.h"
#include "solver/solver.h"

namespace {

constexpr int EXCHANGE_UNIT = 23;
constexpr int RECORD_BYTES = 48;
constexpr int ATTEMPTS = 5;             // whole-file rewrites before giving up for this analysis
// A reader's lock is tried again every 0.2 ms, for 0.2 s at most: a reader
// that reads again and again lets go often enough, one that keeps its lock
// is not waited for.
constexpr auto LOCK_RETRY = std::chrono::microseconds(200);
constexpr auto LOCK_TRIED_FOR = std::chrono::milliseconds(200);
constexpr float PI_EXCHANGE = 3.1415925f;  // the exchange file keeps its own pi

void put_real(unsigned char* at, float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(bits >> (8 * k));
}

void make_record(unsigned char* record, int I, float flow, float velocity) {
  std::memcpy(record, BRANCHES_TEXT.BRANCH_NAMES(I).data(), 40);
  put_real(record + 40, flow);
  put_real(record + 44, velocity);
}

bool marked(int I) { return BRANCHES_TEXT.BRANCH_NAMES(I).contains("!"); }

// Flow and velocity of branch I: those of the analysis when it is analysed
// and the results are valid, else zeros.
void branch_values(int I, float& flow, float& velocity) {
  flow = 0.0f;
  velocity = 0.0f;
  if (PFDAT.ICAL != 1) return;
  for (int K = 1; K <= PFDA4.NBRANCH_REQUIRED; ++K) {
    if (PFDA4.IREQUIRED_BRANCH(K) != I) continue;
    const float given = BRANCHES.BRANCH_DENS(I), dia = BRANCHES.BRANCH_DIA(I);
    const float dens = given < 1.0e-6f ? 1000.0f : given;  // no density given: water, as the report takes it
    flow = PFDA7.Q0(K) / dens * 3600.0f;
    const float bore = (dia / 1000.0f) * (dia / 1000.0f) * PI_EXCHANGE / 4.0f;
    velocity = dia <= 1.0e-6f ? -0.0f : PFDA7.Q0(K) / dens / bore;
    return;
  }
}

std::chrono::steady_clock::time_point now() {
  return EXCHANGE_CLOCK.NOW ? EXCHANGE_CLOCK.NOW() : std::chrono::steady_clock::now();
}

void pause(std::chrono::microseconds d) {
  if (EXCHANGE_CLOCK.PAUSE)
    EXCHANGE_CLOCK.PAUSE(d);
  else
    std::this_thread::sleep_for(d);
}

}  // namespace

EXCHANGE_CLOCK_BLOCK EXCHANGE_CLOCK;

void PRINT_BRANCH(int I, int& IERR) {
  IERR = 0;
  RESULTS_VALID();
  float flow = 0.0f, velocity = 0.0f;
  branch_values(I, flow, velocity);
  unsigned char record[RECORD_BYTES];
  make_record(record, I, flow, velocity);
  if (WRITE_DIRECT(EXCHANGE_UNIT, I, record, RECORD_BYTES) != 0) IERR = 1;
}

void PRINT_ALL_BRANCHES_RESULTS() {
  if (DRAWING_TOOLS.INTERACTIVE_MODE == 0) return;
  Text<256> name = FILE_TO_OPEN.STORE_FILE.blank() ? Text<256>("interact") : FILE_TO_OPEN.STORE_FILE;
  DEFAULT_EXTENSION(name, "vmi", 0);
  RESULTS_VALID();
  const int n = BRANCHES.NBRANCH;
  std::vector<unsigned char> records(static_cast<std::size_t>(n) * RECORD_BYTES);
  for (int I = 1; I <= n; ++I) {
    float flow = 0.0f, velocity = 0.0f;
    if (marked(I)) branch_values(I, flow, velocity);
    make_record(records.data() + static_cast<std::size_t>(I - 1) * RECORD_BYTES, I, flow, velocity);
  }
  // A reader that holds its lock is waited for a little only: the analysis
  // runs on the window's thread, and a reader that hangs must not stop it.
  const auto give_up = now() + LOCK_TRIED_FOR;
  auto write = [&records] {
    return records.empty() ? 0 : WRITE_DIRECT_BLOCK(EXCHANGE_UNIT, 1, records.data(), records.size());
  };
  bool locked = false;
  for (int attempt = 1; attempt <= ATTEMPTS && !locked; ++attempt) {
    FILE_CLOSE(EXCHANGE_UNIT);
    if (FILE_OPEN_DIRECT(EXCHANGE_UNIT, name.trim(), FileStatus::UNKNOWN, RECORD_BYTES) != 0) continue;
    int rc = write();
    while (rc == FILE_LOCKED && now() < give_up) {
      pause(LOCK_RETRY);
      rc = write();
    }
    locked = rc == FILE_LOCKED;
    if (FILE_CLOSE(EXCHANGE_UNIT) == 0 && rc == 0) return;
  }
  LOG_LINE("The exchange file " + name.trim() +
           (locked ? " is locked by another program: left as it was" : " could not be written: left as it was"));
}
