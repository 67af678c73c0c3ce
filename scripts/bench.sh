#!/usr/bin/env bash
# Times glyphsmith against a FreeType-only floor (bench/ft_floor.cpp) that
# renders the same letters at the same size and depth and writes nothing.
#
#   bash scripts/bench.sh            # RUNS=7 timed runs of each program per case
#   RUNS=11 bash scripts/bench.sh
#   PARTS=text bash scripts/bench.sh # only the memory of a 1 GiB character text
#   BENCH_BUILD=dir                  # build directory (default build-bench)
#
# For each case the floor and glyphsmith run alternately, one warm-up each and
# then RUNS timed runs each; wall time and peak RSS come from bench/measure.cpp
# (fork, exec, wait4). The table shows medians of the time and the largest RSS.
# Every glyphsmith run of a case writes the same output names, so from the
# warm-up on each run replaces the previous output, as a repeated conversion does.
# Timing never fails this script: it exits 0 unless something could not run.
#
# The text part writes a 1 GiB character text (Han, then ASCII) into the
# temporary folder, measures one run's peak RSS on it and on one line of the
# same letters, prints the difference against its target (at most 32 MiB)
# and deletes the text again.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-7}
if [ "$runs" -lt 5 ]; then runs=5; fi
build=${BENCH_BUILD:-build-bench}
parts=${PARTS:-"timing text"}
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

