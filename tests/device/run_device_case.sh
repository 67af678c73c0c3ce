#!/bin/sh
# One case of the device tests: converts a font with glyphsmith in one form
# and depth, builds tests/device/glyph_sums.c with it for the build machine
# and for a Cortex-M0 (QEMU microbit) and a Cortex-M4 (QEMU mps2-an386)
# against one real LVGL release's headers, runs all three and requires the
# cores' outputs to equal the build machine's, line for line.
#
# usage: run_device_case.sh GLYPHSMITH FONT FALLBACK REAL_LVGL_DIR VERSION FORM BPP WORK_DIR
#   FONT, FALLBACK  glyphsmith's -t and --fallback: printable ASCII from the
#         first, a few Han letters from the second, at 16 pixels
#   FORM  c, c-compress, l0, l0-compress, l0-cache0, l0-cache0-compress,
#         l1, l1-compress, c-trim, l0-trim, l1-trim; or l0-unaligned: a level-0 stub with one 32-bit
#         read at an odd address patched into its lookup, which must end in
#         a HardFault on the M0 at that read and run through on the M4
# Exit status 0 on success, 1 on a failure, 2 for bad arguments, 77 (skipped)
# when the cross compiler or QEMU is missing.
set -eu

if [ $# -ne 8 ]; then
    echo "usage: run_device_case.sh GLYPHSMITH FONT FALLBACK REAL_LVGL_DIR VERSION FORM BPP WORK_DIR" >&2
    exit 2
fi
glyphsmith=$1 font=$2 fallback=$3 lvgl_dir=$4 version=$5 form=$6 bpp=$7 work=$8
here=$(cd "$(dirname "$0")" && pwd)
stand_ins=$(cd "$here/../lvgl" && pwd)

for tool in arm-none-eabi-gcc arm-none-eabi-nm arm-none-eabi-objdump qemu-system-arm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (gcc-arm-none-eabi, qemu-system-arm; see scripts/install-deps.sh)"
        exit 77
    fi
done
tree=$lvgl_dir/lvgl-$version
conf=$lvgl_dir/conf-$version
[ -f "$tree/lvgl.h" ] && [ -f "$conf/lv_conf.h" ] || { echo "LVGL $version is not unpacked in $lvgl_dir" >&2; exit 2; }

case $form in
    c) options="-c" ;;
    c-compress) options="-c --compress" ;;
    l0|l0-unaligned) options="-b --level 0" ;;
    l0-compress) options="-b --level 0 --compress" ;;
    l0-cache0) options="-b --level 0 --cache 0" ;;
    l0-cache0-compress) options="-b --level 0 --cache 0 --compress" ;;
    l1) options="-b --level 1" ;;
    l1-compress) options="-b --level 1 --compress" ;;
    c-trim) options="-c --trim" ;;
    l0-trim) options="-b --level 0 --trim" ;;
    l1-trim) options="-b --level 1 --trim" ;;
    *) echo "run_device_case.sh: unknown form $form" >&2; exit 2 ;;
esac

fail() {
    echo "FAIL ($form, $bpp bpp, LVGL $version): $*"
    exit 1
}

han=中文字你好世界龙
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# shellcheck disable=SC2086
"$glyphsmith" -t "$font" --fallback "$fallback" -r 0x20-0x7E --symbols "$han" --size 16 --bpp "$bpp" $options -o font \
    > glyphsmith.log 2>&1 || { cat glyphsmith.log; fail "glyphsmith failed"; }

sources="font.c"
defines="-DFONT_OBJECT=font"
if [ -f font.bin ]; then
    sh "$stand_ins/prepare_bin_stub.sh" font.c font_prepared.c || fail "the stub cannot be prepared"
    sources="font_prepared.c bin_image.c -DGS_FLASH_BIN"
    sh "$here/write_bin_image.sh" font.bin bin_image.c
