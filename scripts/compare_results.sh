#!/bin/sh
# compare_results.sh OLD_ANALYSE NEW_ANALYSE NETWORK.vlm...
# Runs two builds of velmor-analyse on each network, each in its own scratch
# folder, and compares what they leave: the saved network with its results
# (byte for byte except the save time stamp), the window captions, the exit
# status, the analysis log and the inlet pressure listing. Prints one line a
# network and exits 1 when any of them differs. A fuzz seed (a file under a
# fuzz/corpus folder) is the network file after one leading flag byte.
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_ANALYSE NEW_ANALYSE NETWORK.vlm..." >&2
  exit 2
fi
here=$(dirname "$0")
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
n=0
for network in "$@"; do
  n=$((n + 1))
  for side in old new; do
    dir="$scratch/$n/$side"
    mkdir -p "$dir"
    case "$network" in
      */fuzz/corpus/*) tail -c +2 "$network" >"$dir/net.vlm" ;;
      *) cp "$network" "$dir/net.vlm" ;;
    esac
    if [ "$side" = old ]; then program=$old; else program=$new; fi
    "$here/analyse_in_folder.sh" "$program" "$dir"
  done
  differs=""
  for file in out.vlm captions.txt net.log startp.lis; do
    a="$scratch/$n/old/$file"
    b="$scratch/$n/new/$file"
    if [ -e "$a" ] || [ -e "$b" ]; then
      cmp -s "$a" "$b" || differs="$differs $file"
    fi
  done
  if [ -z "$differs" ]; then
    echo "same     $network ($(tail -n 1 "$scratch/$n/new/captions.txt"))"
  else
    echo "DIFFERS  $network:$differs"
    status=1
  fi
done
exit $status
