#!/bin/sh
# update_result_digests.sh BUILD
# Writes tests/result_digests.txt anew from BUILD's velmor-analyse: for a
# change of results made on purpose, committed with it, the reason in its
# message.
set -u
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
exec "$(dirname "$0")/result_digests.sh" "$1" --update
