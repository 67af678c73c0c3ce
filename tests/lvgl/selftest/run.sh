#!/bin/sh
# Self-test of the LVGL font harness: writes small DejaVu Sans fonts in all
# three generated forms with make_font.py, then checks that
# check_generated_font.sh passes each correct font and fails each damaged one
# (or each wrong claim about a font) with the mismatch it should report.
#
# usage: run.sh [WORK_DIR]
#   WORK_DIR  where the fonts and logs go; a temporary directory, removed at the
#             end, when not given
# GS_PRINT_TEXT_BLOCKS names the print_text_blocks program of the build.
# Honours CC and GS_HARNESS_CFLAGS as check_generated_font.sh does. Runs the
# harness with GS_HARNESS_STRICT_WARNINGS=1, so the correct fonts also prove
# that their fixed text draws no unexpected compiler warning.
# Exit status 0 when every case behaves as expected.
set -u
GS_HARNESS_STRICT_WARNINGS=1
export GS_HARNESS_STRICT_WARNINGS

here=$(cd "$(dirname "$0")" && pwd)
harness=$here/../check_generated_font.sh
font=${GS_DEJAVU_SANS:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
# space, A, g (descender), j (negative bearing), U+0323 (bearing + width < 0)
codes=32,65,103,106,803

if [ $# -ge 1 ]; then
    work=$1
    mkdir -p "$work"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/gs-lvgl-selftest.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi

# shellcheck disable=SC2086,SC2046
if ! ${CC:-cc} -std=c99 -O1 -Wall ${GS_HARNESS_CFLAGS:-} $(pkg-config --cflags freetype2) \
        "$here/render_glyphs.c" $(pkg-config --libs freetype2) -o "$work/render_glyphs"; then
    echo "run.sh: cannot build render_glyphs" >&2
    exit 1
fi

# The fonts are built from glyphsmith's own fixed texts.
if [ -z "${GS_PRINT_TEXT_BLOCKS:-}" ] || ! "$GS_PRINT_TEXT_BLOCKS" > "$work/text_blocks.json"; then
    echo "run.sh: GS_PRINT_TEXT_BLOCKS must name the built print_text_blocks program" >&2
    exit 1
fi
GS_TEXT_BLOCKS=$work/text_blocks.json
export GS_TEXT_BLOCKS

failures=0
cases=0

# run_case EXPECT NAME FORM SIZE BPP FAULT [PATTERN]
#   EXPECT   pass or fail
#   FAULT    none, bitmap, descriptor, buffer (damage done by make_font.py), or
#            a wrong claim made to the harness: other-adv, extra-code,
#            missing-code, truncated, stub-body, warning (a line that draws
#            an unused-variable warning)
#   PATTERN  text the harness output must contain when it fails
run_case() {
    expect=$1 name=$2 form=$3 size=$4 bpp=$5 fault=$6 pattern=${7:-}
    dir=$work/$name
    mkdir -p "$dir"
    cases=$((cases + 1))
    generator_fault=none
    case $fault in bitmap|descriptor|buffer) generator_fault=$fault ;; esac
    if ! python3 "$here/make_font.py" "$work/render_glyphs" "$form" "$font" "$size" "$bpp" \
            "$name" "$codes" "$dir" "$generator_fault" > "$dir/make.log" 2>&1; then
        echo "FAIL $name: make_font.py failed"
        cat "$dir/make.log"
        failures=$((failures + 1))
        return
    fi
    source=$dir/$name.c expected=$dir/$name.codes bin=
    adv=bearing-plus-width
    [ "$form" = array ] || bin=$dir/$name.bin
    case $fault in
        other-adv)
            adv=width ;;
        extra-code)
            echo 66 >> "$expected" ;;
        missing-code)
            grep -v '^103$' "$expected" > "$dir/fewer.codes"
            expected=$dir/fewer.codes ;;
        truncated)
            head -c 3000 "$source" > "$dir/truncated.c"
            source=$dir/truncated.c ;;
        warning)
            cp "$source" "$dir/warning.c"
            echo 'void gs_selftest_probe(void) { int unused_probe; }' >> "$dir/warning.c"
            source=$dir/warning.c ;;
        stub-body)
            sed 's/^    return __g_font_buf;$/    return __g_font_buf + 0;/' "$source" > "$dir/edited.c"
            source=$dir/edited.c ;;
    esac
    status=0
    if [ -n "$bin" ]; then
        "$harness" "$source" "$name" "$font" "$size" "$bpp" "$expected" "$adv" "$bin" > "$dir/check.log" 2>&1 || status=$?
    else
        "$harness" "$source" "$name" "$font" "$size" "$bpp" "$expected" "$adv" > "$dir/check.log" 2>&1 || status=$?
    fi
    verdict=ok
    if [ "$expect" = pass ]; then
        [ "$status" -eq 0 ] && grep -q '^checked 5 glyphs, 0 mismatches$' "$dir/check.log" || verdict=FAIL
    else
        [ "$status" -ne 0 ] && grep -qF -- "$pattern" "$dir/check.log" || verdict=FAIL
    fi
    if [ "$verdict" = ok ]; then
        echo "ok   $name ($form, size $size, $bpp bpp, $fault: expected to $expect)"
    else
        echo "FAIL $name ($form, size $size, $bpp bpp, $fault: expected to $expect, exit status $status)"
        sed 's/^/    /' "$dir/check.log"
        failures=$((failures + 1))
    fi
}

run_case pass array4 array 20 4 none
run_case pass array1 array 17 1 none
run_case pass array2 array 24 2 none
run_case pass array8 array 18 8 none
run_case pass level1_2 level1 24 2 none
run_case pass level1_1 level1 16 1 none
run_case pass level0_8 level0 18 8 none
run_case pass level0_4 level0 15 4 none
run_case pass level0_1 level0 16 1 none

run_case fail array4_bitmap array 20 4 bitmap "bitmap differs"
run_case fail array1_bitmap array 17 1 bitmap "bitmap differs"
run_case fail level1_2_bitmap level1 24 2 bitmap "bitmap differs"
run_case fail level1_1_bitmap level1 16 1 bitmap "bitmap differs"
run_case fail level0_8_bitmap level0 18 8 bitmap "bitmap differs"
run_case fail array4_descriptor array 20 4 descriptor "ofs_y"
run_case fail level0_8_descriptor level0 18 8 descriptor "ofs_y"
run_case fail level1_2_buffer level1 24 2 buffer "exceeds the declared buffer of"
# a level-0 stub refuses a record larger than its buffer: the letter goes missing
run_case fail level0_4_buffer level0 15 4 buffer "get_glyph_dsc refuses an expected letter"
run_case fail array4_other_adv array 20 4 other-adv "adv_w"
run_case fail level1_2_other_adv level1 24 2 other-adv "adv_w"
run_case fail array4_extra_code array 20 4 extra-code "refuses an expected letter"
run_case fail level0_8_missing_code level0 18 8 missing-code "accepts a letter that is not expected"
run_case fail array4_truncated array 20 4 truncated "does not compile"
run_case fail level1_2_stub_body level1 24 2 stub-body "is not the generated one"
run_case fail array4_warning array 20 4 warning "unexpected warnings"

echo "$((cases - failures)) of $cases harness self-test cases behave as expected"
[ "$failures" -eq 0 ]
