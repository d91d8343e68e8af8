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

build build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build -j "$jobs" --output-on-failure --quiet
build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_SANITIZE=ON
ctest --test-dir build-asan -j "$jobs" --output-on-failure --quiet
# The whole suite once more in one process in a shuffled order: no test may
# depend on what ran before it.
build-asan/tests/velmor_tests --gtest_shuffle --gtest_brief=1
echo "All tests passed."
