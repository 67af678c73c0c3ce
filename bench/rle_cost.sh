#!/bin/sh
# LVGL's own RLE decoder beside glyphsmith's --compress decoder on a
# Cortex-M4 (QEMU mps2-an386): the instructions per glyph of unpacking it
# and the bytes of compressed glyph data each keeps, for GB 2312's 6,763 Han
# letters at 16 px and 4 bpp (Droid Sans Fallback).
#
# usage: [RLE_BPP=4] [RLE_SIZE=16] [RLE_CPU=cortex-m4] [RLE_LETTERS=N] bench/rle_cost.sh BUILD_DIR [VERSION...]
#   BUILD_DIR  a configured and built tree with real LVGL (-DLVGL_SOURCES=...)
#              and LVGL cross-built for the M4 (cmake/DeviceLvgl.cmake)
#   VERSION    default 9.2.2 8.3.11 (at 1 and 8 bpp 8.3.11)
#   RLE_BPP, RLE_SIZE  the depth and the pixel size. LVGL 9 decodes its RLE at 2 and 4 bpp
#              only, LVGL 8 also at 1 and 8 bpp, where glyphsmith stores the binary
#              font plain: there the LVGL 8 font is that font's glyphs coded again in
#              LVGL's RLE (bench/fnt_rle.py), and only 8.x versions are measured
#   RLE_CPU    the code's core: cortex-m4, or cortex-m0 (ARMv6-M: no CLZ, no
#              unaligned loads); LVGL and both programs are then built for
#              the M0 (LVGL into real-lvgl/lib-cortex-m0) and run on the same
#              mps2-an386 machine, which executes ARMv6-M code as an M0 does:
#              the M0 machine's 16 KiB of RAM do not hold LVGL's loaded font
#   RLE_LETTERS  only the first N of the letters, in the fonts and fetched
#
# The two fonts of the same letters, size and depth:
#   lvgl  --binfont --compress: LVGL's binary font with LVGL's RLE (compression
#         id 1, the row prefilter), linked into the image as a constant array,
#         loaded by LVGL's own loader through an lv_fs driver over it; LVGL's
#         lv_font_fmt_txt.c unpacks each glyph (LV_USE_FONT_COMPRESSED 1)
#   ours  -c --compress: the generated C font, whose own decoder unpacks them
# bench/rle_cost.c fetches every letter's bitmap through lv_font_get_glyph_bitmap
# (LVGL 9: into an A8 draw buffer; LVGL 8: the packed bits); an untraced run
# of each must give the same checksum of all bitmaps, then a run under
# qemu-system-arm -singlestep -d exec,nochain is counted by bench/trace_marks.c:
# only the instructions inside the bitmap call, the descriptor lookup apart.
# Bytes: the glyf bitmap bytes LVGL's loader keeps of the .fnt
# (bench/fnt_bitmap_bytes.py) and the -c font's glyph_bitmap[] (arm-none-eabi-nm),
# each over the raw bitmaps (-c without --compress). The goal: ours at most
# 0.40x LVGL's instructions per glyph; at 16 px and 4 bpp at most 0.85x its bytes.
set -eu
build=$(cd "$1" && pwd)
shift
versions=${*:-9.2.2 8.3.11}
bpp=${RLE_BPP:-4}
if [ "$bpp" = 1 ] || [ "$bpp" = 8 ]; then
    versions=${*:-8.3.11}
    for version in $versions; do
        case $version in 8.*) ;; *) echo "rle_cost.sh: LVGL $version has no RLE decoder at $bpp bpp" >&2; exit 1 ;; esac
    done
fi
here=$(cd "$(dirname "$0")" && pwd)
device=$(cd "$here/../tests/device" && pwd)
lvgl_dir=$build/real-lvgl
size=${RLE_SIZE:-16}
cpu=${RLE_CPU:-cortex-m4}
letters=${RLE_LETTERS:-0}
work=$build/bench-rle-cost-$cpu-$size-$bpp
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf # fonts-droid-fallback
options="--zHanCom --size $size --bpp $bpp"