fi
if [ "$form" = l0-unaligned ]; then
    # after the stub's first read, one 32-bit load of the bytes it returned at an odd address
    awk '
        { print }
        !done && /^[ \t]*p = __user_font_getdata\(/ {
            print "    (void)*(const volatile uint32_t *)((uintptr_t)p | 1u);"
            done = 1
        }
        END { if (!done) exit 1 }
    ' font_prepared.c > font_unaligned.c || fail "the level-0 stub has no line \`p = __user_font_getdata(...)\` to patch"
    sources="font_unaligned.c bin_image.c -DGS_FLASH_BIN"
fi

common="-std=c99 -Wall -Os $defines -DLV_LVGL_H_INCLUDE_SIMPLE -DLV_CONF_INCLUDE_SIMPLE -I$tree -I$conf -I$stand_ins"
# shellcheck disable=SC2086
${CC:-cc} $common "$here/glyph_sums.c" "$here/flash_bin.c" $sources -o host > host-build.log 2>&1 ||
    { head -40 host-build.log; fail "building for the build machine fails"; }
./host > host.txt || { cat host.txt; fail "the build machine's run fails"; }
# every form serves the glyphs of the C array of the same letters and depth,
# stored as the form stores them: the compressed forms without empty edges, as -c --trim
reference_options=-c
case $form in *-compress|*-trim) reference_options="-c --trim" ;; esac
if [ "$form" != c ] && [ "$form" != c-trim ]; then
    mkdir reference
    # shellcheck disable=SC2086
    "$glyphsmith" -t "$font" --fallback "$fallback" -r 0x20-0x7E --symbols "$han" --size 16 --bpp "$bpp" $reference_options \
        -o reference/font > reference/glyphsmith.log 2>&1 || { cat reference/glyphsmith.log; fail "glyphsmith -c failed"; }
    # shellcheck disable=SC2086
    ${CC:-cc} $common "$here/glyph_sums.c" "$here/flash_bin.c" reference/font.c -o reference/host \
        > reference/build.log 2>&1 || { head -40 reference/build.log; fail "building the C array for the build machine fails"; }
    reference/host > reference/host.txt || true
    if ! cmp -s reference/host.txt host.txt; then
        diff reference/host.txt host.txt | head -20
        fail "the build machine reads other glyphs from this form than from the C array"
    fi
fi

# nm's symbol holding address $2 of image $1
symbol_at() {
    arm-none-eabi-nm -n "$1" | awk -v pc=$(( $2 )) '
        $2 ~ /^[tTwW]$/ { a = 0; n = length($1); for (i = 1; i <= n; i++) a = a * 16 + index("0123456789abcdef", substr($1, i, 1)) - 1
                          if (a <= pc) name = $3; else exit }
        END { print name }'
}

status=0
for core in cortex-m0:microbit cortex-m4:mps2-an386; do
    cpu=${core%%:*} machine=${core#*:}
    # shellcheck disable=SC2086
    arm-none-eabi-gcc $common -mthumb -mcpu=$cpu -ffunction-sections -fdata-sections -nostartfiles \
        --specs=nano.specs --specs=rdimon.specs -Wl,--gc-sections -L"$here" -T"$here/$machine.ld" \
        "$here/startup.c" "$here/glyph_sums.c" "$here/flash_bin.c" $sources -lrdimon -o $cpu.elf \
        > $cpu-build.log 2>&1 || { head -40 $cpu-build.log; fail "building for the $cpu fails"; }
    code=0
    timeout 120 qemu-system-arm -M $machine -display none -nographic -monitor none -serial none -semihosting \
        -kernel $cpu.elf > $cpu.txt 2>&1 || code=$?
    fault=$(sed -n 's/^HardFault at pc \(0x[0-9a-f]*\)$/\1/p' $cpu.txt)
    if [ "$form" = l0-unaligned ] && [ $cpu = cortex-m0 ]; then
        [ -n "$fault" ] && [ $code -eq 3 ] || { cat $cpu.txt; fail "the odd-address read did not fault on the $cpu (exit $code)"; }
        where=$(symbol_at $cpu.elf "$fault")
        instruction=$(arm-none-eabi-objdump -d --start-address=$fault --stop-address=$((fault + 2)) $cpu.elf |
                      awk -F'\t' '/^ *[0-9a-f]+:/ { print $3; exit }')
        case $where in __user_font_*) ;; *) fail "the fault at $fault is in $where, not in the stub" ;; esac
        case $instruction in ldr) ;; *) fail "the fault at $fault is at \"$instruction\", not a 32-bit load" ;; esac
        echo "$cpu: HardFault at pc $fault ($instruction in $where), as expected"
        continue
    fi
    if [ -n "$fault" ]; then
        echo "FAIL ($form, $bpp bpp, LVGL $version): HardFault on the $cpu at pc $fault in $(symbol_at $cpu.elf "$fault")"
        status=1
        continue
    fi
    if [ $code -ne 0 ] || ! cmp -s host.txt $cpu.txt; then
        diff host.txt $cpu.txt | head -20
        echo "FAIL ($form, $bpp bpp, LVGL $version): the $cpu's glyphs differ from the build machine's (exit $code)"
        status=1
        continue
    fi
    echo "$cpu: $(grep -c ' bitmap ' $cpu.txt) letters equal the build machine's"
done
exit $status
