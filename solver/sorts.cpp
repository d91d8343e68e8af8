// Row sorts of the junction result copies (ids with two real columns). Plain
// exchange sorts: the tables are short and the order of equal keys is kept
// as the exchange sort leaves it.
#include "solver/solver.h"

#include <cmath>
#include <utility>

SORTNG_BLOCK SORTNG;

void SORTI2(int* IX, float* V1, float* V2, int L) {
  for (int i = 0; i < L - 1; ++i) {
    for (int j = i + 1; j < L; ++j) {
      if (IX[j] < IX[i]) {
        std::swap(IX[i], IX[j]);
        std::swap(V1[i], V1[j]);
        std::swap(V2[i], V2[j]);
      }
    }
  }
}

void ORDER(int L) { SORTI2(SORTNG.ID.data(), SORTNG.VAL1.data(), SORTNG.VAL2.data(), L); }

void SORTI(int* IX, float* RX, const int* ITYS, int N, int M, int& L, int ISORT, int& ITY, int& ISTAT) {
  ISTAT = 0;
  if (M < 1) ISTAT += 1;
  if (ISORT < 1) ISTAT += 2;
  if (M < ISORT) ISTAT += 4;
  if (ISTAT != 0) return;
  if (ITY != 1 && ITY != -1 && ITY != 2 && ITY != -2) {
    ITY = 1;
    ISTAT += 8;
  }
  if (L > N) {
    L = N;
    ISTAT += 16;
  }
  const bool int_key = ITYS[ISORT - 1] == 0;
  const double sign = ITY > 0 ? 1.0 : -1.0;
  const bool by_magnitude = ITY == 2 || ITY == -2;
  auto key = [&](int row) -> double {
    long at = static_cast<long>(ISORT - 1) * N + row;
    return int_key ? static_cast<double>(IX[at]) : static_cast<double>(RX[at]);
  };
  for (int i = 0; i < L - 1; ++i) {
    for (int j = i + 1; j < L; ++j) {
      const double ki = key(i);
      const double kj = key(j);
      const bool swap = by_magnitude ? std::fabs(kj) < std::fabs(ki) : sign * ki > sign * kj;
      if (!swap) continue;
      for (int col = 0; col < M; ++col) {
        long a = static_cast<long>(col) * N + i;
        long b = static_cast<long>(col) * N + j;
        if (ITYS[col] == 0) {
          std::swap(IX[a], IX[b]);
        } else {
          std::swap(RX[a], RX[b]);
        }
      }
    }
  }
}

void ORDER2(int L) {
  // SORTNG seen as one 1000 x 3 table: integer ids, then two real columns.
  int ix[3000];
  float rx[3000];
  const int itys[3] = {0, 1, 1};
  for (int i = 0; i < 1000; ++i) {
    ix[i] = SORTNG.ID.data()[i];
    rx[1000 + i] = SORTNG.VAL1.data()[i];
    rx[2000 + i] = SORTNG.VAL2.data()[i];
  }
  int ity = 1;
  int istat = 0;
  SORTI(ix, rx, itys, 1000, 3, L, 1, ity, istat);
  for (int i = 0; i < 1000; ++i) {
    SORTNG.ID.data()[i] = ix[i];
    SORTNG.VAL1.data()[i] = rx[1000 + i];
    SORTNG.VAL2.data()[i] = rx[2000 + i];
  }
}
