#!/bin/sh
# The instructions a glyph of glyphsmith's --compress decoder on today's
# stream beside prototype decoders of two joint-code variants of it
# (bench/joint_code_cost.c: the context the pixel above or the one on the
# left), the same first 1,000 glyphs that all shrink, into A8 rows, on the
# Cortex-M4 and the M0 under QEMU (mps2-an386, -singlestep, bench/trace_marks.c).
#
# usage: bench/joint_code_cost.sh BUILD_DIR FONT.c
#   BUILD_DIR  a built tree (bench/stream_budget, tests/generated/generated_decoder.c)
#   FONT.c     a plain 4 bpp C font: glyphsmith ... --bpp 4 -c --trim
set -eu
build=$(cd "$1" && pwd)
font=$2
here=$(cd "$(dirname "$0")" && pwd)
device=$(cd "$here/../tests/device" && pwd)
work=$build/bench-joint-code-cost
rm -rf "$work"
mkdir -p "$work"
STREAM_PROTO_OUT=$work/data-above.c "$build/bench/stream_budget" "$font" | grep -A1 "^codes trained"
STREAM_PROTO_OUT=$work/data-left.c STREAM_PROTO_CODE=left "$build/bench/stream_budget" "$font" >/dev/null
${CC:-cc} -O2 -std=c99 -Wall "$here/trace_marks.c" -o "$work/trace_marks"
for cpu in cortex-m4 cortex-m0; do
    for kind in today-above above today-left left; do  # today's decoder on each variant's glyphs
        define="" data=${kind#today-}
        [ $kind = above ] && define=-DJOINT
        [ $kind = left ] && define="-DJOINT -DJOINT_LEFT"
        # shellcheck disable=SC2086
        arm-none-eabi-gcc -std=c99 -Wall -Os -mthumb -mcpu=$cpu -ffunction-sections -fdata-sections $define \
            -D__USER_FONT_BPP=4u -I"$here/../tests/writers/decoder" -nostartfiles --specs=nano.specs \
            --specs=rdimon.specs -Wl,--gc-sections -L"$device" -T"$device/mps2-an386.ld" "$device/startup.c" \
            "$here/joint_code_cost.c" "$work/data-$data.c" "$build/tests/generated/generated_decoder.c" -lrdimon \
            -o "$work/$kind-$cpu.elf"
        timeout 300 qemu-system-arm -M mps2-an386 -display none -nographic -monitor none -serial none -semihosting \
            -kernel "$work/$kind-$cpu.elf" > "$work/$kind-$cpu.txt" 2>&1
        timeout 1800 qemu-system-arm -M mps2-an386 -display none -nographic -monitor none -serial none -semihosting \
            -singlestep -d exec,nochain -kernel "$work/$kind-$cpu.elf" 2>&1 >/dev/null | "$work/trace_marks" > "$work/$kind-$cpu.cost"
        printf "%-10s %-11s %s %s\n" "$cpu" "$kind" "$(grep checksum "$work/$kind-$cpu.txt")" "$(cat "$work/$kind-$cpu.cost")"
    done
    for kind in above left; do
        awk -v cpu=$cpu -v kind=$kind 'FNR == 1 { file++ } { n[file] = $2; t[file] = $4 }
            END { printf "%s: the joint code by the pixel %s over today: %.3f x instructions a glyph (%.1f against %.1f)\n",
                  cpu, kind, (t[2] / n[2]) / (t[1] / n[1]), t[2] / n[2], t[1] / n[1] }' "$work/today-$kind-$cpu.cost" "$work/$kind-$cpu.cost"
    done
done
