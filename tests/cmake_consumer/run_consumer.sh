#!/usr/bin/env bash
# Builds the consumer project of this folder with glyphsmith_add_font twice:
# against glyphsmith installed by `cmake --install` into a scratch prefix, and
# against glyphsmith's source tree (add_subdirectory). Each build compiles the
# firmware against real LVGL 8 and the newest LVGL 9 of the test build and
# checks, for both:
#   - the first build writes the fonts and LVGL finds every letter of the text;
#   - a second build does nothing;
#   - touching the text file runs glyphsmith again but leaves the fonts' .c
#     files as they were (the same letters), and a letter added to it reaches LVGL;
#   - STRINGS_FROM and STRINGS give the letters of the screen's source and the
#     translations, not those of their comments; a comment edit runs glyphsmith
#     but leaves the font's .c untouched (same mtime), a letter added to the
#     screen's source reaches LVGL on the next build;
#   - COMPRESS reaches glyphsmith as --compress, and the compressed font reads
#     back in LVGL; METRICS, SYMBOLS, LEVEL and CACHE reach it as their options;
#   - READ_FUNCTION builds a FORM bin stub into the firmware as generated, with
#     the firmware's own read function: its letters read back in LVGL, its
#     check of the .bin passes, and fails on another font's .bin;
#   - a changed option (the size) writes them again;
#   - FONT FILE#N reaches glyphsmith as -t FILE#N, HINTING as --hinting, and
#     the font depends on FILE: touching it writes the font again;
#   - PREVIEW, PREVIEW_TEXT, PREVIEW_SCALE and SHEET reach glyphsmith: both
#     PNGs are there, libpng decodes them, and they show what glyphsmith draws
#     with --preview-text and --preview-scale (the preview twice the size of
#     the scale-1 one);
#   - a bad argument stops the configure with glyphsmith_add_font's message,
#     and find_package(glyphsmith 2.0) does not take the 1.x package.
#
# usage: run_consumer.sh SOURCE_DIR BUILD_DIR GENERATOR FONT FALLBACK COLLECTION LVGL_VERSION...
# GS_PNG_PIXELS names the build's png_pixels (tests/cmake_consumer/check).
# Exit status 0 when every check passes, 1 when one fails, 77 (skipped) when
# the build has no real LVGL 8 or 9.
set -euo pipefail

source_dir=$1 build_dir=$2 generator=$3 font=$4 fallback=$5 collection_source=$6
shift 6
v8="" v9=""
for version in "$@"; do
  case $version in
    8.*) v8=$version ;;
    9.*) v9=$version ;;  # the list is in ascending order: the last one is the newest
  esac
done
if [ -z "$v8" ] || [ -z "$v9" ]; then
  echo "cmake consumer: skipped (the build has no real LVGL 8 and 9; set LVGL_SOURCES)"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/gs-consumer.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "FAIL: run_consumer.sh line $LINENO: a command failed"' ERR
jobs=$(nproc)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Runs a command with its output in $scratch/last.log; the log is shown when it fails.
logged() {
  if ! "$@" > "$scratch/last.log" 2>&1; then
    echo "FAIL: $* exits non-zero:"
    tail -n 40 "$scratch/last.log"
    exit 1
  fi
}

# a copy of the collection under a name with a blank, so touching it is harmless
mkdir "$scratch/fonts"
collection="$scratch/fonts/cjk fonts.ttc"
cp "$collection_source" "$collection"

prefix=$scratch/prefix
logged cmake --install "$build_dir" --prefix "$prefix"
for file in bin/glyphsmith lib/cmake/glyphsmith/glyphsmithConfig.cmake \
            lib/cmake/glyphsmith/glyphsmithConfigVersion.cmake lib/cmake/glyphsmith/glyphsmithTargets.cmake \
            lib/cmake/glyphsmith/GlyphsmithAddFont.cmake lib/cmake/glyphsmith/GlyphsmithAddFontOptions.cmake; do
  [ -f "$prefix/$file" ] || fail "cmake --install put no $file into the prefix"
done
expected_version=$("$build_dir/glyphsmith" --version)
[ "$("$prefix/bin/glyphsmith" --version)" = "$expected_version" ] || fail "the installed glyphsmith --version is not $expected_version"