for font in "$droid" "$dejavu"; do
  [ -r "$font" ] || { echo "bench: error: font $font is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target glyphsmith ft_floor measure -j"$(nproc)" >/dev/null

glyphsmith=$build/glyphsmith
floor=$build/bench/ft_floor
measure=$build/bench/measure

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | font | glyphsmith options | time target (x floor)
cases=(
  "bin-l0-zHanAll-24-4|$droid|-b --level 0 --zHanAll --size 24 --bpp 4|1.3"
  "bin-l1-zHanAll-24-4|$droid|-b --level 1 --zHanAll --size 24 --bpp 4|1.3"
  "c-zHanCom-16-4|$droid|-c --zHanCom --size 16 --bpp 4|1.6"
  "c-ascii-64-8|$dejavu|-c --ascii --size 64 --bpp 8|1.6"
)
rss_margin_mib=16

option_value() {  # option_value "--size" "-b --size 24 ..." -> 24
  local wanted=$1; shift
  set -- $1
  while [ $# -gt 1 ]; do
    if [ "$1" = "$wanted" ]; then echo "$2"; return; fi
    shift
  done
}

# Writes glyphsmith's own letter list for the case into $2, one hex code a
# line, taken from unicode_list[] of a -c or level-1 output (level 0 keeps
# its codes in the .bin, so the list comes from the same options at level 1).
extract_letters() {
  local font=$1 options=$2 out=$3 dir
  dir=$(mktemp -d "$work/list.XXXX")
  "$glyphsmith" -t "$font" ${options/--level 0/--level 1} -o "$dir/list" >/dev/null 2>"$dir/stderr" || {
    echo "bench: error: glyphsmith failed while listing letters for: $options" >&2
    cat "$dir/stderr" >&2
    exit 1
  }
  awk '/unicode_list\[\] = \{/ { inside = 1; next }
       inside && /^\};/       { exit }
       inside && /list end/   { next }
       inside && match($0, /0x[0-9a-fA-F]+/) { print substr($0, RSTART, RLENGTH) }' "$dir/list.c" >"$out"
  rm -rf "$dir"
}

# run_one RESULT_FILE COMMAND...: one measured run, stdout to /dev/null.
run_one() {
  local result=$1; shift
  if ! "$measure" "$result" "$@" >/dev/null 2>>"$work/stderr.log"; then
    echo "bench: error: this run failed: $*" >&2
    tail -n 5 "$work/stderr.log" >&2
    exit 1
  fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { sort -g | tail -n 1; }

rows=()
[[ " $parts " == *" timing "* ]] || cases=()
for entry in "${cases[@]}"; do
  IFS='|' read -r name font options target <<<"$entry"
  size=$(option_value --size "$options")
  bpp=$(option_value --bpp "$options")
  codes=$work/$name.codes
  extract_letters "$font" "$options" "$codes"
  letters=$(wc -l <"$codes")
  out=$work/out-$name
  mkdir -p "$out"

  floor_cmd=("$floor" "$font" "$size" "$bpp" "$codes")
  gs_cmd=("$glyphsmith" -t "$font" $options -o "$out/font")

  run_one "$work/warm" "${floor_cmd[@]}"
  run_one "$work/warm" "${gs_cmd[@]}"
  : >"$work/floor.runs"
  : >"$work/gs.runs"
  for ((i = 0; i < runs; ++i)); do
    run_one "$work/one" "${floor_cmd[@]}"; cat "$work/one" >>"$work/floor.runs"
    run_one "$work/one" "${gs_cmd[@]}"; cat "$work/one" >>"$work/gs.runs"
  done

  floor_s=$(cut -d' ' -f1 "$work/floor.runs" | median)
  gs_s=$(cut -d' ' -f1 "$work/gs.runs" | median)
  floor_kib=$(cut -d' ' -f2 "$work/floor.runs" | largest)
  gs_kib=$(cut -d' ' -f2 "$work/gs.runs" | largest)
  font_bytes=$(stat -c %s "$font")
  rows+=("$(awk -v name="$name" -v n="$letters" -v fs="$floor_s" -v gs="$gs_s" -v target="$target" \
                -v fk="$floor_kib" -v gk="$gs_kib" -v fb="$font_bytes" -v margin="$rss_margin_mib" 'BEGIN {
      ratio = gs / fs
      font_mib = fb / 1048576
      over = gk / 1024 - font_mib
      verdict = sprintf("time %s (<=%.1fx), RSS %s (<=+%d)", ratio <= target ? "ok" : "MISSED", target,
                        over <= margin ? "ok" : "MISSED", margin)
      printf "%-20s %7d %9.4f %9.4f %6.2f %9.1f %9.1f %7.2f %8.1f  %s\n",
             name, n, fs, gs, ratio, fk / 1024, gk / 1024, font_mib, over, verdict
    }')")
done

if [ ${#rows[@]} -gt 0 ]; then
  echo
  echo "glyphsmith against the FreeType floor; median of $runs runs, peak RSS the largest of them"
  printf "%-20s %7s %9s %9s %6s %9s %9s %7s %8s  %s\n" \
    case letters floor_s gs_s ratio floor_MiB gs_MiB font_MiB gs-font targets
  for row in "${rows[@]}"; do echo "$row"; done
fi

# Peak memory of a run on a 1 GiB character text against a run on one line of
# the same letters; the text is decoded as it is read, so the two should not differ.
text_margin_mib=32
text_bytes=$((1 << 30))
han_line="字体转换，汉字文本：中文界面的常用字。glyphsmith 16px"
ascii_line="The quick brown fox jumps over the lazy dog 0123456789 ~!@#\$%^&*()"

# write_text FILE LINE: whole lines up to 1 GiB, padded with blanks to exactly 1 GiB.
write_text() {
  local file=$1 line=$2 line_bytes lines
  line_bytes=$(( $(printf '%s\n' "$line" | wc -c) ))
  lines=$(( text_bytes / line_bytes ))
  { { yes "$line" || true; } | head -n "$lines"; head -c $(( text_bytes - lines * line_bytes )) /dev/zero | tr '\0' ' '; } >"$file"
}

if [[ " $parts " == *" text "* ]]; then
  text_rows=()
  for kind in han ascii; do
    if [ "$kind" = han ]; then line=$han_line; else line=$ascii_line; fi
    printf '%s\n' "$line" >"$work/short.txt"
    write_text "$work/huge.txt" "$line"
    [ "$(stat -c %s "$work/huge.txt")" -eq "$text_bytes" ] || { echo "bench: error: the 1 GiB text came out wrong" >&2; exit 1; }
    mkdir -p "$work/text-out"
    run_one "$work/short.result" "$glyphsmith" -t "$droid" -i "$work/short.txt" --size 16 -o "$work/text-out/font"
    run_one "$work/huge.result" "$glyphsmith" -t "$droid" -i "$work/huge.txt" --size 16 -o "$work/text-out/font"
    rm -f "$work/huge.txt"
    text_rows+=("$(awk -v kind="$kind" -v margin="$text_margin_mib" '
      NR == FNR { short_s = $1; short_k = $2; next }
      { over = ($2 - short_k) / 1024
        printf "%-6s %9.1f %9.1f %9.1f %9.2f  %s (<=+%d MiB)\n", kind, short_k / 1024, $2 / 1024, over, $1,
               over <= margin ? "ok" : "MISSED", margin }' "$work/short.result" "$work/huge.result")")
  done
  echo
  echo "peak RSS of glyphsmith -t DroidSansFallbackFull.ttf -i TEXT --size 16: one line against 1 GiB of the same letters"
  printf "%-6s %9s %9s %9s %9s  %s\n" text line_MiB 1GiB_MiB growth 1GiB_s target
  for row in "${text_rows[@]}"; do echo "$row"; done
fi
