#!/usr/bin/env bash
# Builds the program (optimised) and starts it, with an optional network file.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmor_install_missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" -- --quiet
exec build/velmor "$@"
