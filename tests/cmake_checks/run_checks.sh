#!/usr/bin/env bash
# glyphsmith_add_font's checks at configure time, and what it passes on: each
# row configures a small project calling it and expects a message, or the
# options it records for glyphsmith. The keywords and the values of choices
# come from the option table (cmake/GlyphsmithAddFontOptions.cmake).
#
#   bash run_checks.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Configures a project whose glyphsmith_add_font call has the arguments $1;
# its output in $scratch/log, its exit status returned.
configure() {
  local project=$scratch/project
  rm -rf "$project" "$scratch/build"
  mkdir -p "$project"
  : >"$project/ui.c"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(checks LANGUAGES C)
include($source_dir/cmake/GlyphsmithAddFont.cmake)
add_executable(glyphsmith::glyphsmith IMPORTED)
set_target_properties(glyphsmith::glyphsmith PROPERTIES IMPORTED_LOCATION /bin/true)
add_library(firmware STATIC ui.c)
glyphsmith_add_font(TARGET firmware NAME ui_font FONT font.ttf SIZE 16 $1)
CMAKE
  cmake -S "$project" -B "$scratch/build" >"$scratch/log" 2>&1
}

# row: the call's arguments | "fails" or "passes" | a text the log (fails) or
# the recorded options, one per line, joined by blanks (passes) must hold;
# the options are passed flags first, then those with a value, then the lists
while IFS='|' read -r arguments outcome expected; do
  [ -z "$arguments" ] && continue
  configure "$arguments"
  status=$?
  if [ "$outcome" = fails ]; then
    # CMake folds a long message over lines
    if [ $status -eq 0 ] || [[ "$(tr -s '\n ' '  ' <"$scratch/log")" != *"$expected"* ]]; then
      echo "FAIL: glyphsmith_add_font($arguments) should stop with: $expected" >&2
      cat "$scratch/log" >&2
      failures=$((failures + 1))
    fi
  else
    recorded=$(tr '\n' ' ' <"$scratch/build/glyphsmith_fonts/ui_font.options" 2>/dev/null)
    if [ $status -ne 0 ] || [[ " $recorded" != *" $expected "* ]]; then
      echo "FAIL: glyphsmith_add_font($arguments) should pass: $expected; it passed: $recorded" >&2
      cat "$scratch/log" >&2
      failures=$((failures + 1))
    fi
  fi
done <<'ROWS'
ASCII METRICS boxes|fails|METRICS is box or font, not boxes
ASCII HINTING slight|fails|HINTING is font, light or none, not slight
ASCII COLOR_FORMAT rgb565|fails|COLOR_FORMAT is argb8888 or rgb565a8, not rgb565
BPP 4|fails|no characters: give TEXT, ASCII, ALL_HAN, COMMON_HAN, SETS, RANGES, SYMBOLS, STRINGS or STRINGS_FROM
ASCII LEVEL 1|fails|LEVEL goes with FORM bin
ASCII BOLD|fails|unknown arguments BOLD
ASCII METRICS font HINTING light|passes|--ascii --size 16 --metrics font --hinting light
SETS gb2312 big5 COMPRESS BPP 2|passes|--compress --size 16 --bpp 2 --set gb2312 --set big5
FORM bin LEVEL 1 CACHE 0 RANGES 0x20-0x7E|passes|--level 1 --cache 0 -r 0x20-0x7E -b
ASCII PREVIEW_TEXT Hello PREVIEW_SCALE 4|passes|--preview-text Hello --preview-scale 4
ROWS
[ $failures -eq 0 ] || { echo "$failures of glyphsmith_add_font's checks failed" >&2; exit 1; }
echo "glyphsmith_add_font's checks: all passed"