for tool in arm-none-eabi-gcc arm-none-eabi-nm qemu-system-arm python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "rle_cost.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
lib_dir=$lvgl_dir/lib-m4
if [ "$cpu" != cortex-m4 ]; then
    lib_dir=$lvgl_dir/lib-$cpu
    for version in $versions; do  # the M4 build's own sources and conf, compiled for this core
        [ -f "$lib_dir/liblvgl-$version.a" ] && continue
        cmake -S "$device/lvgl_m4" -B "$lvgl_dir/$cpu-build-$version" -DCMAKE_TOOLCHAIN_FILE="$device/toolchain-m4.cmake" \
            -DCMAKE_C_FLAGS="-mcpu=$cpu" -DLVGL_VERSION="$version" -DLVGL_TREE="$lvgl_dir/lvgl-$version" \
            -DLVGL_CONF_DIR="$lvgl_dir/conf-m4-$version" -DOUTPUT_DIR="$lib_dir" >/dev/null
        cmake --build "$lvgl_dir/$cpu-build-$version" -j4 >/dev/null
    done
fi
for version in $versions; do
    [ -f "$lib_dir/liblvgl-$version.a" ] || {
        echo "rle_cost.sh: no $lib_dir/liblvgl-$version.a (configure with LVGL_SOURCES and arm-none-eabi-gcc)" >&2
        exit 1
    }
done
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# GB 2312's Han letters: rows 16 to 87 (with RLE_LETTERS the first N, also in letters.txt)
python3 - > codes.c <<EOF
codes = []
for row in range(0xB0, 0xF8):
    for cell in range(0xA1, 0xFF):
        try:
            codes.append(ord(bytes([row, cell]).decode("gb2312")))
        except UnicodeDecodeError:
            pass
if int("$letters") > 0:
    codes = codes[:int("$letters")]
    open("letters.txt", "w", encoding="utf-8").write("".join(chr(c) for c in codes))
print("#include <stdint.h>")
print("const uint32_t rle_code_count = %d;" % len(codes))
print("const uint32_t rle_codes[] = {")
for i in range(0, len(codes), 12):
    print("    " + ", ".join("0x%04X" % c for c in codes[i:i + 12]) + ",")
print("};")
EOF
# Fewer letters make smaller fonts: GB 2312 at 24 px outgrows the LVGL binary font's 20-bit offsets.
if [ "$letters" -gt 0 ]; then options="-i letters.txt --size $size --bpp $bpp"; fi
# glyphsmith's progress goes to standard output, its notes to standard error
"$build/glyphsmith" -t $droid $options --binfont --compress -o lvgl > lvgl.log 2>&1
"$build/glyphsmith" -t $droid $options -c --compress -o ours > ours.log 2>&1
"$build/glyphsmith" -t $droid $options -c -o raw > raw.log 2>&1
if [ "$bpp" = 1 ] || [ "$bpp" = 8 ]; then
    mv lvgl.fnt lvgl-plain.fnt
    python3 "$here/fnt_rle.py" lvgl-plain.fnt lvgl.fnt
fi
sh "$device/write_bin_image.sh" lvgl.fnt fnt_image.c
${CC:-cc} -O2 -std=c99 -Wall "$here/trace_marks.c" -o trace_marks

lvgl_bytes=$(python3 "$here/fnt_bitmap_bytes.py" lvgl.fnt | awk '$6 == 1 { print $4 }')
[ -n "$lvgl_bytes" ] || { echo "rle_cost.sh: lvgl.fnt is not LVGL's RLE with the prefilter (compression id 1)" >&2; exit 1; }

# symbol_bytes OBJECT: the size of its glyph_bitmap[]
symbol_bytes() {
    arm-none-eabi-nm -S "$1" | awk '$4 == "glyph_bitmap" { print ("0x" $2) + 0 }'
}

m4() {
    version=$1
    shift
    arm-none-eabi-gcc -std=c99 -Wall -Os -mthumb -mcpu=$cpu -ffunction-sections -fdata-sections \
        -DLV_LVGL_H_INCLUDE_SIMPLE -DLV_CONF_INCLUDE_SIMPLE -I"$lvgl_dir/lvgl-$version" -I"$lvgl_dir/conf-m4-$version" \
        -I"$device" "$@"
}

