#!/bin/sh
# result_digests.sh BUILD [--update]
# Analyses every network kept under tests/ (the fuzz seeds of the binary
# reader and of the analysis) and the benchmark's capacity network with
# BUILD/velmor-analyse, each in a scratch folder of its own, and digests what
# the analysis leaves: the exit status, the window captions, the saved network
# with its results (its save time stamp masked), the analysis log and the
# inlet pressure listing. Compares the digests with tests/result_digests.txt
# (one line a network) and exits 1 naming each network whose results
# changed; with --update it writes the file anew instead.
set -u
if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != --update ]; }; then
  echo "usage: $0 BUILD [--update]" >&2
  exit 2
fi
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
kept="$source_dir/tests/result_digests.txt"
analyse="$build/velmor-analyse"
bench="$build/velmor-bench"
for program in "$analyse" "$bench"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is not built" >&2
    exit 2
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

# digest NAME: the line of the network in $scratch/NAME/net.vlm.
digest() {
  dir="$scratch/$1"
  "$source_dir/scripts/analyse_in_folder.sh" "$analyse" "$dir"
  line="$1 $(tail -n 1 "$dir/captions.txt" | tr ' ' '=')"
  for part in captions:captions.txt results:out.vlm log:net.log listing:startp.lis; do
    file="$dir/${part#*:}"
    if [ -f "$file" ]; then
      line="$line ${part%%:*}=$(sha256sum <"$file" | cut -c1-16)"
    else
      line="$line ${part%%:*}=none"
    fi
  done
  echo "$line"
}

computed="$scratch/digests.txt"
: >"$computed"
for seed in "$source_dir"/tests/fuzz/corpus/network_file/*.vlm "$source_dir"/tests/fuzz/corpus/analysis/*.vlm; do
  # A seed is the network file after one leading flag byte.
  name="$(basename "$(dirname "$seed")")/$(basename "$seed")"
  mkdir -p "$scratch/$name"
  tail -c +2 "$seed" >"$scratch/$name/net.vlm"
  digest "$name" >>"$computed"
done
mkdir -p "$scratch/capacity"
if ! "$bench" --write-network="$scratch/capacity/net.vlm" >/dev/null 2>&1; then
  echo "$0: velmor-bench could not write the capacity network" >&2
  exit 2
fi
digest capacity >>"$computed"

if [ $# -eq 2 ]; then
  {
    echo "# Digests of the results of the networks kept under tests/ and of the capacity"
    echo "# network (scripts/result_digests.sh). A change of results is made on purpose:"
    echo "# written anew by scripts/update_result_digests.sh BUILD in the same commit."
    cat "$computed"
  } >"$kept"
  echo "wrote $(wc -l <"$computed") digests to $kept"
  exit 0
fi

status=0
while read -r name rest; do
  want=$(grep -v '^#' "$kept" 2>/dev/null | grep "^$name " | cut -d' ' -f2-)
  if [ -z "$want" ]; then
    echo "RESULTS CHANGED: $name has no digest in tests/result_digests.txt (now: $rest)"
    status=1
  elif [ "$want" != "$rest" ]; then
    changed=""
    for field in $rest; do
      echo " $want " | grep -q " $field " || changed="$changed ${field%%=*}"
    done
    echo "RESULTS CHANGED: $name:$changed differ"
    echo "  kept: $want"
    echo "  now:  $rest"
    status=1
  fi
done <"$computed"
gone=$(grep -v '^#' "$kept" 2>/dev/null | cut -d' ' -f1 | while read -r name; do
  grep -q "^$name " "$computed" || echo "$name"
done)
for name in $gone; do
  echo "RESULTS CHANGED: $name is kept in tests/result_digests.txt but no longer analysed"
  status=1
done
if [ $status -ne 0 ]; then
  echo "The results of the networks above are not the ones kept in tests/result_digests.txt."
  echo "If the change is meant, write the digests anew with"
  echo "  scripts/update_result_digests.sh $1"
  echo "and commit tests/result_digests.txt in the same commit as the change, saying in its"
  echo "message why the results change."
  exit 1
fi
echo "the results of $(wc -l <"$computed") networks are the ones kept"
