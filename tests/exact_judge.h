// The exact judge in one call: the last analysis's results against the exact
// solution of the network's own laws near them (exact_solution.h).
#pragma once

#include <gtest/gtest.h>

#include "exact_solution.h"

// The results against X, the exact solution near them, at the tolerance
// TOLE: success, or why not (no exact solution was found near them, or the
// worst error against what it is allowed).
inline ::testing::AssertionResult at_the_exact_solution(const ExactSolution& x, double tole) {
  if (!x.solved) return ::testing::AssertionFailure() << "no exact solution near its results (" << x.why << ")";
  const ExactComparison c = compare_with_exact(x, tole);
  if (!c.holds()) return ::testing::AssertionFailure() << c.what();
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult at_the_exact_solution(double tole) {
  return at_the_exact_solution(exact_solution(), tole);
}