# run ELF OUT: the untraced run's output in OUT.txt, the traced run's count in OUT.cost
run() {
    timeout 300 qemu-system-arm -M mps2-an386 -display none -nographic -monitor none -serial none -semihosting \
        -kernel "$1" > "$2.txt" 2>&1 || { cat "$2.txt" >&2; echo "rle_cost.sh: $1 fails" >&2; return 1; }
    timeout 3600 qemu-system-arm -M mps2-an386 -display none -nographic -monitor none -serial none -semihosting \
        -singlestep -d exec,nochain -kernel "$1" 2>&1 >/dev/null | ./trace_marks > "$2.cost"
}

pids=""
for version in $versions; do
    link="-nostartfiles --specs=nano.specs --specs=rdimon.specs -Wl,--gc-sections -L$device -T$device/mps2-an386.ld"
    # shellcheck disable=SC2086
    m4 "$version" $link -DGS_RLE_BINFONT "$device/startup.c" "$here/rle_cost.c" codes.c fnt_image.c \
        "$lib_dir/liblvgl-$version.a" -lrdimon -lm -o lvgl-$version.elf
    # shellcheck disable=SC2086
    m4 "$version" $link -DFONT_OBJECT=ours "$device/startup.c" "$here/rle_cost.c" codes.c ours.c \
        "$lib_dir/liblvgl-$version.a" -lrdimon -lm -o ours-$version.elf
    m4 "$version" -c ours.c -o ours-$version.o
    m4 "$version" -c raw.c -o raw-$version.o
    for kind in lvgl ours; do
        run $kind-$version.elf $kind-$version &
        pids="$pids $!"
    done
done
for pid in $pids; do wait "$pid"; done

echo "LVGL's RLE decoder (--binfont --compress, loaded by LVGL) beside glyphsmith's (-c --compress), code for the $cpu,"
echo "DroidSansFallbackFull.ttf $options: instructions per glyph inside lv_font_get_glyph_bitmap, mean over every glyph;"
echo "bytes: compressed glyph bitmap bytes, over the raw bitmaps (-c without --compress); heap: LVGL's heap the load took"
printf "%-7s %-5s %6s %11s %7s %7s %9s %6s %9s\n" lvgl font glyphs instr/glyph min max bytes /raw heap
status=0
for version in $versions; do
    for kind in lvgl ours; do
        grep -q '^done$' $kind-$version.txt || { cat $kind-$version.txt >&2; status=1; }
    done
    if [ "$(grep '^letters' lvgl-$version.txt)" != "$(grep '^letters' ours-$version.txt)" ]; then
        echo "rle_cost.sh: LVGL $version unpacks other bitmaps from the two fonts:" >&2
        grep '^letters' lvgl-$version.txt ours-$version.txt >&2
        status=1
    fi
    raw=$(symbol_bytes raw-$version.o)
    ours_bytes=$(symbol_bytes ours-$version.o)
    for kind in lvgl ours; do
        eval "bytes=\$${kind}_bytes"
        heap=$(sed -n 's/^heap_bytes //p' $kind-$version.txt)
        awk -v version="$version" -v kind="$kind" -v bytes="$bytes" -v raw="$raw" -v heap="$heap" '
            { f[$1] = $2; f[$3] = $4; f[$5] = $6; f[$7] = $8 }
            END { printf "%-7s %-5s %6d %11.1f %7d %7d %9d %6.3f %9d\n", version, kind, f["calls"],
                         f["instructions"] / f["calls"], f["min"], f["max"], bytes, bytes / raw, heap }' $kind-$version.cost
    done
    awk -v version="$version" -v lb="$lvgl_bytes" -v ob="$ours_bytes" -v cpu="$cpu" -v size="$size" -v bpp="$bpp" '
        FNR == 1 { file++ }
        { calls[file] = $2; total[file] = $4 }
        END {
            ti = (total[2] / calls[2]) / (total[1] / calls[1]); tb = ob / lb
            printf "LVGL %s %s %s px %s bpp, ours over LVGL: instructions per glyph %.3f x (goal <= 0.40 x: %s), bytes %.3f x%s\n",
                   version, cpu, size, bpp, ti, ti <= 0.40 ? "met" : "MISSED", tb,
                   size == 16 && bpp == 4 ? (tb <= 0.85 ? " (goal <= 0.85 x: met)" : " (goal <= 0.85 x: MISSED)") : "" }' lvgl-$version.cost ours-$version.cost
done
exit $status
