#!/bin/sh
# One case of the firmware drawing test: converts a font with glyphsmith in
# one form, builds tests/device/label_frame.c with it for the build machine
# against the build's LVGL library and for a Cortex-M4 (QEMU mps2-an386)
# against LVGL cross-built for it (cmake/DeviceLvgl.cmake), runs both, and
# requires the M4's picture, sent back through semihosting, to equal the
# build machine's byte for byte, and the picture of every form to equal the
# C array's.
#
# usage: run_label_frame.sh GLYPHSMITH FONT FALLBACK REAL_LVGL_DIR VERSION FORM WORK_DIR
#   FONT, FALLBACK  glyphsmith's -t and --fallback: printable ASCII from the
#         first, the Han letters of the label from the second, 16 pixels, 4 bpp
#   FORM  c, c-compress, l0, l0-compress, l1, l1-compress; c-colour: the C
#         array with GS_EMOJI_FONT as a second fallback and emoji in the
#         label, whose colours (frame.ppm) must be equal too
# Environment: GS_HARNESS_CFLAGS, the build's sanitizer flags for the build
# machine's program (see tests/real_lvgl/build_with_lvgl.sh).
# Exit status 0 on success, 1 on a failure, 2 for bad arguments, 77 (skipped)
# when the cross compiler or QEMU is missing.
set -eu

if [ $# -ne 7 ]; then
    echo "usage: run_label_frame.sh GLYPHSMITH FONT FALLBACK REAL_LVGL_DIR VERSION FORM WORK_DIR" >&2
    exit 2
fi
glyphsmith=$1 font=$2 fallback=$3 lvgl_dir=$4 version=$5 form=$6 work=$7
here=$(cd "$(dirname "$0")" && pwd)
stand_ins=$(cd "$here/../lvgl" && pwd)
real_lvgl=$(cd "$here/../real_lvgl" && pwd)

for tool in arm-none-eabi-gcc qemu-system-arm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (gcc-arm-none-eabi, qemu-system-arm; see scripts/install-deps.sh)"
        exit 77
    fi
done
tree=$lvgl_dir/lvgl-$version
device_conf=$lvgl_dir/conf-m4-$version
device_lvgl=$lvgl_dir/lib-m4/liblvgl-$version.a
[ -f "$tree/lvgl.h" ] || { echo "LVGL $version is not unpacked in $lvgl_dir" >&2; exit 2; }
if [ ! -f "$device_lvgl" ] || [ ! -f "$device_conf/lv_conf.h" ]; then
    echo "LVGL $version is not built for the Cortex-M4: no $device_lvgl (configure with arm-none-eabi-gcc on the PATH)" >&2
    exit 2
fi

case $form in
    c) options="-c" ;;
    c-compress) options="-c --compress" ;;
    l0) options="-b --level 0" ;;
    l0-compress) options="-b --level 0 --compress" ;;
    l1) options="-b --level 1" ;;
    l1-compress) options="-b --level 1 --compress" ;;
    c-colour) options="-c" ;;
    *) echo "run_label_frame.sh: unknown form $form" >&2; exit 2 ;;
esac

fail() {
    echo "FAIL ($form, LVGL $version): $*"
    exit 1
}

# the letters of the label's text (label_frame.c), Latin and Han
han=中文字你好世界龙
label_flags=""
if [ "$form" = c-colour ]; then
    [ -f "${GS_EMOJI_FONT:-}" ] || { echo "run_label_frame.sh: c-colour needs GS_EMOJI_FONT, the colour font" >&2; exit 2; }
    emoji=😀👍🔋⭐
    han=$han$emoji
    options="$options --fallback $GS_EMOJI_FONT"
fi
rm -rf "$work"
mkdir -p "$work/host" "$work/m4"
cd "$work"
if [ "$form" = c-colour ]; then
    # the label's text in a header: a define with spaces does not survive CFLAGS' word splitting
    printf '#define LABEL_TEXT "Glyphs %s 中文字 Ag, 你好世界 龙!"\n' "$emoji" > "$work/label_text.h"
    label_flags="-DGS_COLOUR_FRAME -include $work/label_text.h"
fi

# glyphsmith_font DIR OPTIONS...: DIR/font.c (and DIR/font.bin) at 16 pixels, 4 bpp
glyphsmith_font() {
    dir=$1
    shift
    mkdir -p "$dir"
    "$glyphsmith" -t "$font" --fallback "$fallback" -r 0x20-0x7E --symbols "$han" --size 16 --bpp 4 "$@" \
        -o "$dir/font" > "$dir/glyphsmith.log" 2>&1 || { cat "$dir/glyphsmith.log"; fail "glyphsmith $* failed"; }
}

