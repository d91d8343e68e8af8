// Fixed-capacity tables with Fortran-style bounds (1-based unless a lower bound
// is given) stored column by column, first index fastest. Every index is checked:
// a bad one stops the program with the table's name and the index, so a slip
// never reads or writes past a table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

[[noreturn]] inline void array_index_fault(const char* name, long index, long lo, long hi) {
  std::fprintf(stderr, "index %ld of %s outside %ld..%ld\n", index, name ? name : "table", lo, hi);
  std::fflush(stderr);
  std::abort();
}

inline void array_check(const char* name, long i, long lo, long n) {
  if (i < lo || i >= lo + n) array_index_fault(name, i, lo, lo + n - 1);
}

// Every one of the N elements at V = X. Plain data goes in copies of
// doubling runs: a table of a thousand in ten copies, not a thousand stores.
template <typename T>
inline void fill_elements(T* v, std::size_t n, const T& x) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    if (n == 0) return;
    v[0] = x;
    for (std::size_t done = 1; done < n;) {
      const std::size_t k = std::min(done, n - done);
      std::memcpy(static_cast<void*>(v + done), static_cast<const void*>(v), k * sizeof(T));
      done += k;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) v[i] = x;
  }
}

template <typename T, long N, long LO = 1>
class Array {
  static_assert(N > 0);

 public:
  static constexpr long SIZE = N;
  static constexpr long LOWER = LO;
  static constexpr long UPPER = LO + N - 1;

  explicit Array(const char* name = "table") : name_(name), v_{} {}

  T& operator()(long i) { array_check(name_, i, LO, N); return v_[i - LO]; }
  const T& operator()(long i) const { array_check(name_, i, LO, N); return v_[i - LO]; }

  void fill(const T& x) { fill_elements(v_, sizeof v_ / sizeof v_[0], x); }
  T* data() { return v_; }
  const T* data() const { return v_; }
  const char* name() const { return name_; }

 private:
  const char* name_;
  T v_[N];
};

template <typename T, long N1, long N2, long LO1 = 1, long LO2 = 1>
class Array2 {
  static_assert(N1 > 0 && N2 > 0);

 public:
  static constexpr long ROWS = N1;
  static constexpr long COLS = N2;

  explicit Array2(const char* name = "table") : name_(name), v_{} {}

  T& operator()(long i, long j) { return v_[at(i, j)]; }
  const T& operator()(long i, long j) const { return v_[at(i, j)]; }

  // Column J as contiguous storage of N1 entries (row LO1 first), as a
  // routine taking one record of a table receives it.
  T* column(long j) { array_check(name_, j, LO2, N2); return v_ + (j - LO2) * N1; }
  const T* column(long j) const { array_check(name_, j, LO2, N2); return v_ + (j - LO2) * N1; }

  void fill(const T& x) { fill_elements(v_, sizeof v_ / sizeof v_[0], x); }
  T* data() { return v_; }
  const T* data() const { return v_; }
  const char* name() const { return name_; }

 private:
  long at(long i, long j) const {
    array_check(name_, i, LO1, N1);
    array_check(name_, j, LO2, N2);
    return (i - LO1) + (j - LO2) * N1;
  }
  const char* name_;
  T v_[N1 * N2];
};

template <typename T, long N1, long N2, long N3>
class Array3 {
 public:
  explicit Array3(const char* name = "table") : name_(name), v_{} {}

  T& operator()(long i, long j, long k) { return v_[at(i, j, k)]; }
  const T& operator()(long i, long j, long k) const { return v_[at(i, j, k)]; }

  // Plane K as contiguous storage of N1 x N2 entries, column by column.
  T* plane(long k) { array_check(name_, k, 1, N3); return v_ + (k - 1) * N1 * N2; }
  const T* plane(long k) const { array_check(name_, k, 1, N3); return v_ + (k - 1) * N1 * N2; }

  void fill(const T& x) { fill_elements(v_, sizeof v_ / sizeof v_[0], x); }
  T* data() { return v_; }
  const T* data() const { return v_; }

 private:
  long at(long i, long j, long k) const {
    array_check(name_, i, 1, N1);
    array_check(name_, j, 1, N2);
    array_check(name_, k, 1, N3);
    return (i - 1) + (j - 1) * N1 + (k - 1) * N1 * N2;
  }
  const char* name_;
  T v_[N1 * N2 * N3];
};

// A process-wide table back to its start value, built again in place (no copy
// of its size on the stack).
template <typename T>
void RESET_TABLE(T& table) {
  std::destroy_at(&table);
  std::construct_at(&table);
}
