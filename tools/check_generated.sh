#!/usr/bin/env bash
# Regenerates the generated sources into the build tree and compares them
# byte for byte with the checked-in ones: a generated file edited by hand, or a
# generator changed without its output, fails.
#   check_generated.sh SOURCE_DIR BUILD_DIR STROKE_FONT_TOOL
set -euo pipefail
src=$1 out=$2/regenerated tool=$3
mkdir -p "$out"
"$tool" /usr/share/hershey-fonts "$out/stroke_font_data.cpp"
(cd "$src" && python3 tools/toolbar_pictures.py "$out/toolbar_pictures.cpp")
for g in element fitting assistant; do
  (cd "$src" && python3 "tools/${g}_pictures.py" "$out/${g}_pictures.cpp")
done
mkdir -p "$out/library"
(cd "$src" && python3 scripts/pipe_schedules.py "$out/library")
status=0
for f in "$out"/library/*.PLB; do
  cmp "$f" "$src/library/$(basename "$f")" || status=1
done
cmp "$out/stroke_font_data.cpp" "$src/graphics/stroke_font_data.cpp" || status=1
cmp "$out/toolbar_pictures.cpp" "$src/editor/toolbar_pictures.cpp" || status=1
for g in element fitting assistant; do
  cmp "$out/${g}_pictures.cpp" "$src/dialogs/${g}_pictures.cpp" || status=1
done
exit $status