# The pictures glyphsmith draws itself with the options picture_font gives
# in CMakeLists.txt, and the preview at scale 1, for the consumer's to match.
png_pixels=${GS_PNG_PIXELS:?GS_PNG_PIXELS names the png_pixels checker}
pictures=$scratch/pictures
mkdir "$pictures"
draw_pictures() {  # $1: the --preview-scale
  logged "$build_dir/glyphsmith" --quiet -t "$font" --size 16 --ascii --binfont -o "$pictures/font$1" \
    --preview "$pictures/preview$1.png" --preview-text "Hi 8!" --preview-scale "$1" --sheet "$pictures/sheet$1.png"
}
draw_pictures 1
draw_pictures 2
read -r width1 height1 _ < <("$png_pixels" "$pictures/preview1.png")
read -r width2 height2 _ < <("$png_pixels" "$pictures/preview2.png")
[ "$width2 $height2" = "$((2 * width1)) $((2 * height1))" ] ||
  fail "glyphsmith's preview at scale 2 is $width2 x $height2, not twice the $width1 x $height1 of scale 1"

check_pictures() {  # $1: build tree, $2: what
  local picture got want
  for picture in preview sheet; do
    if ! got=$("$png_pixels" "$1/pictures/$picture.png" 2>&1); then
      fail "$2: PREVIEW or SHEET gave no $picture.png that libpng reads: $got"
      continue
    fi
    want=$("$png_pixels" "$pictures/${picture}2.png")
    [ "$got" = "$want" ] ||
      fail "$2: $picture.png is $got (width, height, pixels), not glyphsmith's $want for PREVIEW_TEXT \"Hi 8!\" PREVIEW_SCALE 2"
  done
}

# The letters the text file holds, on one line.
text_letters() { tr -d '\n' < "$1"; }

mtime() { stat -c %Y.%y "$1"; }

# The lines of a build log that show work done (make and ninja alike).
work_lines() { grep -E 'glyphsmith: writing font|Building C|Building CXX|Linking' "$1" || true; }

check_fonts() {  # $1: build tree, $2: text, $3: what
  local version out
  for version in "$v8" "$v9"; do
    if ! out=$("$1/firmware-$version/check_ui_font" "$2"); then
      fail "$3: LVGL $version does not find every letter: $out"
    fi
  done
}

