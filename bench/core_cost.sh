#!/bin/sh
# The cost of each form of a generated font on a Cortex-M0 and a Cortex-M4:
# instructions per drawn letter to fetch its descriptor and its bitmap, and
# the flash and RAM of the font's code and data.
#
# usage: bench/core_cost.sh BUILD_DIR [BPP [VERSION...]]
#   BUILD_DIR  a configured and built tree with real LVGL (-DLVGL_SOURCES=...)
#   BPP        default 4; VERSION default 9.2.2 8.3.11
#
# Each case first runs tests/device/run_device_case.sh (the cores' glyphs must
# equal the build machine's), then runs the verified images again under
# qemu-system-arm -singlestep -d exec,nochain, which logs every executed
# instruction; bench/core_cost.py counts those inside the font's calls.
# The letters: printable ASCII (DejaVu Sans) and 8 Han (Droid Sans
# Fallback) at 16 pixels. The read function copies from the .bin linked
# into flash: an external flash's command and transfer time come on top.
# Sizes: arm-none-eabi-size of the font's object (the generated .c, for -b
# its prepared stub) built with -Os for the core; flash = text + data, RAM =
# data + bss (descriptor cache, read buffer, unpack buffer of LVGL 8).
# bench/rle_cost.sh sets LVGL's own RLE decoder beside --compress's on the M4.
set -eu
build=$(cd "$1" && pwd)
bpp=${2:-4}
shift $(( $# >= 2 ? 2 : 1 ))
versions=${*:-9.2.2 8.3.11}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/bench-core-cost
mkdir -p "$work"
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf          # fonts-dejavu-core
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf # fonts-droid-fallback

one_case() {
    version=$1 form=$2
    dir=$work/$form-bpp$bpp-lvgl$version
    sh "$here/../tests/device/run_device_case.sh" "$build/glyphsmith" $dejavu $droid "$build/real-lvgl" \
        "$version" "$form" "$bpp" "$dir" > "$dir.check" 2>&1 || { cat "$dir.check" >&2; return 1; }
    cd "$dir"
    source=font.c
    [ -f font_prepared.c ] && source=font_prepared.c
    for core in cortex-m0:microbit cortex-m4:mps2-an386; do
        cpu=${core%%:*} machine=${core#*:}
        timeout 600 qemu-system-arm -M $machine -display none -nographic -monitor none -serial none -semihosting \
            -singlestep -d exec,nochain -kernel $cpu.elf 2>&1 >/dev/null | python3 "$here/core_cost.py" host.txt > $cpu.cost
        arm-none-eabi-gcc -std=c99 -Os -mthumb -mcpu=$cpu -DFONT_OBJECT=font -DLV_LVGL_H_INCLUDE_SIMPLE \
            -DLV_CONF_INCLUDE_SIMPLE -I"$build/real-lvgl/lvgl-$version" -I"$build/real-lvgl/conf-$version" \
            -I"$here/../tests/lvgl" -c $source -o font-$cpu.o
        arm-none-eabi-size font-$cpu.o | awk 'NR == 2 { print "flash " $1 + $2 " ram " $2 + $3 " text " $1 " data " $2 " bss " $3 }' > $cpu.size
        arm-none-eabi-nm -S --size-sort font-$cpu.o | awk '$3 ~ /^[bBdD]$/ { printf "%s %d, ", $4, ("0x" $2) + 0 }' > $cpu.ram
    done
    bin=0
    [ -f font.bin ] && bin=$(wc -c < font.bin)
    echo "$bin" > bin.size
}

forms="c c-compress l0 l0-compress l0-cache0 l0-cache0-compress l1 l1-compress"
pids=""
for version in $versions; do
    for form in $forms; do
        one_case "$version" "$form" &
        pids="$pids $!"
    done
done
for pid in $pids; do wait "$pid"; done

echo "Instructions per drawn letter (mean; first fetch, then again with the cache warm), $bpp bpp, 16 px"
for version in $versions; do
    for form in $forms; do
        dir=$work/$form-bpp$bpp-lvgl$version
        for cpu in cortex-m0 cortex-m4; do
            echo "LVGL $version $form $cpu .bin $(cat $dir/bin.size) $(cat $dir/$cpu.size)"
            sed 's/^/    /' $dir/$cpu.cost
            echo "    RAM and data symbols: $(cat $dir/$cpu.ram)"
        done
    done
done
