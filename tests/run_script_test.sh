#!/bin/sh
# run_script_test.sh SOURCE
# ./run.sh NETWORK as a user starts it from a folder of their own, without a
# build: run.sh and the script it reads are copied into a scratch checkout
# whose build/velmor only writes down the folder it runs in and the name it
# is given, and cmake and dpkg-query are stand-ins that do nothing. A
# relative name is the user's file: run.sh hands it on with the user's folder
# before it, though the program then runs in the checkout.
set -u
if [ $# -ne 1 ]; then
  echo "usage: $0 SOURCE" >&2
  exit 2
fi
source_dir=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/run_script.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
checkout="$scratch/checkout"
user="$scratch/user folder"
mkdir -p "$checkout/scripts" "$checkout/build" "$scratch/bin" "$user"
cp "$source_dir/run.sh" "$checkout/run.sh"
cp "$source_dir/scripts/deps.sh" "$checkout/scripts/deps.sh"
cat >"$checkout/build/velmor" <<'EOF'
#!/bin/sh
pwd >"$VELMOR_RUN_RECORD"
echo "$#" >>"$VELMOR_RUN_RECORD"
for a in "$@"; do printf '%s\n' "$a" >>"$VELMOR_RUN_RECORD"; done
EOF
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$scratch/bin/dpkg-query"
chmod +x "$checkout/build/velmor" "$scratch/bin/cmake" "$scratch/bin/dpkg-query"
record="$scratch/record"
failures=0

# check WANT_ARGUMENT ARGUMENTS...: run.sh started in the user's folder with
# ARGUMENTS hands the program the one name WANT_ARGUMENT (none when "-").
check() {
  want="$1"
  shift
  rm -f "$record"
  (cd "$user" && PATH="$scratch/bin:$PATH" VELMOR_RUN_RECORD="$record" "$checkout/run.sh" "$@") >/dev/null 2>&1
  if [ "$want" = "-" ]; then
    expected=$(printf '%s\n0' "$checkout")
  else
    expected=$(printf '%s\n1\n%s' "$checkout" "$want")
  fi
  got=$(cat "$record" 2>/dev/null)
  if [ "$got" != "$expected" ]; then
    echo "run.sh $*: the program got"
    echo "$got"
    echo "instead of"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

check "$user/loop.vlm" loop.vlm
check "$user/nets/loop.vlm" nets/loop.vlm
check "$user/../loop.vlm" ../loop.vlm
check "/data/plant.vlm" /data/plant.vlm
# Two words are one name with a blank; the quotation marks, which the
# program drops, do not hide an absolute name.
check "$user/my plant.vlm" my plant.vlm
check "$user/my plant.vlm" '"my plant.vlm"'
check '"/data/plant.vlm"' '"/data/plant.vlm"'
check "$user/ lead.vlm" ' lead.vlm'
# No name, or only blanks: the program opens none, as before.
check -
check "   " "   "

if [ "$failures" -ne 0 ]; then
  echo "$failures of the names were not the user's file"
  exit 1
fi
exit 0
