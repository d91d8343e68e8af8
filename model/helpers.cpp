// Text, date, sort and matrix helpers shared by the whole program.
#include "model/helpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/format.h"

// Provides the date stamp, file-name extension rules, exchange sorts and a matrix inversion, all
// writing into storage the caller owns. The extension routines share extension_dot to find the
// dot, and DEFAULT_EXTENSION does the writing, so EXTENSION_FITS has to be asked beforehand
// wherever a cut extension would matter. The numeric sorts add up their complaints in ISTAT: a
// wrong shape or key column ends the call, while a bad order code or an excessive row count is
// corrected in the caller's variable and sorting goes on.
void CALNDR(Text<11>& ETAD, Text<8>& EMIT) {
  static const char MONTHS[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  Text<10> date = SYSTEM_DATE();
  int day = std::atoi(std::string(date.sub(1, 2)).c_str());
  int month = std::atoi(std::string(date.sub(4, 5)).c_str());
  int year = std::atoi(std::string(date.sub(7, 10)).c_str());
  // Two-digit years pivot at 95: 08 becomes 2008 and 97 becomes 1997.
  if (year < 1900) year += year < 95 ? 2000 : 1900;
  // Keeps the index into MONTHS within the table, since atoi gives 0 for text that is no number.
  // Month 5 starts at offset 12, "May".
  if (month < 1 || month > 12) month = 1;
  std::string m(MONTHS + 3 * (month - 1), 3);
  ETAD = FORMAT("(I2,'-',A,'-',I4)", {day, m, year % 10000});
  EMIT = SYSTEM_TIME();
}

namespace {

// Where the extension of FILNAM starts (its dot), npos without one.
std::size_t extension_dot(TextRef FILNAM) {
  const char* p = FILNAM.data();
  std::size_t last = FILNAM.len_trim();
  // The last path component starts after the last separator.
  std::size_t comp = 0;
  for (std::size_t i = 0; i < last; ++i)
    if (p[i] == '/' || p[i] == '\\' || p[i] == ':' || p[i] == ']') comp = i + 1;
  std::size_t dot = std::string::npos;
  // The last dot wins: in "net.old.vlm" it is the one at offset 7. A leading dot counts too, so
  // ".vlm" is all extension.
  for (std::size_t i = comp; i < last; ++i)
    if (p[i] == '.') dot = i;
  return dot;
}

}  // namespace

bool EXTENSION_FITS(TextRef FILNAM, std::string_view EXT) {
  std::size_t dot = extension_dot(FILNAM);
  std::size_t from = dot != std::string::npos ? dot : FILNAM.len_trim();
  // The 1 is for the dot. "pump.data" with "vlm" needs 4 + 1 + 3 = 8 characters, because the old
  // extension is overwritten.
  return from + 1 + EXT.size() <= FILNAM.len();
}

bool HAS_EXTENSION(TextRef FILNAM, std::string_view EXT) {
  std::size_t dot = extension_dot(FILNAM);
  // Equal lengths are required first, which keeps the loop below inside the used part of the name.
  if (dot == std::string::npos || FILNAM.len_trim() - dot - 1 != EXT.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t k = 0; k < EXT.size(); ++k)
    if (lower(FILNAM.data()[dot + 1 + k]) != lower(EXT[k])) return false;
  return true;
}

void FORCE_EXTENSION(TextRef FILNAM, std::string_view EXT) {
  if (!HAS_EXTENSION(FILNAM, EXT)) DEFAULT_EXTENSION(FILNAM, EXT, 0);
}

// Trailing slashes go before the last component is taken, so "out/../" is recognised as "..". A
// lone "/" is kept and gives an empty component, hence false.
bool NAMES_A_DOT_FOLDER(std::string_view NAME) {
  while (!NAME.empty() && NAME.back() == ' ') NAME.remove_suffix(1);
  while (NAME.size() > 1 && NAME.back() == '/') NAME.remove_suffix(1);
  std::size_t sep = NAME.find_last_of("/\\:");
  std::string_view last = sep == std::string_view::npos ? NAME : NAME.substr(sep + 1);
  return last == "." || last == "..";
}

void DEFAULT_EXTENSION(TextRef FILNAM, std::string_view EXT, int IWHEN) {
  char* p = FILNAM.data();
  std::size_t last = FILNAM.len_trim();  // characters in use, 0..len
  std::size_t dot = extension_dot(FILNAM);
  if (IWHEN == 1 && dot != std::string::npos) return;
  std::size_t from = dot != std::string::npos ? dot : last;
  std::string tail(1, '.');
  tail += EXT;
  // Runs to the end of the field so that the rest of a longer extension is blanked: "net.data"
  // becomes "net.vlm" and not "net.vlma".
  for (std::size_t i = from; i < FILNAM.len(); ++i) {
    std::size_t k = i - from;
    p[i] = k < tail.size() ? tail[k] : ' ';
  }
}

namespace {

int check_order(int& ITY, int& ISTAT) {
  if (ITY != 1 && ITY != -1 && ITY != 2 && ITY != -2) {
    ITY = 1;
    ISTAT += 8;
  }
  return ITY;
}

// True when KEY_J comes strictly before KEY_I in the order ITY.
template <typename T>
bool before(T key_j, T key_i, int ITY) {
  if (ITY == 2 || ITY == -2) {
    key_j = std::abs(key_j);
    key_i = std::abs(key_i);
  }
  return ITY > 0 ? key_j < key_i : key_j > key_i;
}

// Rows i and j count from 1. N is the distance between columns, so it must be the table's declared
// row count and not the number of rows in use.
template <typename T>
void swap_rows(T* X, int N, int M, int i, int j) {
  for (int c = 0; c < M; ++c) std::swap(X[(i - 1) + c * N], X[(j - 1) + c * N]);
}

// ISTAT is a sum of flags. 1, 2 and 4 return with nothing sorted; 8 (order code replaced) and 16
// (row count cut) only report, so 24 means both happened and the rows were still sorted.
template <typename R>
void sort_pair(int* IX, int N1, int M1, int& L1, R* RX, int N2, int M2, int& L2, int ISORT, int& ITY,
               int& ISTAT) {
  ISTAT = 0;
  if (M1 < 1 || M2 < 1) ISTAT = 1;
  if (ISORT == 0) ISTAT += 2;
  if ((ISORT > 0 && ISORT > M1) || (ISORT < 0 && -ISORT > M2)) ISTAT += 4;
  if (ISTAT != 0) return;
  check_order(ITY, ISTAT);
  if (L1 > N1 || L2 > N2) {
    L1 = std::min(L1, N1);
    L2 = std::min(L2, N2);
    ISTAT += 16;
  }
  int L = std::max(L1, L2);
  auto key_before = [&](int j, int i) {
    if (ISORT > 0) {
      long kj = IX[(j - 1) + (ISORT - 1) * N1], ki = IX[(i - 1) + (ISORT - 1) * N1];
      return before(kj, ki, ITY);
    }
    double kj = RX[(j - 1) + (-ISORT - 1) * N2], ki = RX[(i - 1) + (-ISORT - 1) * N2];
    return before(kj, ki, ITY);
  };
  for (int i = 1; i <= L - 1; ++i)
    for (int j = i + 1; j <= L; ++j)
      if (key_before(j, i)) {
        if (i <= L1 && j <= L1) swap_rows(IX, N1, M1, i, j);
        if (i <= L2 && j <= L2) swap_rows(RX, N2, M2, i, j);
      }
}

}  // namespace

void SORT_REAL(float* RX, int N, int M, int& L, int ISORT, int& ITY, int& ISTAT) {
  ISTAT = 0;
  if (M < 1) ISTAT += 1;
  if (ISORT < 1) ISTAT += 2;
  if (ISORT > M) ISTAT += 4;
  if (ISTAT != 0) return;
  check_order(ITY, ISTAT);
  if (L > N) {
    L = N;
    ISTAT += 16;
  }
  // After pass i, row i holds the first of the remaining keys: 3, 1, 2 becomes 1, 3, 2 and then 1,
  // 2, 3. The comparison is strict, so equal keys cause no exchange.
  for (int i = 1; i <= L - 1; ++i)
    for (int j = i + 1; j <= L; ++j)
      if (before(RX[(j - 1) + (ISORT - 1) * N], RX[(i - 1) + (ISORT - 1) * N], ITY)) swap_rows(RX, N, M, i, j);
}

void SORTI1(int* IX, int N1, int M1, int& L1, float* RX, int N2, int M2, int& L2, int ISORT, int& ITY,
            int& ISTAT) {
  sort_pair(IX, N1, M1, L1, RX, N2, M2, L2, ISORT, ITY, ISTAT);
}

void DSORTI1(int* IX, int N1, int M1, int& L1, double* RX, int N2, int M2, int& L2, int ISORT, int& ITY,
             int& ISTAT) {
  sort_pair(IX, N1, M1, L1, RX, N2, M2, L2, ISORT, ITY, ISTAT);
}

void SORT_TEXT(char* TEXT, int ELEMENT_LENGTH, int N, int& ITY, int& ISTAT) {
  ISTAT = 0;
  // Only plain ascending and descending apply here, as a text has no magnitude; another code
  // becomes ascending and is reported as 8.
  if (ITY != 1 && ITY != -1) {
    ITY = 1;
    ISTAT = 8;
  }
  auto at = [&](int i) { return std::string_view(TEXT + (i - 1) * ELEMENT_LENGTH, ELEMENT_LENGTH); };
  char work[256];
  for (int i = 1; i <= N; ++i)
    for (int j = i + 1; j <= N; ++j) {
      int c = text_compare(at(i), at(j));
      if ((ITY == 1 && c >= 0) || (ITY == -1 && c <= 0)) {
        char* a = TEXT + (i - 1) * ELEMENT_LENGTH;
        char* b = TEXT + (j - 1) * ELEMENT_LENGTH;
        std::size_t n = std::min<std::size_t>(ELEMENT_LENGTH, sizeof work);
        std::memcpy(work, a, n);
        std::memcpy(a, b, n);
        std::memcpy(b, work, n);
      }
    }
}

// Each step k moves the largest remaining element to the diagonal, eliminates with it and leaves
// part of the inverse in its place. L and M record the row and column each pivot came from, for
// the final loop to undo.
void MATINV(float* A, int N, float& D, int* L, int* M) {
  auto a = [&](int i, int j) -> float& { return A[(i - 1) + (j - 1) * N]; };
  D = 1.0f;
  for (int k = 1; k <= N; ++k) {
    L[k - 1] = k;
    M[k - 1] = k;
    float biga = a(k, k);
    for (int j = k; j <= N; ++j)
      for (int i = k; i <= N; ++i)
        if (std::fabs(a(i, j)) > std::fabs(biga)) {
          biga = a(i, j);
          L[k - 1] = i;
          M[k - 1] = j;
        }
    int lk = L[k - 1];
    // One of the two exchanged rows is negated, which leaves the determinant unchanged, so D is
    // simply the product of the pivots. For rows (0, 2) and (4, 0) the pivots are 4 and -2, giving
    // -8.
    if (lk > k)
      for (int j = 1; j <= N; ++j) {
        float hold = -a(k, j);
        a(k, j) = a(lk, j);
        a(lk, j) = hold;
      }
    int mk = M[k - 1];
    if (mk > k)
      for (int i = 1; i <= N; ++i) {
        float hold = -a(i, k);
        a(i, k) = a(i, mk);
        a(i, mk) = hold;
      }
    // On this return A is already partly reduced, so the caller must look at D before using A.
    if (std::fabs(biga) <= 1.0e-30f) {
      D = 0.0f;
      return;
    }
    // The order of the next steps matters: the column becomes the multipliers first, the other
    // rows then use row k undivided, and only afterwards is row k divided by the pivot.
    for (int i = 1; i <= N; ++i)
      if (i != k) a(i, k) = a(i, k) / (-biga);
    for (int i = 1; i <= N; ++i) {
      if (i == k) continue;
      float hold = a(i, k);
      for (int j = 1; j <= N; ++j)
        if (j != k) a(i, j) = hold * a(k, j) + a(i, j);
    }
    for (int j = 1; j <= N; ++j)
      if (j != k) a(k, j) = a(k, j) / biga;
    D = D * biga;
    a(k, k) = 1.0f / biga;
  }
  // Exchanges are undone in reverse order, and crosswise: a row exchange of the matrix is a column
  // exchange of its inverse, and the other way round.
  for (int k = N - 1; k >= 1; --k) {
    int i = L[k - 1];
    if (i > k)
      for (int j = 1; j <= N; ++j) {
        float hold = a(j, k);
        a(j, k) = -a(j, i);
        a(j, i) = hold;
      }
    int j = M[k - 1];
    if (j > k)
      for (int ii = 1; ii <= N; ++ii) {
        float hold = a(k, ii);
        a(k, ii) = -a(j, ii);
        a(j, ii) = hold;
      }
  }
}
