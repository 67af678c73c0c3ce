#!/bin/sh
# Compiles one generated glyphsmith font against the LVGL stand-in header and
# checks every glyph it serves against FreeType (see check_font.c).
#
# usage: check_generated_font.sh GENERATED.c OBJECT FONT_FILE SIZE BPP CODES ADV [BIN]
#   GENERATED.c  the generated font source
#   OBJECT       the C name of its lv_font_t object (the output base name)
#   FONT_FILE    the font file it was generated from
#   SIZE, BPP    the pixel size and bits per pixel it was generated with
#   CODES        file of expected code points, one decimal per line
#   ADV          bearing-plus-width (embedded C array) or width (binary forms)
#   BIN          the .bin of a binary-form font; its stub is prepared with
#                prepare_bin_stub.sh on a copy first
#
# Environment: CC (default cc); GS_HARNESS_CFLAGS, added to every compile and
# link (e.g. -fsanitize=address,undefined); GS_CHECK_OPTIONS, more options of
# check_font (--trimmed for a font stored without empty edges); GS_HARNESS_STRICT_WARNINGS=1 makes
# a compiler warning on the generated file fail the check unless it is one of
# those its fixed text is known to draw.
# Exit status: the checker's (0 all glyphs match), 1 when compiling fails,
# 2 for bad arguments.
set -eu

if [ $# -ne 7 ] && [ $# -ne 8 ]; then
    echo "usage: check_generated_font.sh GENERATED.c OBJECT FONT_FILE SIZE BPP CODES ADV [BIN]" >&2
    exit 2
fi
generated=$1 object=$2 font_file=$3 size=$4 bpp=$5 codes=$6 adv=$7
bin=${8:-}

case $object in
    ''|[0-9]*|*[!A-Za-z0-9_]*) echo "check_generated_font.sh: not a C identifier: $object" >&2; exit 2 ;;
esac
case $adv in
    bearing-plus-width|width) ;;
    *) echo "check_generated_font.sh: ADV must be bearing-plus-width or width, not $adv" >&2; exit 2 ;;
esac
[ -f "$generated" ] || { echo "check_generated_font.sh: no such file: $generated" >&2; exit 2; }
[ -z "$bin" ] || [ -f "$bin" ] || { echo "check_generated_font.sh: no such file: $bin" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)

# Prints a compiler log to standard error, cut short when it is long.
show_log() {
    head -n 40 "$1" >&2
    lines=$(wc -l < "$1")
    if [ "$lines" -gt 40 ]; then
        echo "... ($((lines - 40)) more lines)" >&2
    fi
}
cc=${CC:-cc}
extra=${GS_HARNESS_CFLAGS:-}
ft_cflags=$(pkg-config --cflags freetype2)
ft_libs=$(pkg-config --libs freetype2)
work=$(mktemp -d "${TMPDIR:-/tmp}/gs-lvgl-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

font_source=$generated
if [ -n "$bin" ]; then
    font_source=$work/$(basename "$generated")
    "$here/prepare_bin_stub.sh" "$generated" "$font_source"
fi

# Warnings the generated fixed text is known to draw from some compilers:
# false returned as a pointer, NULL returned as a bool, unused parameters.
expected_warnings='Wint-conversion|Wunused-parameter|Wpointer-bool-conversion|Wint-to-pointer-cast'

# shellcheck disable=SC2086
if ! $cc -std=c99 -O1 -Wall $extra -DLV_LVGL_H_INCLUDE_SIMPLE -I "$here" \
        -c "$font_source" -o "$work/font.o" 2> "$work/font.log"; then
    echo "check_generated_font.sh: the generated font does not compile:" >&2
    show_log "$work/font.log"
    exit 1
fi
if grep -q 'warning:' "$work/font.log"; then
    echo "check_generated_font.sh: compiler warnings on the generated font:" >&2
    show_log "$work/font.log"
    grep 'warning:' "$work/font.log" | grep -Ev "\[-($expected_warnings)\]" > "$work/unexpected.log" || true
    if [ -s "$work/unexpected.log" ] && [ "${GS_HARNESS_STRICT_WARNINGS:-0}" = 1 ]; then
        echo "check_generated_font.sh: $(wc -l < "$work/unexpected.log") unexpected warnings, the first:" >&2
        head -n 1 "$work/unexpected.log" >&2
        exit 1
    fi
fi

for unit in check_font font_check_common glyph_reference bin_source; do
    # shellcheck disable=SC2086
    if ! $cc -std=c99 -O1 -Wall -Wextra $extra -DFONT_OBJECT="$object" -I "$here" $ft_cflags \
            -c "$here/$unit.c" -o "$work/$unit.o" 2> "$work/$unit.log"; then
        echo "check_generated_font.sh: $unit.c does not compile against the generated font:" >&2
        show_log "$work/$unit.log"
        exit 1
    fi
done
# shellcheck disable=SC2086
if ! $cc $extra "$work/font.o" "$work/check_font.o" "$work/font_check_common.o" "$work/glyph_reference.o" \
        "$work/bin_source.o" $ft_libs -o "$work/check_font" 2> "$work/link.log"; then
    echo "check_generated_font.sh: linking the checker with the generated font fails:" >&2
    show_log "$work/link.log"
    exit 1
fi

status=0
# shellcheck disable=SC2086
if [ -n "$bin" ]; then
    "$work/check_font" --adv="$adv" --bin="$bin" ${GS_CHECK_OPTIONS:-} "$font_file" "$size" "$bpp" "$codes" || status=$?
else
    "$work/check_font" --adv="$adv" ${GS_CHECK_OPTIONS:-} "$font_file" "$size" "$bpp" "$codes" || status=$?
fi
exit "$status"
