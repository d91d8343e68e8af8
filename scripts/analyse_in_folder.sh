#!/bin/sh
# analyse_in_folder.sh ANALYSE DIR
# Runs ANALYSE (a build of velmor-analyse) in DIR on the offscreen platform:
# DIR/net.vlm analysed and saved as DIR/out.vlm, the window captions and then
# "exit STATUS" written to DIR/captions.txt. The save time stamp in out.vlm,
# the only part of it that may differ from run to run, is masked.
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 ANALYSE DIR" >&2
  exit 2
fi
analyse=$(realpath "$1")
dir=$2
(cd "$dir" && QT_QPA_PLATFORM=offscreen "$analyse" net.vlm out.vlm >captions.txt 2>/dev/null
 echo "exit $?" >>captions.txt)
if [ -f "$dir/out.vlm" ]; then
  python3 - "$dir/out.vlm" <<'PY'
import re, sys
path = sys.argv[1]
data = open(path, 'rb').read()
data = re.sub(rb'\d\d-[A-Z][a-z][a-z]-\d\d\d\d \d\d:\d\d:\d\d', b'DD-Mon-YYYY hh:mm:ss', data)
open(path, 'wb').write(data)
PY
fi