for mode in package tree; do
  project=$scratch/$mode-src
  build=$scratch/$mode-build
  cp -r "$source_dir/tests/cmake_consumer" "$project"
  configure=(cmake -S "$project" -B "$build" -G "$generator" -DGS_LVGL_DIR="$build_dir/real-lvgl"
             "-DCONSUMER_LVGL_VERSIONS=$v8;$v9" -DUI_FONT="$font" -DUI_FALLBACK="$fallback"
             -DUI_COLLECTION="$collection")
  if [ "$mode" = package ]; then
    configure+=(-DCMAKE_PREFIX_PATH="$prefix")
  else
    configure+=(-DGLYPHSMITH_SOURCE_DIR="$source_dir")
  fi
  logged "${configure[@]}"

  logged cmake --build "$build" -j"$jobs"
  cp "$scratch/last.log" "$scratch/first.log"
  writes=$(grep -c 'glyphsmith: writing font' "$scratch/first.log" || true)
  [ "$writes" -eq 12 ] || fail "$mode: the first build wrote $writes fonts, not 12 (ui_font, ui_font_packed, ui_screen_font and ui_flash_font twice, flash_ui_24, collection_face, card_ui_16, picture_font)"
  check_pictures "$build" "$mode"
  # glyphsmith_add_font runs glyphsmith with --quiet: no parameter lines or progress in the log.
  ! grep -qE 'param\.fontFile:|letterNum:|\]\[[0-9]+%\]' "$scratch/first.log" ||
    fail "$mode: the build log holds glyphsmith's parameters or progress line: $(grep -m1 -E 'param\.|letterNum:|%\]' "$scratch/first.log")"
  fnt=$(cat "$build/card_font_path.txt")
  [ "$(head -c 8 "$fnt" 2>/dev/null | tail -c 4)" = head ] || fail "$mode: card_ui_16_FNT names $fnt, which is no LVGL binary font"
  [ ! -e "${fnt%.fnt}.c" ] || fail "$mode: FORM binfont wrote a .c beside $fnt"
  check_fonts "$build" "$(text_letters "$project/strings.txt")" "$mode, first build"
  screen_letters="设置温度 %d℃亮度BrightnesHlligk"
  for version in "$v8" "$v9"; do
    out=$("$build/firmware-$version/check_ui_font" --screen "$screen_letters") ||
      fail "$mode: LVGL $version does not find every letter of screen.c and de.po in ui_screen_font: $out"
    for absent in 注 忽 I; do  # comments of screen.c and de.po
      "$build/firmware-$version/check_ui_font" --screen "$absent" > /dev/null &&
        fail "$mode: ui_screen_font has $absent, which only a comment or #include holds"
    done
  done
  bin=$(cat "$build/flash_image_path.txt")
  [ -s "$bin" ] || fail "$mode: flash_ui_24_BIN names $bin, which is missing or empty"
  [ "$(dirname "$bin")" = "$(dirname "$(find "$build" -name flash_ui_24.c -not -path "*/fresh/*")")" ] || fail "$mode: the .bin is not beside its .c"

  grep -qx -- --compress "$build/firmware-$v9/glyphsmith_fonts/ui_font_packed.options" ||
    fail "$mode: COMPRESS did not reach glyphsmith's command line"
  grep -qx -- --compress "$build/firmware-$v9/glyphsmith_fonts/ui_font.options" &&
    fail "$mode: ui_font is compressed without COMPRESS"
  flash_options=$(dirname "$bin")/flash_ui_24.options
  for option in --metrics font --symbols ° ± --level 0 --cache 64; do
    grep -qx -- "$option" "$flash_options" || fail "$mode: METRICS, SYMBOLS, LEVEL or CACHE did not reach glyphsmith: no $option"
  done
  face_options=$build/glyphsmith_fonts/collection_face.options
  grep -qxF -- "$collection#2" "$face_options" || fail "$mode: FONT $collection#2 did not reach glyphsmith as it is"
  grep -qx -- light "$face_options" && grep -qx -- --hinting "$face_options" ||
    fail "$mode: HINTING light did not reach glyphsmith"
  grep -aq 'cjk fonts.ttc#2' "$build/glyphsmith_fonts/collection_face.c" ||
    fail "$mode: collection_face.c does not name the face it was made from"
  face_c=$build/glyphsmith_fonts/collection_face.c
  face_before=$(mtime "$face_c")
  grep -qx -- board_flash_read "$build/firmware-$v9/glyphsmith_fonts/ui_flash_font.options" ||
    fail "$mode: READ_FUNCTION did not reach glyphsmith's command line"
  font_c=$build/firmware-$v9/glyphsmith_fonts/ui_font.c
  before=$(mtime "$font_c")
  logged cmake --build "$build" -j"$jobs"
  work=$(work_lines "$scratch/last.log")
  [ -z "$work" ] || fail "$mode: a second build did work: $work"
  if [ "$generator" = Ninja ]; then
    grep -q 'no work to do' "$scratch/last.log" || fail "$mode: ninja had work to do on a second build"
  fi
  [ "$(mtime "$font_c")" = "$before" ] || fail "$mode: a second build rewrote ui_font.c"

  sleep 1  # a newer mtime than the outputs, whatever the file system's resolution
  touch "$project/strings.txt"
  logged cmake --build "$build" -j"$jobs"
  writes=$(grep -c 'glyphsmith: writing font' "$scratch/last.log" || true)
  [ "$writes" -eq 7 ] || fail "$mode: touching the text file ran glyphsmith for $writes fonts, not 7"
  [ "$(mtime "$font_c")" = "$before" ] || fail "$mode: touching the text file rewrote ui_font.c, whose letters are the same"
  work=$(grep -E 'Building C' "$scratch/last.log" || true)
  [ -z "$work" ] || fail "$mode: touching the text file compiled again: $work"
  [ "$(mtime "$face_c")" = "$face_before" ] || fail "$mode: touching the text file rewrote collection_face.c"
  touch "$collection"
  logged cmake --build "$build" -j"$jobs"
  writes=$(grep -c 'glyphsmith: writing font' "$scratch/last.log" || true)
  [ "$writes" -eq 1 ] || fail "$mode: touching the collection ran glyphsmith for $writes fonts, not collection_face alone"
  [ "$(mtime "$face_c")" = "$face_before" ] || fail "$mode: touching the collection rewrote collection_face.c, whose glyphs are the same"

  "$build/firmware-$v9/check_ui_font" "Ω" > /dev/null && fail "$mode: Ω is in the font before the text has it"
  sleep 1
  printf 'Ω\n' >> "$project/strings.txt"
  logged cmake --build "$build" -j"$jobs"
  check_fonts "$build" "Ω$(text_letters "$project/strings.txt")" "$mode, Ω added to the text"

  screen_c=$project/firmware/screen.c
  screen_font=$build/firmware-$v9/glyphsmith_fonts/ui_screen_font.c
  screen_before=$(mtime "$screen_font")
  sleep 1
  sed -i 's|/\* ℃ as escaped UTF-8 bytes \*/|/* ℃, the degree sign, as escaped UTF-8 bytes */|' "$screen_c"
  grep -q 'the degree sign' "$screen_c" || fail "$mode: the comment edit of screen.c did not take"
  logged cmake --build "$build" -j"$jobs"
  writes=$(grep -c 'glyphsmith: writing font ui_screen_font' "$scratch/last.log" || true)
  [ "$writes" -eq 2 ] || fail "$mode: a comment edit of screen.c ran glyphsmith for $writes screen fonts, not 2"
  [ "$(mtime "$screen_font")" = "$screen_before" ] || fail "$mode: a comment edit of screen.c rewrote ui_screen_font.c"

  "$build/firmware-$v9/check_ui_font" --screen "Ж" > /dev/null && fail "$mode: Ж is in ui_screen_font before screen.c has it"
  sleep 1
  printf 'const char *const screen_added = "Ж";\n' >> "$screen_c"
  logged cmake --build "$build" -j"$jobs"
  for version in "$v8" "$v9"; do
    out=$("$build/firmware-$version/check_ui_font" --screen "Ж$screen_letters") ||
      fail "$mode: LVGL $version does not find Ж, added to screen.c, in ui_screen_font: $out"
  done
  [ "$(mtime "$screen_font")" != "$screen_before" ] || fail "$mode: a letter added to screen.c left ui_screen_font.c as it was"

  height_before=$("$build/firmware-$v8/check_ui_font" "8") || fail "$mode: 8 is missing: $height_before"
  logged "${configure[@]}" -DUI_FONT_SIZE=24
  logged cmake --build "$build" -j"$jobs"
  writes=$(grep -c 'glyphsmith: writing font' "$scratch/last.log" || true)
  [ "$writes" -eq 6 ] || fail "$mode: a new size wrote $writes fonts, not the 6 of that size"
  height_after=$("$build/firmware-$v8/check_ui_font" "8") || fail "$mode: 8 is missing at SIZE 24: $height_after"
  [ "$height_after" != "$height_before" ] || fail "$mode: the font has the same line height after SIZE 16 became 24: $height_after"

  logged cmake --build "$build" -j"$jobs"
  work=$(work_lines "$scratch/last.log")
  [ -z "$work" ] || fail "$mode: a build after the size change did work again: $work"
  # another font's .bin in the external font's place: the firmware's check refuses it
  for version in "$v8" "$v9"; do
    flash_bin=$build/firmware-$version/glyphsmith_fonts/ui_flash_font.bin
    cp -p "$flash_bin" "$scratch/ui_flash_font.bin"
    cp "$bin" "$flash_bin"
    out=$("$build/firmware-$version/check_ui_font" "8") || true
    [ "$out" = "the external font's .bin is not the one its stub was written with" ] ||
      fail "$mode: LVGL $version: the firmware took flash_ui_24.bin for ui_flash_font's .bin: $out"
    cp -p "$scratch/ui_flash_font.bin" "$flash_bin"
    out=$("$build/firmware-$version/check_ui_font" "8") || fail "$mode: LVGL $version: the restored .bin is refused: $out"
  done
  echo "cmake consumer ($mode): $height_before / $height_after"
