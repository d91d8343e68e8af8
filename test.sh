#!/usr/bin/env bash
# Builds the program and every test, optimised (build/) and under the address and
# undefined-behaviour sanitizers (build-asan/), runs all tests in both, and
# the whole suite once more in one shuffled process.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmor_install_missing

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build() {  # folder, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" -- --quiet
}

# Every test of a build: a passing test is left out of what is printed, a
# failing one is printed with its output; ctest's closing lines (the count of
# tests passed and failed, the names of those that failed or did not run)
# always. The exit status is ctest's.
run_tests() {  # folder
  ctest --test-dir "$1" -j "$jobs" --output-on-failure 2>&1 |
    grep -E -v '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$'
}

# Both builds fail on a compiler warning, so that a new one is not missed.
build build -DCMAKE_BUILD_TYPE=Release -DVELMOR_WERROR=ON
run_tests build
build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_SANITIZE=ON -DVELMOR_WERROR=ON
run_tests build-asan
# The whole suite once more in one process in a shuffled order: no test may
# depend on what ran before it. A passing run shows only its closing lines
# (the toolkit's own notices on the offscreen platform are not worth
# reading); a failing one shows everything it printed.
shuffled=$(mktemp)
trap 'rm -f "$shuffled"' EXIT
if build-asan/tests/velmor_tests --gtest_shuffle --gtest_brief=1 >"$shuffled" 2>&1; then
  grep -E '^\[(==========|  PASSED  )\] ' "$shuffled"
else
  status=$?
  cat "$shuffled"
  exit "$status"
fi
echo "All tests passed."
