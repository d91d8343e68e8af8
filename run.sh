#!/usr/bin/env bash
# Builds the program (optimised) and starts it, with an optional network file.
set -euo pipefail
# The build runs in the checkout: a network named from the caller's folder
# is given with that folder first, so that it (and the log and listing
# written beside it) is the caller's file, not one of the checkout's.
# The program joins its arguments with blanks into one name and drops the
# quotation marks in it.
if [ $# -gt 0 ]; then
  network="$(printf '%s ' "$@")"
  network="${network% }"
  bare="${network//\"/}"
  if [ -n "${bare// /}" ] && [ "${bare#/}" = "$bare" ]; then set -- "$PWD/$bare"; fi
fi
cd "$(dirname "$0")"
. scripts/deps.sh
velmor_install_missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" -- --quiet
exec build/velmor "$@"
