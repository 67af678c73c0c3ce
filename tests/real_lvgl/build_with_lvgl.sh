#!/bin/sh
# Builds a program from C sources against one real LVGL release of the build
# tree (see cmake/RealLvgl.cmake): its headers, our lv_conf.h for it and its
# static library, plus FreeType, HarfBuzz and the maths library.
#
# usage: build_with_lvgl.sh VERSION OUTPUT SOURCE.c...
#   VERSION   an LVGL release built in the build tree, e.g. 9.2.2
#   OUTPUT    the program to write
#   SOURCE.c  the sources, e.g. a generated font and a checker
#
# Environment: GS_REAL_LVGL_DIR (required) the build tree's real-lvgl folder;
# CC (default cc); CFLAGS, added to the compile (e.g. -DFONT_OBJECT=name);
# GS_HARNESS_CFLAGS, added to compile and link (e.g. the sanitizer flags);
# GS_LVGL_VARIANT, a variant of the release built with another lv_conf.h
# (e.g. recipe- for conf-recipe-VERSION and liblvgl-recipe-VERSION.a).
# The stand-in headers of tests/lvgl come after LVGL's own on the include path,
# so "lvgl.h" is LVGL's and "bin_source.h" is found.
# Exit status 0 when the program is built, 1 when compiling or linking fails
# (the first 40 lines of the compiler's log go to standard error), 2 for bad
# arguments or a missing LVGL build.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: build_with_lvgl.sh VERSION OUTPUT SOURCE.c..." >&2
    exit 2
fi
version=$1 output=$2
shift 2

lvgl_dir=${GS_REAL_LVGL_DIR:-}
if [ -z "$lvgl_dir" ]; then
    echo "build_with_lvgl.sh: GS_REAL_LVGL_DIR is not set (the build tree's real-lvgl folder)" >&2
    exit 2
fi
tree=$lvgl_dir/lvgl-$version
conf=$lvgl_dir/conf-${GS_LVGL_VARIANT:-}$version
library=$lvgl_dir/lib/liblvgl-${GS_LVGL_VARIANT:-}$version.a
for needed in "$tree/lvgl.h" "$conf/lv_conf.h" "$library"; do
    if [ ! -f "$needed" ]; then
        echo "build_with_lvgl.sh: LVGL $version is not built: $needed is missing" >&2
        exit 2
    fi
done
for source in "$@"; do
    [ -f "$source" ] || { echo "build_with_lvgl.sh: no such file: $source" >&2; exit 2; }
done

here=$(cd "$(dirname "$0")" && pwd)
stand_ins=$(cd "$here/../lvgl" && pwd)
log=$(mktemp "${TMPDIR:-/tmp}/gs-build-with-lvgl.XXXXXX")
trap 'rm -f "$log"' EXIT

# shellcheck disable=SC2046,SC2086
if ! ${CC:-cc} -std=c99 -Wall ${GS_HARNESS_CFLAGS:-} ${CFLAGS:-} \
        -DLV_LVGL_H_INCLUDE_SIMPLE -DLV_CONF_INCLUDE_SIMPLE \
        -I "$tree" -I "$conf" -I "$stand_ins" $(pkg-config --cflags freetype2 harfbuzz) \
        "$@" "$library" $(pkg-config --libs freetype2 harfbuzz) -lm -o "$output" > "$log" 2>&1; then
    echo "build_with_lvgl.sh: building $output against LVGL $version fails:" >&2
    head -n 40 "$log" >&2
    lines=$(wc -l < "$log")
    if [ "$lines" -gt 40 ]; then
        echo "... ($((lines - 40)) more lines)" >&2
    fi
    exit 1
fi
# Warnings do not fail the build; a short count keeps them visible.
warnings=$(grep -c 'warning:' "$log" || true)
if [ "$warnings" -gt 0 ]; then
    echo "build_with_lvgl.sh: $warnings compiler warnings building $output against LVGL $version, the first:" >&2
    grep 'warning:' "$log" | head -n 5 >&2
fi
exit 0