done

# A call glyphsmith_add_font cannot honour stops the configure and says why.
if cmake -S "$scratch/package-src" -B "$scratch/bad-build" -G "$generator" -DGS_LVGL_DIR="$build_dir/real-lvgl" \
     -DCMAKE_PREFIX_PATH="$prefix" -DUI_FONT="$font" -DUI_FALLBACK="$fallback" -DCONSUMER_BAD_FORM=png \
     > "$scratch/bad.log" 2>&1; then
  fail "FORM png was accepted"
fi
grep -q 'FORM is c, bin or binfont, not png' "$scratch/bad.log" || fail "FORM png did not give the FORM message: $(tail -n 5 "$scratch/bad.log")"

# The package is version 1.x: a project asking for 2.0 does not get it.
if cmake -S "$scratch/package-src" -B "$scratch/major-build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
     -DGLYPHSMITH_WANTED=2.0 > "$scratch/major.log" 2>&1; then
  fail "find_package(glyphsmith 2.0) took the ${expected_version#glyphsmith } package"
fi
grep -q 'compatible with requested version "2.0"' "$scratch/major.log" || fail "find_package(glyphsmith 2.0) failed for another reason: $(tail -n 5 "$scratch/major.log")"

if [ "$failures" -gt 0 ]; then
  echo "cmake consumer: $failures checks failed"
  exit 1
fi
echo "cmake consumer: passed (package and build tree, LVGL $v8 and $v9)"
