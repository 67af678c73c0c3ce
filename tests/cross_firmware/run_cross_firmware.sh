#!/usr/bin/env bash
# Builds the firmware of this folder with the SDK-style tool chain file
# toolchain-arm.cmake, its font from glyphsmith_add_font, in three ways:
#   dir     the package installed by `cmake --install` into a scratch prefix,
#           named by -Dglyphsmith_DIR=<prefix>/lib/cmake/glyphsmith;
#   outside the same package found in CMAKE_PREFIX_PATH by
#           find_package(glyphsmith NO_CMAKE_FIND_ROOT_PATH);
#   tree    a copy of glyphsmith's sources taken in with add_subdirectory,
#           which builds the tool for the build machine.
# Each must give a static library of ARM objects (arm-none-eabi-objdump)
# holding the font object ui_font (arm-none-eabi-nm), and a second build must
# do nothing. The tree's tool must run on the build machine, and a rebuilt
# tool must write the font again.
#
# usage: run_cross_firmware.sh SOURCE_DIR BUILD_DIR GENERATOR FONT FALLBACK REAL_LVGL_DIR LVGL_VERSION...
# Exit status 0 when every check passes, 1 when one fails, 77 (skipped)
# without the cross compiler or without an LVGL 9 built for the Cortex-M4.
set -euo pipefail

source_dir=$1 build_dir=$2 generator=$3 font=$4 fallback=$5 lvgl_dir=$6
shift 6
for tool in arm-none-eabi-gcc arm-none-eabi-g++ arm-none-eabi-nm arm-none-eabi-objdump; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "cross firmware: skipped ($tool is missing: gcc-arm-none-eabi, see scripts/install-deps.sh)"
    exit 77
  fi
done
version=""
for candidate in "$@"; do
  case $candidate in 9.*) version=$candidate ;; esac  # ascending: the last one is the newest
done
if [ -z "$version" ] || [ ! -f "$lvgl_dir/conf-m4-$version/lv_conf.h" ]; then
  echo "cross firmware: skipped (no LVGL 9 configured for the Cortex-M4; set LVGL_SOURCES)"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/gs-cross-firmware.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'echo "FAIL: run_cross_firmware.sh line $LINENO: a command failed"' ERR
jobs=$(nproc)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
logged() {
  if ! "$@" > "$scratch/last.log" 2>&1; then
    echo "FAIL: $* exits non-zero:"
    tail -n 40 "$scratch/last.log"
    exit 1
  fi
}
work_lines() { grep -E 'glyphsmith: writing font|Building C|Linking|Performing build' "$1" | grep -v 'Performing build step for .glyphsmith_host_build' || true; }

# check_library BUILD WHAT: libui_fonts.a holds ARM objects only, ui_font defined in its own
check_library() {
  local library=$1/libui_fonts.a formats
  [ -f "$library" ] || { fail "$2: no libui_fonts.a"; return; }
  formats=$(arm-none-eabi-objdump -f "$library" | sed -n 's/^.*file format //p' | sort -u)
  [ "$formats" = elf32-littlearm ] || fail "$2: the library's objects are not all ARM: $formats"
  arm-none-eabi-nm "$library" | awk '/^ui_font\.c\.(o|obj):$/ { member = 1; next } /:$/ { member = 0 }
                                    member && $2 == "D" && $3 == "ui_font" { found = 1 } END { exit !found }' ||
    fail "$2: the library has no ui_font object defined in ui_font.c's member: $(arm-none-eabi-nm "$library" | head -20)"
  # grep reads the whole disassembly: with -q it would stop at the match, and
  # objdump, still writing, would end by SIGPIPE, which pipefail counts as failing
  arm-none-eabi-objdump -d "$library" | grep '<__user_font_get_glyph_dsc>:' >/dev/null ||
    fail "$2: the font's lookup is not compiled into the library"
}

prefix=$scratch/prefix
logged cmake --install "$build_dir" --prefix "$prefix"
tree=$scratch/glyphsmith
mkdir "$tree"
cp -r "$source_dir/CMakeLists.txt" "$source_dir/src" "$source_dir/cmake" "$tree/"

for mode in dir outside tree; do
  build=$scratch/$mode-build
  configure=(cmake -S "$source_dir/tests/cross_firmware" -B "$build" -G "$generator"
             -DCMAKE_TOOLCHAIN_FILE="$source_dir/tests/cross_firmware/toolchain-arm.cmake"
             -DLVGL_TREE="$lvgl_dir/lvgl-$version" -DLVGL_CONF_DIR="$lvgl_dir/conf-m4-$version"
             -DUI_FONT="$font" -DUI_FALLBACK="$fallback")
  case $mode in
    dir) configure+=(-Dglyphsmith_DIR="$prefix/lib/cmake/glyphsmith") ;;
    outside) configure+=(-DGLYPHSMITH_OUTSIDE_ROOT=ON -DCMAKE_PREFIX_PATH="$prefix") ;;
    tree) configure+=(-DGLYPHSMITH_SOURCE_DIR="$tree") ;;
  esac
  logged "${configure[@]}"
  logged cmake --build "$build" -j"$jobs"
  grep -q 'glyphsmith: writing font ui_font' "$scratch/last.log" || fail "$mode: the build wrote no font"
  check_library "$build" "$mode"
  logged cmake --build "$build" -j"$jobs"
  work=$(work_lines "$scratch/last.log")
  [ -z "$work" ] || fail "$mode: a second build did work: $work"
  echo "cross firmware ($mode): $(arm-none-eabi-objdump -f "$build/libui_fonts.a" | grep -c 'elf32-littlearm') ARM objects, ui_font in libui_fonts.a"
done

# the tree's tool is the build machine's, and a rebuilt one writes the font again
host_tool=$scratch/tree-build/glyphsmith/host-tool/build/glyphsmith
if ! version_line=$("$host_tool" --version 2>&1); then
  fail "tree: the tool built for the build machine does not run there: $version_line"
elif [ "$version_line" != "$("$build_dir/glyphsmith" --version)" ]; then
  fail "tree: the built tool says $version_line"
fi
sleep 1
touch "$tree/src/app/main.cpp"
logged cmake --build "$scratch/tree-build" -j"$jobs"
grep -q 'glyphsmith: writing font ui_font' "$scratch/last.log" || fail "tree: a rebuilt tool did not write the font again"

if [ "$failures" -gt 0 ]; then
  echo "cross firmware: $failures checks failed"
  exit 1
fi
echo "cross firmware: passed (installed package twice and build tree, LVGL $version headers)"