# build_host DIR: DIR/label_frame from DIR's font against the build's LVGL library
build_host() {
    flags="-DFONT_OBJECT=font -DGS_LVGL_LINKED -I$real_lvgl $label_flags"
    sources="$1/font.c"
    if [ -f "$1/font.bin" ]; then
        sh "$stand_ins/prepare_bin_stub.sh" "$1/font.c" "$1/font_prepared.c" || fail "the stub cannot be prepared"
        sh "$here/write_bin_image.sh" "$1/font.bin" "$1/bin_image.c"
        sources="$1/font_prepared.c $1/bin_image.c"
        flags="$flags -DGS_FLASH_BIN"
    fi
    # shellcheck disable=SC2086
    GS_REAL_LVGL_DIR=$lvgl_dir CFLAGS="$flags" sh "$real_lvgl/build_with_lvgl.sh" "$version" "$1/label_frame" \
        "$here/label_frame.c" "$real_lvgl/memory_display.c" "$here/flash_bin.c" $sources ||
        fail "building label_frame for the build machine fails"
}

# run_host DIR: DIR/frame.pgm and DIR/out.txt
run_host() {
    (cd "$1" && ./label_frame > out.txt 2>&1) || { cat "$1/out.txt"; fail "the build machine's label_frame fails in $1"; }
}

glyphsmith_font font $options
build_host font
cp font/label_frame host/
run_host host

# every form draws what the C array of the same letters draws
if [ "$form" != c ] && [ "$form" != c-colour ]; then
    glyphsmith_font reference -c
    build_host reference
    run_host reference
    cmp -s reference/frame.pgm host/frame.pgm || fail "the build machine draws this form otherwise than the C array"
fi
dark=$(sed -n 's/^dark_pixels //p' host/out.txt)
[ "${dark:-0}" -gt 0 ] || fail "the build machine's picture has no dark pixel"

device_sources="font/font.c"
device_flags="$label_flags"
if [ -f font/font.bin ]; then
    device_sources="font/font_prepared.c font/bin_image.c"
    device_flags="$device_flags -DGS_FLASH_BIN"
fi
# shellcheck disable=SC2086
arm-none-eabi-gcc -std=c99 -Wall -Os -mthumb -mcpu=cortex-m4 -ffunction-sections -fdata-sections \
    -DFONT_OBJECT=font -DGS_LVGL_LINKED $device_flags -DLV_LVGL_H_INCLUDE_SIMPLE -DLV_CONF_INCLUDE_SIMPLE \
    -I"$tree" -I"$device_conf" -I"$stand_ins" -I"$real_lvgl" -I"$here" \
    -nostartfiles --specs=nano.specs --specs=rdimon.specs -Wl,--gc-sections -L"$here" -T"$here/mps2-an386.ld" \
    "$here/startup.c" "$here/label_frame.c" "$real_lvgl/memory_display.c" "$here/flash_bin.c" $device_sources \
    "$device_lvgl" -lrdimon -lm -o cortex-m4.elf > cortex-m4-build.log 2>&1 ||
    { head -40 cortex-m4-build.log; fail "building label_frame for the cortex-m4 fails"; }

code=0
(cd m4 && timeout 120 qemu-system-arm -M mps2-an386 -display none -nographic -monitor none -serial none \
    -semihosting -kernel ../cortex-m4.elf > out.txt 2>&1) || code=$?
if grep -q '^HardFault at pc' m4/out.txt; then
    fail "the cortex-m4 ends in a fault: $(grep '^HardFault' m4/out.txt)"
fi
if [ $code -ne 0 ] || ! cmp -s host/out.txt m4/out.txt; then
    diff host/out.txt m4/out.txt | head -20
    fail "the cortex-m4's figures differ from the build machine's (exit $code)"
fi
[ -f m4/frame.pgm ] || fail "the cortex-m4 sent back no frame.pgm"
cmp host/frame.pgm m4/frame.pgm || fail "the cortex-m4's picture differs from the build machine's"
if [ "$form" = c-colour ]; then
    [ -f m4/frame.ppm ] || fail "the cortex-m4 sent back no frame.ppm"
    cmp host/frame.ppm m4/frame.ppm || fail "the cortex-m4's colours differ from the build machine's"
fi
size=$(arm-none-eabi-size cortex-m4.elf | awk 'NR == 2 { print $1 + $2 " bytes of flash, " $2 + $3 " of RAM" }')
echo "cortex-m4 (LVGL $version, $form): the picture, $(sed -n 's/^display //p' m4/out.txt | tr ' ' x) pixels," \
     "$dark dark, equals the build machine's; $size"
