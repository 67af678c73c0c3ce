#!/usr/bin/env bash
# Times glyphsmith against a FreeType-only floor (bench/ft_floor.cpp) that
# renders the same letters at the same size and depth and writes nothing.
#
#   bash scripts/bench.sh            # RUNS=7 timed runs of each program per case
#   RUNS=11 bash scripts/bench.sh
#   PARTS=text bash scripts/bench.sh # only the memory of a 1 GiB character text
#   PARTS=device bash scripts/bench.sh # only the device cost of drawing a label
#   PARTS=compress bash scripts/bench.sh # only the --compress sizes, time and decoder cost
#   PARTS=binfont bash scripts/bench.sh  # only the reads and heap of loading a --binfont font in LVGL
#   PARTS=kerning bash scripts/bench.sh # only the cost of kerning a GB 2312 + ASCII font
#   PARTS=aligned bash scripts/bench.sh # only the --stride/--align flash cost and LVGL 9.5's redraw time
#   PARTS=collection bash scripts/bench.sh # only one face of a large font collection
#   PARTS=host bash scripts/bench.sh # only the host at the limit: against FreeType alone on every core and on one
#   HOST_BASELINE=path/glyphsmith    # the host part also times this other build in the same turns (before and after)
#   PARTS=pictures bash scripts/bench.sh # only what --preview and --sheet add to a GB 2312 16 px run
#   PICTURES_BASELINE=path/glyphsmith # the pictures part also times this other build's plain and both runs in the same turns
#   PARTS=rle bash scripts/bench.sh  # LVGL's RLE decoder beside --compress's on the Cortex-M4 (not in the default parts)
#   PARTS=strings bash scripts/bench.sh # only --strings on 50 MB of each kind against -i on the same bytes
#   PARTS=replace bash scripts/bench.sh # only what syncing the outputs to the disk costs
#   BENCH_BUILD=dir                  # build directory (default build-bench)
#
# For each case the floor, glyphsmith -j 1 (one thread) and glyphsmith with
# its default -j (one worker per core) run alternately, one warm-up each and
# then RUNS timed runs each; the first case is then timed again at -j 1, 2, 4,
# 8 and the number of cores for the scaling table; wall time and peak RSS come from bench/measure.cpp
# (fork, exec, wait4). The table shows medians of the time and the largest RSS.
# Every glyphsmith run of a case writes the same output names, so from the
# warm-up on each run replaces the previous output, as a repeated conversion does.
# Timing never fails this script: it exits 0 unless something could not run.
#
# The text part writes a 1 GiB character text (Han, then ASCII) into the
# temporary folder, measures one run's peak RSS on it and on one line of the
# same letters, prints the difference against its target (at most 32 MiB)
# and deletes the text again.
#
# The device part draws a 65-letter Han label and a 60-letter Latin label once
# in each real LVGL release of the build (bench/device_cost.c, built with
# tests/real_lvgl/build_with_lvgl.sh) with the -b fonts of both levels and
# counts what the font reads of its .bin through __user_font_getdata, from the
# label's creation to the end of lv_refr_now, per drawn letter, against the
# targets. When the default level-0 cache misses one, other cache sizes are
# measured too. It needs the LVGL releases (LVGL_SOURCES, else ../shared/lvgl,
# as scripts/test.sh) and skips with one line without them.
#
# The binfont part writes GB 2312 at 16 px and 4 bpp (Droid Sans Fallback) as
# --binfont, plain and with --compress, and loads each in every real LVGL
# release with LVGL's own loader (bench/binfont_load.c): the lv_fs_read calls
# at load against their target (50,000), the heap the loaded font takes, and
# the compressed file's size over the plain one's against its target (0.86).
#
# The aligned part prints what --stride and --align cost in flash (glyphsmith's
# padding note) for ASCII (DejaVu Sans) and GB 2312 (Droid Sans Fallback) at
# 16 and 24 px, 8 bpp, and redraws a screen of 8 bpp labels in each real LVGL
# release from 9.3 on (bench/aligned_draw_cost.c) with the plain and the
# aligned font in turns, in one program, printing the time of each and the
# ratio; it also needs the LVGL releases.
#
# The collection part converts ASCII from face 2 of the Noto Sans CJK
# collection (19 MB, ten faces) at -j 1 against the floor on the same face,
# alternating, and prints the time ratio and the peak RSS against their
# targets: the file is mapped, so only the pages of that face's tables and
# letters are ever read.
#
# The host part holds glyphsmith against FreeType alone at the limit, every
# case's floor and glyphsmith run by turns in one loop, so a busy machine
# slows both alike: with the default -j against the floor on as many threads
# as cores (ft_floor THREADS: the font mapped once, each thread its own
# library and face, the same letters, size, hinting and depth), and -j 1
# against the floor on one thread. It prints the load average before and
# after, the medians, the ratios and the peak RSS against their targets.
#
# The strings part writes 50 MB sources of each kind (bench/strings_sources.py:
# typical C, JSON, XML and .po lines, one 40 MB C string, 50 MB of XML '&'
# without ';' and of C R"x without '(') one at a time and times glyphsmith
# --strings FILE against -i FILE on the same bytes (RUNS each, alternately,
# medians), with the peak RSS of each, against the target of 2x the time.
#
# The replace part times three conversions whose outputs go to a folder of
# the build tree (on its disk, not a tmpfs) with and without the syncing
# (bench/no_sync.c preloaded makes fsync return at once), RUNS each,
# alternately, and prints the medians, their difference and their ratio.
#
# The rle part runs bench/rle_cost.sh on the build (about ten minutes of
# traced QEMU runs): GB 2312 16 px 4 bpp unpacked on the Cortex-M4 by LVGL's
# own RLE decoder (--binfont --compress) and by the -c --compress font's
# decoder, instructions per glyph and compressed bytes, ours over LVGL's.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-7}
if [ "$runs" -lt 5 ]; then runs=5; fi
build=${BENCH_BUILD:-build-bench}
parts=${PARTS:-"timing collection text device compress binfont kerning pictures"}
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

for font in "$droid" "$dejavu"; do
  [ -r "$font" ] || { echo "bench: error: font $font is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

if [ -z "${LVGL_SOURCES:-}" ] && [ -d ../shared/lvgl ]; then
  LVGL_SOURCES=$(cd ../shared/lvgl && pwd)
fi
lvgl_option=()
if [ -n "${LVGL_SOURCES:-}" ] && { [[ " $parts " == *" device "* ]] || [[ " $parts " == *" binfont "* ]] || [[ " $parts " == *" aligned "* ]] || [[ " $parts " == *" rle "* ]]; }; then
  lvgl_option=(-DLVGL_SOURCES="$LVGL_SOURCES")
fi
# The real LVGL releases this build found, as cmake/RealLvgl.cmake reports them.
lvgl_versions=$(cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${lvgl_option[@]}" |
  sed -n 's/^-- Real LVGL versions for the tests: //p' | tr ';' ' ')
cmake --build "$build" --target glyphsmith ft_floor measure no_sync -j"$(nproc)" >/dev/null

glyphsmith=$build/glyphsmith
floor=$build/bench/ft_floor
measure=$build/bench/measure

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | font | glyphsmith options | time target of -j 1 | of the default -j (x floor)
cases=(
  "bin-l0-zHanAll-24-4|$droid|-b --level 0 --zHanAll --size 24 --bpp 4|1.3|0.30"
  "bin-l1-zHanAll-24-4|$droid|-b --level 1 --zHanAll --size 24 --bpp 4|1.3|0.30"
  "c-zHanCom-16-4|$droid|-c --zHanCom --size 16 --bpp 4|1.6|0.50"
  "c-ascii-64-8|$dejavu|-c --ascii --size 64 --bpp 8|1.6|1.6"
)
rss_margin_mib=16
rss_per_worker_mib=2
cores=$(nproc)
scaling_jobs="1 2 4 8 $cores"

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

# Worker threads glyphsmith starts for LETTERS letters at the default -j, as
# src/render/parallel_glyph_source.cpp's workersFor decides: one per core, one per 128 letters at most.
workers_for() {
  local letters=$1 jobs=$cores useful
  useful=$(( letters / 128 )); [ "$useful" -ge 1 ] || useful=1
  echo $(( jobs < useful ? jobs : useful ))
}

rows=()
scaling_rows=()
[[ " $parts " == *" timing "* ]] || cases=()
first_case=1
for entry in "${cases[@]}"; do
  IFS='|' read -r name font options target_one target_all <<<"$entry"
  size=$(option_value --size "$options")
  bpp=$(option_value --bpp "$options")
  codes=$work/$name.codes
  extract_letters "$font" "$options" "$codes"
  letters=$(wc -l <"$codes")
  out=$work/out-$name
  mkdir -p "$out"

  floor_cmd=("$floor" "$font" "$size" "$bpp" "$codes")
  one_cmd=("$glyphsmith" -t "$font" $options -j 1 -o "$out/font")
  all_cmd=("$glyphsmith" -t "$font" $options -o "$out/font")

  run_one "$work/warm" "${floor_cmd[@]}"
  run_one "$work/warm" "${one_cmd[@]}"
  run_one "$work/warm" "${all_cmd[@]}"
  : >"$work/floor.runs"
  : >"$work/one.runs"
  : >"$work/all.runs"
  for ((i = 0; i < runs; ++i)); do
    run_one "$work/one" "${floor_cmd[@]}"; cat "$work/one" >>"$work/floor.runs"
    run_one "$work/one" "${one_cmd[@]}"; cat "$work/one" >>"$work/one.runs"
    run_one "$work/one" "${all_cmd[@]}"; cat "$work/one" >>"$work/all.runs"
  done

  floor_s=$(cut -d' ' -f1 "$work/floor.runs" | median)
  one_s=$(cut -d' ' -f1 "$work/one.runs" | median)
  all_s=$(cut -d' ' -f1 "$work/all.runs" | median)
  floor_kib=$(cut -d' ' -f2 "$work/floor.runs" | largest)
  one_kib=$(cut -d' ' -f2 "$work/one.runs" | largest)
  all_kib=$(cut -d' ' -f2 "$work/all.runs" | largest)
  font_bytes=$(stat -c %s "$font")
  workers=$(workers_for "$letters")
  rows+=("$(awk -v name="$name" -v n="$letters" -v fs="$floor_s" -v os="$one_s" -v as="$all_s" \
                -v t1="$target_one" -v ta="$target_all" -v fk="$floor_kib" -v ok="$one_kib" -v ak="$all_kib" \
                -v fb="$font_bytes" -v margin="$rss_margin_mib" -v per="$rss_per_worker_mib" -v w="$workers" 'BEGIN {
      r1 = os / fs; ra = as / fs
      font_mib = fb / 1048576
      over1 = ok / 1024 - font_mib; overa = ak / 1024 - font_mib
      allowed = margin + (w > 1 ? per * w : 0)
      verdict = sprintf("-j 1 %s (<=%.2fx), default %s (<=%.2fx), RSS %s (<=+%d, +%d)", r1 <= t1 ? "ok" : "MISSED", t1,
                        ra <= ta ? "ok" : "MISSED", ta, over1 <= margin && overa <= allowed ? "ok" : "MISSED", margin, allowed)
      printf "%-20s %7d %3d %8.4f %8.4f %6.2f %8.4f %6.2f %6.1f %6.1f %6.1f %6.2f %6.1f %6.1f  %s\n",
             name, n, w, fs, os, r1, as, ra, fk / 1024, ok / 1024, ak / 1024, font_mib, over1, overa, verdict
    }')")

  # How the first case scales with the worker count.
  if [ "$first_case" = 1 ]; then
    first_case=0
    base_s=
    for jobs in $scaling_jobs; do
      jobs_cmd=("$glyphsmith" -t "$font" $options -j "$jobs" -o "$out/font")
      run_one "$work/warm" "${jobs_cmd[@]}"
      : >"$work/jobs.runs"
      for ((i = 0; i < runs; ++i)); do
        run_one "$work/one" "${jobs_cmd[@]}"; cat "$work/one" >>"$work/jobs.runs"
      done
      jobs_s=$(cut -d' ' -f1 "$work/jobs.runs" | median)
      jobs_kib=$(cut -d' ' -f2 "$work/jobs.runs" | largest)
      [ -n "$base_s" ] || base_s=$jobs_s
      scaling_rows+=("$(awk -v j="$jobs" -v s="$jobs_s" -v b="$base_s" -v fs="$floor_s" -v k="$jobs_kib" 'BEGIN {
          printf "%4d %9.4f %7.2f %8.2f %8.1f\n", j, s, b / s, s / fs, k / 1024 }')")
    done
  fi
done

if [ ${#rows[@]} -gt 0 ]; then
  echo
  echo "glyphsmith against the single-thread FreeType floor; -j 1 and the default (one worker per core, $cores cores);"
  echo "median of $runs alternating runs, peak RSS the largest of them; w: workers of the default run"
  printf "%-20s %7s %3s %8s %8s %6s %8s %6s %6s %6s %6s %6s %6s %6s  %s\n" \
    case letters w floor_s j1_s ratio all_s ratio fl_MiB j1_MiB all_MiB fontMiB j1-fnt all-fnt targets
  for row in "${rows[@]}"; do echo "$row"; done
fi
if [ ${#scaling_rows[@]} -gt 0 ]; then
  echo
  echo "scaling of ${cases[0]%%|*} over -j N: median of $runs runs, speed-up over -j 1, ratio to the floor"
  printf "%4s %9s %7s %8s %8s\n" N seconds speedup x_floor MiB
  for row in "${scaling_rows[@]}"; do echo "$row"; done
fi

noto_collection=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
collection_time_target=1.5
collection_rss_target_mib=12
if [[ " $parts " == *" collection "* ]] && [ -r "$noto_collection" ]; then
  face="$noto_collection#2"
  options="-c --ascii --size 16 --bpp 4"
  codes=$work/collection.codes
  extract_letters "$face" "$options" "$codes"
  out=$work/out-collection
  mkdir -p "$out"
  floor_cmd=("$floor" "$face" 16 4 "$codes")
  one_cmd=("$glyphsmith" -t "$face" $options -j 1 -o "$out/font")
  run_one "$work/warm" "${floor_cmd[@]}"
  run_one "$work/warm" "${one_cmd[@]}"
  : >"$work/floor.runs"
  : >"$work/one.runs"
  for ((i = 0; i < runs; ++i)); do
    run_one "$work/one" "${floor_cmd[@]}"; cat "$work/one" >>"$work/floor.runs"
    run_one "$work/one" "${one_cmd[@]}"; cat "$work/one" >>"$work/one.runs"
  done
  echo
  echo "face 2 of $(basename "$noto_collection") ($(( $(stat -c %s "$noto_collection") / 1048576 )) MiB), $options, -j 1 against the floor;"
  echo "median of $runs alternating runs, peak RSS the largest of them"
  printf "%8s %8s %6s %7s %7s  %s\n" floor_s j1_s ratio fl_MiB j1_MiB targets
  paste -d' ' <(cut -d' ' -f1 "$work/floor.runs" | median) <(cut -d' ' -f1 "$work/one.runs" | median) \
              <(cut -d' ' -f2 "$work/floor.runs" | largest) <(cut -d' ' -f2 "$work/one.runs" | largest) |
    awk -v tt="$collection_time_target" -v tr="$collection_rss_target_mib" '{
      r = $2 / $1; m = $4 / 1024
      printf "%8.4f %8.4f %6.2f %7.1f %7.1f  time %s (<=%.1fx), RSS %s (<%d MiB)\n", $1, $2, r, $3 / 1024, m,
             r <= tt ? "ok" : "MISSED", tt, m < tr ? "ok" : "MISSED", tr }'
fi

# name | font | glyphsmith options | floor threads (cores: one per core) | time target | RSS target in MiB (- none)
host_cases=(
  "b-zHanCom-16-droid|$droid|-b --zHanCom --size 16 --bpp 4|cores|1.2|-"
  "b-zHanCom-16-notoSC|$noto_collection#2|-b --zHanCom --size 16 --bpp 4|cores|1.2|-"
  "b-zHanAll-24-droid|$droid|-b --zHanAll --size 24 --bpp 4|cores|1.2|-"
  "c-compress-16-j1|$droid|-c --zHanCom --size 16 --bpp 4 --compress -j 1|1|1.3|-"
  "c-ascii-notoSC-j1|$noto_collection#2|-c --ascii --size 16 --bpp 4 -j 1|1|1.5|12"
)
host_baseline=${HOST_BASELINE:-}
if [[ " $parts " == *" host "* ]] && [ -r "$noto_collection" ]; then
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  host_names=()
  for entry in "${host_cases[@]}"; do
    IFS='|' read -r name font options threads target rss_target <<<"$entry"
    host_names+=("$name")
    [ "$threads" = cores ] && threads=$cores
    codes=$work/host-$name.codes
    listing=${options/-j 1/}
    extract_letters "$font" "${listing/-b /-b --level 1 }" "$codes"
    mkdir -p "$work/host-$name"
    printf '%s\n' "$threads" >"$work/host-$name.threads"
    floor_args=("$font" "$(option_value --size "$options")" "$(option_value --bpp "$options")" "$codes")
    [ "$threads" -gt 1 ] && floor_args+=("$threads")
    printf '%s\0' "$floor" "${floor_args[@]}" >"$work/host-$name.floor"
    printf '%s\0' "$glyphsmith" -t "$font" $options -o "$work/host-$name/font" >"$work/host-$name.glyphsmith"
    [ -z "$host_baseline" ] ||
      printf '%s\0' "$host_baseline" -t "$font" $options -o "$work/host-$name/base" >"$work/host-$name.baseline"
    : >"$work/host-$name.floor.runs"; : >"$work/host-$name.glyphsmith.runs"; : >"$work/host-$name.baseline.runs"
  done
  for ((i = -1; i < runs; ++i)); do  # run -1 warms up
    for name in "${host_names[@]}"; do
      for program in floor glyphsmith ${host_baseline:+baseline}; do
        mapfile -d '' cmd <"$work/host-$name.$program"
        run_one "$work/one" "${cmd[@]}"
        [ "$i" -lt 0 ] || cat "$work/one" >>"$work/host-$name.$program.runs"
      done
    done
  done
  echo
  echo "the host at the limit: each case's floor and glyphsmith by turns, median of $runs rounds, peak RSS the largest;"
  echo "floor threads 1: FreeType alone on one thread; more: on that many threads, the font mapped once ($cores cores);"
  echo "load average (1, 5, 15 min) before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
  [ -z "$host_baseline" ] || echo "base: $host_baseline in the same turns, its time and its ratio to the floor"
  printf "%-22s %7s %7s %9s %9s %6s %7s %7s  %s\n" case letters threads floor_s gs_s ratio fl_MiB gs_MiB target
  for entry in "${host_cases[@]}"; do
    IFS='|' read -r name font options threads target rss_target <<<"$entry"
    paste -d' ' <(cut -d' ' -f1 "$work/host-$name.floor.runs" | median) \
                <(cut -d' ' -f1 "$work/host-$name.glyphsmith.runs" | median) \
                <(cut -d' ' -f2 "$work/host-$name.floor.runs" | largest) \
                <(cut -d' ' -f2 "$work/host-$name.glyphsmith.runs" | largest) \
                <(cut -d' ' -f1 "$work/host-$name.baseline.runs" | median) |
      awk -v name="$name" -v n="$(wc -l <"$work/host-$name.codes")" -v t="$(cat "$work/host-$name.threads")" \
          -v target="$target" -v rt="$rss_target" '{
        r = $2 / $1; m = $4 / 1024
        verdict = sprintf("time %s (<=%.1fx)", r <= target ? "ok" : "MISSED", target)
        if (rt != "-") verdict = verdict sprintf(", RSS %s (<%d MiB)", m < rt ? "ok" : "MISSED", rt)
        if ($5 != "") verdict = verdict sprintf("; base %.4f s, %.2fx", $5, $5 / $1)
        printf "%-22s %7d %7d %9.4f %9.4f %6.2f %7.1f %7.1f  %s\n", name, n, t, $1, $2, r, $3 / 1024, m, verdict }'
  done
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

# The compress part: the glyph bitmap bytes with --compress over without, as
# glyphsmith's note line gives them, against their targets; the conversion
# time of the first case with --compress against the floor (-c, -j 1 and the
# default -j); and the generated decoder's cost compiled at -O2
# (bench/decoder_cost.c) on the 24 px 4 bpp Han set, next to the time an
# uncompressed read of the same glyph takes over SPI at 40 MHz.
# case | font | options | ratio target (at most; - = reported only)
compress_cases=(
  "zHanCom-16-4|$droid|--zHanCom --size 16 --bpp 4|0.80"
  "zHanCom-24-4|$droid|--zHanCom --size 24 --bpp 4|0.68"
  "zHanCom-24-2|$droid|--zHanCom --size 24 --bpp 2|0.76"
  "ascii-32-4|$dejavu|--ascii --size 32 --bpp 4|-"
)
compress_time_target=1.5

if [[ " $parts " == *" compress "* ]]; then
  echo
  echo "glyph bitmap bytes with --compress over without (-b --level 1; every form stores the same bytes)"
  printf "%-14s %-14s %10s %10s %7s  %s\n" case font before after ratio target
  for entry in "${compress_cases[@]}"; do
    IFS='|' read -r name font options target <<<"$entry"
    dir=$work/compress-$name
    mkdir -p "$dir"
    note=$("$glyphsmith" -t "$font" $options -b --level 1 --compress -o "$dir/font" 2>&1 >/dev/null |
      grep -e '--compress: glyph bitmaps') || { echo "bench: error: glyphsmith --compress failed: $options" >&2; exit 1; }
    before=$(sed -n 's/.*bitmaps \([0-9]*\) bytes before.*/\1/p' <<<"$note")
    after=$(sed -n 's/.* \([0-9]*\) bytes after.*/\1/p' <<<"$note")
    awk -v name="$name" -v font="$(basename "$font")" -v before="$before" -v after="$after" -v target="$target" 'BEGIN {
      ratio = after / before
      verdict = target == "-" ? "-" : sprintf("%s (<= %s)", ratio <= target + 0 ? "ok" : "MISSED", target)
      printf "%-14s %-14s %10d %10d %7.3f  %s\n", name, font, before, after, ratio, verdict }'
  done

  IFS='|' read -r name font options target <<<"${compress_cases[0]}"
  codes=$work/compress-$name.codes
  extract_letters "$font" "$options" "$codes"
  floor_cmd=("$floor" "$font" "$(option_value --size "$options")" "$(option_value --bpp "$options")" "$codes")
  plain_cmd=("$glyphsmith" -t "$font" -c $options -j 1 -o "$work/compress-time")
  one_cmd=("$glyphsmith" -t "$font" -c $options --compress -j 1 -o "$work/compress-time")
  all_cmd=("$glyphsmith" -t "$font" -c $options --compress -o "$work/compress-time")
  for cmd in floor plain one all; do
    eval "run_one \"\$work/warm\" \"\${${cmd}_cmd[@]}\""
    : >"$work/$cmd.compress.runs"
  done
  for ((i = 0; i < runs; ++i)); do
    for cmd in floor plain one all; do
      eval "run_one \"\$work/one\" \"\${${cmd}_cmd[@]}\""
      cat "$work/one" >>"$work/$cmd.compress.runs"
    done
  done
  floor_s=$(awk '{ print $1 }' "$work/floor.compress.runs" | median)
  plain_s=$(awk '{ print $1 }' "$work/plain.compress.runs" | median)
  one_s=$(awk '{ print $1 }' "$work/one.compress.runs" | median)
  all_s=$(awk '{ print $1 }' "$work/all.compress.runs" | median)
  echo
  echo "conversion time with --compress, -c $options, median of $runs runs:"
  awk -v floor="$floor_s" -v plain="$plain_s" -v one="$one_s" -v all="$all_s" -v target="$compress_time_target" 'BEGIN {
    printf "floor %.4f s; without --compress -j 1 %.4f s (%.2f x); with --compress -j 1 %.4f s (%.2f x, %s), default -j %.4f s (%.2f x, %s); target <= %s x\n",
      floor, plain, plain / floor, one, one / floor, one / floor <= target ? "ok" : "MISSED", all, all / floor,
      all / floor <= target ? "ok" : "MISSED", target }'

  cmake --build "$build" --target write_decoder_c -j"$(nproc)" >/dev/null
  "$build/tests/write_decoder_c" "$work/generated_decoder.c"
  ${CC:-cc} -O2 -std=c99 -Itests/writers/decoder bench/decoder_cost.c "$work/generated_decoder.c" -o "$work/decoder_cost"
  han24=$work/compress-zHanCom-24-4/font
  sed -n 's/.*\.bitmap_index = \([0-9]*\), \.adv_w = [0-9]*, \.box_h = \([0-9]*\), \.box_w = \([0-9]*\),.*/\3 \2 \1/p' \
    "$han24.c" >"$work/decoder.index"
  "$work/decoder_cost" 4 "$work/decoder.index" "$han24.bin" >"$work/decoder.figures"
  echo
  echo "generated decoder, -O2 on this machine, DroidSansFallbackFull.ttf --zHanCom --size 24 --bpp 4 (every glyph in turn):"
  awk '{ f[$1] = $2 } END {
    printf "%d glyphs, %.1f bytes raw and %.1f stored a glyph; unpacking %d ns a glyph packed (LVGL 8), %d ns into A8 (LVGL 9)\n",
      f["glyphs"], f["raw_bytes_per_glyph"], f["stored_bytes_per_glyph"], f["ns_per_glyph_packed"], f["ns_per_glyph_a8"]
    printf "reading a glyph over SPI at 40 MHz (bytes x 8 / 40 MHz): %d ns uncompressed, %d ns compressed\n",
      f["spi_ns_raw"], f["spi_ns_stored"] }' "$work/decoder.figures"
fi

# What kerning costs a conversion whose main font kerns (DejaVu Sans) and
# whose Han letters come from a fallback: GB 2312 + ASCII, --metrics font,
# -j 1, with --kerning font and none, alternately, against the floor of the
# same letters; target: at most 10 % slower than without kerning.
kerning_time_target=1.10
if [[ " $parts " == *" kerning "* ]]; then
  options="--ascii --zHanCom --size 16 --bpp 4 --metrics font -c -j 1"
  codes=$work/kerning.codes
  extract_letters "$dejavu" "--fallback $droid $options" "$codes"
  floor_cmd=("$floor" "$droid" 16 4 "$codes")
  none_cmd=("$glyphsmith" -t "$dejavu" --fallback "$droid" $options --kerning none -o "$work/kerning-time")
  font_cmd=("$glyphsmith" -t "$dejavu" --fallback "$droid" $options --kerning font -o "$work/kerning-time")
  for cmd in floor none font; do
    eval "run_one \"\$work/warm\" \"\${${cmd}_cmd[@]}\""
    : >"$work/$cmd.kerning.runs"
  done
  for ((i = 0; i < runs; ++i)); do
    for cmd in floor none font; do
      eval "run_one \"\$work/one\" \"\${${cmd}_cmd[@]}\""
      cat "$work/one" >>"$work/$cmd.kerning.runs"
    done
  done
  floor_s=$(awk '{ print $1 }' "$work/floor.kerning.runs" | median)
  none_s=$(awk '{ print $1 }' "$work/none.kerning.runs" | median)
  font_s=$(awk '{ print $1 }' "$work/font.kerning.runs" | median)
  echo
  echo "kerning, DejaVuSans.ttf --fallback DroidSansFallbackFull.ttf $options, median of $runs runs:"
  awk -v floor="$floor_s" -v none="$none_s" -v font="$font_s" -v target="$kerning_time_target" 'BEGIN {
    printf "floor %.4f s; --kerning none %.4f s (%.2f x floor); --kerning font %.4f s (%.2f x floor); kerning over none %.3f (%s, target <= %s)\n",
      floor, none, none / floor, font, font / floor, font / none, font / none <= target ? "ok" : "MISSED", target }'
fi

# What the pictures add to a conversion: GB 2312 at 16 px and 4 bpp (Droid
# Sans Fallback, -c), plain, with --preview, with --sheet and with both, in
# turns, at -j 1 and at the default -j; the medians of the wall and the CPU
# time (user and system, every thread) and each over the plain run's.
# Target: at most 5 % more wall time with both pictures. The load average
# before and after is printed, as the machine may be shared. With
# PICTURES_BASELINE another build's plain and both runs (baseplain,
# baseboth) take their turns too, each over its own plain run.
pictures_time_target=1.05
pictures_baseline=${PICTURES_BASELINE:-}
if [[ " $parts " == *" pictures "* ]]; then
  echo
  echo "pictures, DroidSansFallbackFull.ttf --zHanCom --size 16 --bpp 4 -c, median of $runs runs in turns, load average $(cut -d' ' -f1-3 /proc/loadavg):"
  picture_variants="plain preview sheet both"
  if [ -n "$pictures_baseline" ]; then picture_variants="$picture_variants baseplain baseboth"; fi
  for jobs in 1 0; do
    plain_cmd=("$glyphsmith" -t "$droid" --zHanCom --size 16 --bpp 4 -c -j "$jobs" -o "$work/pictures")
    preview_cmd=("${plain_cmd[@]}" --preview "$work/pictures-preview.png")
    sheet_cmd=("${plain_cmd[@]}" --sheet "$work/pictures-sheet.png")
    both_cmd=("${plain_cmd[@]}" --preview "$work/pictures-preview.png" --sheet "$work/pictures-sheet.png")
    baseplain_cmd=("$pictures_baseline" "${plain_cmd[@]:1}")
    baseboth_cmd=("$pictures_baseline" "${plain_cmd[@]:1}" --preview "$work/base-preview.png" --sheet "$work/base-sheet.png")
    for cmd in $picture_variants; do
      eval "run_one \"\$work/warm\" \"\${${cmd}_cmd[@]}\""
      : >"$work/$cmd.pictures.runs"
    done
    for ((i = 0; i < runs; ++i)); do
      for cmd in $picture_variants; do
        eval "run_one \"\$work/one\" \"\${${cmd}_cmd[@]}\""
        cat "$work/one" >>"$work/$cmd.pictures.runs"
      done
    done
    for cmd in $picture_variants; do
      plain=plain
      if [[ $cmd == base* ]]; then plain=baseplain; fi
      plain_wall=$(awk '{ print $1 }' "$work/$plain.pictures.runs" | median)
      plain_cpu=$(awk '{ print $4 }' "$work/$plain.pictures.runs" | median)
      wall=$(awk '{ print $1 }' "$work/$cmd.pictures.runs" | median)
      cpu=$(awk '{ print $4 }' "$work/$cmd.pictures.runs" | median)
      awk -v jobs="$jobs" -v cmd="$cmd" -v wall="$wall" -v cpu="$cpu" -v pw="$plain_wall" -v pc="$plain_cpu" \
          -v target="$pictures_time_target" 'BEGIN {
        verdict = cmd ~ /both$/ ? sprintf(" (%s, target <= %s)", wall / pw <= target ? "ok" : "MISSED", target) : ""
        printf "-j %s %-9s wall %.4f s %.3f x plain, CPU %.4f s %.3f x plain%s\n",
          jobs, cmd, wall, wall / pw, cpu, cpu / pc, verdict }'
    done
  done
  base_sizes=""
  if [ -n "$pictures_baseline" ]; then
    base_sizes=" (the other build's $(wc -c <"$work/base-sheet.png") and $(wc -c <"$work/base-preview.png"))"
  fi
  echo "sheet $(wc -c <"$work/pictures-sheet.png") bytes, preview $(wc -c <"$work/pictures-preview.png") bytes$base_sizes; load average $(cut -d' ' -f1-3 /proc/loadavg)"
fi

# What drawing one label once costs a device that reads the font from flash:
# calls to __user_font_getdata and bytes read, per drawn letter (a letter whose
# bitmap LVGL asked for and which has ink; the blanks' lookups count too).
han_label="设备已经连接成功请输入密码后按确认键保存当前配置系统将自动重启并检查网络状态如果失败可以返回主菜单选择语言时间和亮度再试一次就好了"
latin_label="Settings saved. Connect the sensor and press OK to restart the unit now."
# label | font | letters converted | text
device_labels=(
  "han|$droid|--zHanCom|$han_label"
  "latin|$dejavu|--ascii|$latin_label"
)
# form | glyphsmith options | targets: l0 = at most 3 calls and bitmap + 16 bytes a letter, l1 = 1 call, - = none
device_forms=(
  "l0|-b --level 0|l0"
  "l0-cache0|-b --level 0 --cache 0|-"
  "l1|-b --level 1|l1"
  "l0-compress|-b --level 0 --compress|l0"
  "l1-compress|-b --level 1 --compress|l1"
)
device_sweep=(32 64 128 256)

# device_measure LABEL FONT LETTERS TEXT_FILE FORM TARGET OPTIONS...: converts
# the font once, draws the label in every LVGL version and adds one line per
# version to $work/device.results: label version form target text drawn calls bytes bitmap.
device_measure() {
  local label=$1 font=$2 letters=$3 text_file=$4 form=$5 target=$6 dir version program
  shift 6
  dir=$work/device-$label-$form
  mkdir -p "$dir"
  "$glyphsmith" -t "$font" $letters --size 24 --bpp 4 "$@" -o "$dir/device_font" >/dev/null 2>>"$work/stderr.log" || {
    echo "bench: error: glyphsmith failed: $letters $*" >&2; tail -n 5 "$work/stderr.log" >&2; exit 1; }
  sh tests/lvgl/prepare_bin_stub.sh "$dir/device_font.c" "$dir/stub.c"
  for version in $lvgl_versions; do
    program=$dir/device_cost-$version
    GS_REAL_LVGL_DIR=$lvgl_dir CFLAGS=-DFONT_OBJECT=device_font sh tests/real_lvgl/build_with_lvgl.sh "$version" "$program" \
      bench/device_cost.c tests/real_lvgl/memory_display.c tests/real_lvgl/harness_input.c \
      tests/lvgl/bin_source.c "$dir/stub.c"
    "$program" -f "$text_file" -b "$dir/device_font.bin" >"$dir/figures-$version" || {
      echo "bench: error: device_cost failed for $label $form on LVGL $version" >&2; exit 1; }
    awk -v label="$label" -v version="$version" -v form="$form" -v target="$target" '
      { f[$1] = $2 }
      END { print label, version, form, target, f["text_letters"], f["drawn_letters"], f["reads"], f["read_bytes"], f["bitmap_bytes"] }
    ' "$dir/figures-$version" >>"$work/device.results"
  done
}

# Prints the table of the result lines on standard input; the last field of a
# row says whether it met its target.
device_table() {
  printf "%-6s %-7s %-11s %5s %5s %6s %7s %7s %8s %9s %9s  %s\n" \
    label lvgl form text drawn calls calls/l bytes bytes/l bitmap/l over/l target
  awk '{
    calls = $7 / $6; bytes = $8 / $6; bitmap = $9 / $6; over = bytes - bitmap
    if ($4 == "l0") verdict = sprintf("%s (<=3 calls, <=bitmap+16 B)", calls <= 3 && over <= 16 ? "ok" : "MISSED")
    else if ($4 == "l1") verdict = sprintf("%s (1 call)", $7 == $6 ? "ok" : "MISSED")
    else verdict = "-"
    printf "%-6s %-7s %-11s %5d %5d %6d %7.2f %7d %8.1f %9.1f %9.1f  %s\n",
           $1, $2, $3, $5, $6, $7, calls, $8, bytes, bitmap, over, verdict
  }'
}

if [[ " $parts " == *" device "* ]]; then
  echo
  if [ -z "$lvgl_versions" ]; then
    echo "device cost: skipped, no real LVGL in $build (set LVGL_SOURCES to the folder of the LVGL releases)"
  else
    lvgl_dir=$(cd "$build" && pwd)/real-lvgl
    lvgl_targets=()
    for version in $lvgl_versions; do lvgl_targets+=("real_lvgl_${version//./_}"); done
    cmake --build "$build" --target "${lvgl_targets[@]}" -j"$(nproc)" >/dev/null
    : >"$work/device.results"
    for entry in "${device_labels[@]}"; do
      IFS='|' read -r label font letters text <<<"$entry"
      printf '%s\n' "$text" >"$work/$label.txt"
      for form_entry in "${device_forms[@]}"; do
        IFS='|' read -r form options target <<<"$form_entry"
        device_measure "$label" "$font" "$letters" "$work/$label.txt" "$form" "$target" $options
      done
    done
    echo "device cost of drawing each label once on one line, from its creation to the end of lv_refr_now, 24 px 4 bpp,"
    echo "han with DroidSansFallbackFull.ttf --zHanCom, latin with DejaVuSans.ttf --ascii; text: letters of the label,"
    echo "blanks included; calls and bytes of __user_font_getdata, /l per drawn letter, over/l = bytes/l - bitmap/l;"
    echo "l0: -b --level 0 (default cache), l0-cacheN: -b --level 0 --cache N, l1: -b --level 1, -compress: with --compress"
    device_table <"$work/device.results"

    if awk '$4 == "l0" && ($7 > 3 * $6 || ($8 - $9) > 16 * $6) { missed = 1 } END { exit !missed }' "$work/device.results"; then
      : >"$work/sweep.results"
      for entry in "${device_labels[@]}"; do
        IFS='|' read -r label font letters text <<<"$entry"
        for entries in "${device_sweep[@]}"; do
          device_measure "$label" "$font" "$letters" "$work/$label.txt" "l0-cache$entries" l0 -b --level 0 --cache "$entries"
        done
      done
      grep ' l0-cache[1-9]' "$work/device.results" >"$work/sweep.results"
      echo
      echo "the default level-0 cache misses a target: level 0 with other cache sizes (12 bytes of RAM an entry)"
      device_table <"$work/sweep.results"
      meeting=$(awk '{ size = substr($3, 9); seen[size] = 1 }
                     $7 > 3 * $6 || ($8 - $9) > 16 * $6 { missed[size] = 1 }
                     END { for (size in seen) if (!(size in missed)) print size }' "$work/sweep.results" | sort -n | tr '\n' ' ')
      echo "cache sizes meeting both level-0 targets for both labels on every LVGL: ${meeting:-none of ${device_sweep[*]}}"
    fi
  fi
fi

if [[ " $parts " == *" binfont "* ]]; then
  echo
  if [ -z "$lvgl_versions" ]; then
    echo "binfont load: skipped, no real LVGL in $build (set LVGL_SOURCES to the folder of the LVGL releases)"
  else
    cmake --build "$build" --target $(for v in $lvgl_versions; do printf 'real_lvgl_%s ' "${v//./_}"; done) -j"$(nproc)" >/dev/null
    binfont_dir=$work/binfont
    mkdir -p "$binfont_dir"
    "$glyphsmith" -t "$droid" --zHanCom --size 16 --bpp 4 --binfont -o "$binfont_dir/plain" >/dev/null 2>&1
    "$glyphsmith" -t "$droid" --zHanCom --size 16 --bpp 4 --binfont --compress -o "$binfont_dir/packed" >/dev/null 2>&1
    plain_bytes=$(stat -c %s "$binfont_dir/plain.fnt")
    packed_bytes=$(stat -c %s "$binfont_dir/packed.fnt")
    echo "--binfont, GB 2312 16 px 4 bpp (DroidSansFallbackFull.ttf --zHanCom) loaded by LVGL's own loader:"
    printf "%-8s %-10s %12s %14s %12s\n" lvgl file bytes lv_fs_read heap_bytes
    for version in $lvgl_versions; do
      program=$binfont_dir/binfont_load-$version
      GS_REAL_LVGL_DIR=$build/real-lvgl sh tests/real_lvgl/build_with_lvgl.sh "$version" "$program" \
        bench/binfont_load.c tests/real_lvgl/loaded_binfont.c >/dev/null
      for kind in plain packed; do
        line=$(GS_BINFONT="$binfont_dir/$kind.fnt" "$program" 2>&1 >/dev/null) || {
          echo "bench: error: LVGL $version does not load the $kind font: $line" >&2; exit 1; }
        read -r reads heap <<<"$(sed -n 's/^binfont: \([0-9]*\) lv_fs_read calls, \([0-9]*\) heap bytes$/\1 \2/p' <<<"$line")"
        printf "%-8s %-10s %12s %14s %12s\n" "$version" "$kind" "$(stat -c %s "$binfont_dir/$kind.fnt")" "$reads" "$heap"
      done
    done
    awk -v p="$plain_bytes" -v c="$packed_bytes" 'BEGIN { printf "lv_fs_read target: at most 50000 a load; --compress: %.4f of the plain file, target 0.86\n", c / p }'
  fi
fi

if [[ " $parts " == *" aligned "* ]]; then
  echo
  # GB 2312 at 8 bpp (past LVGL's 20-bit bitmap index even unpadded): its figures are the computed
  # layout of --stride and --align applied to the glyph boxes of its -b --level 1 font (box_w, box_h
  # of glyph_dsc, in letter order); for ASCII the same computation stands beside glyphsmith's own note.
  padded_layout() {  # STRIDE ALIGN < level-1 .c: "plain padded"
    awk -v s="$1" -v a="$2" 'match($0, /\.box_h = [0-9]+, \.box_w = [0-9]+/) {
        split(substr($0, RSTART, RLENGTH), f, /[^0-9]+/); h = f[2]; w = f[3]
        plain += w * h; at += (a - at % a) % a; at += int((w + s - 1) / s) * s * h }
      END { print plain, at }'
  }
  echo "flash cost of --stride S --align A at 8 bpp: glyph bitmap bytes plain, with the padding, and the padding's share"
  printf "%-8s %4s %-24s %10s %10s %10s %7s  %s\n" set size layout plain padded padding share "glyphsmith -c note"
  for entry in "ascii|$dejavu|--ascii" "gb2312|$droid|--zHanCom"; do
    IFS='|' read -r set font letters <<<"$entry"
    for size in 16 24; do
      "$glyphsmith" -t "$font" $letters --size "$size" --bpp 8 -b --level 1 -o "$work/aligned_boxes" >/dev/null 2>&1 ||
        { echo "bench: error: glyphsmith -b failed for $set $size px" >&2; exit 1; }
      for layout in "4 4" "16 16" "64 64" "1 16" "16 1"; do
        read -r stride align <<<"$layout"
        read -r plain padded < <(padded_layout "$stride" "$align" <"$work/aligned_boxes.c")
        note="-"
        if "$glyphsmith" -t "$font" $letters --size "$size" --bpp 8 --stride "$stride" --align "$align" \
             -o "$work/aligned_cost" >/dev/null 2>"$work/aligned.err"; then
          note=$(sed -n 's/^glyphsmith: note: --stride [0-9]* --align [0-9]*: glyph bitmaps \([0-9]*\) bytes, \([0-9]*\) with the padding.*/\1 \2/p' "$work/aligned.err")
        elif grep -q "outgrow the C-array format" "$work/aligned.err"; then
          note="too large for -c"
        else
          echo "bench: error: glyphsmith failed for $set $size px --stride $stride --align $align" >&2; exit 1
        fi
        awk -v set="$set" -v size="$size" -v layout="--stride $stride --align $align" -v plain="$plain" -v padded="$padded" \
            -v note="$note" 'BEGIN { printf "%-8s %4s %-24s %10d %10d %10d %6.1f%%  %s\n", set, size, layout, plain, padded,
                                   padded - plain, (padded - plain) * 100 / plain, note }'
      done
    done
  done

  echo
  aligned_versions=""
  for version in $lvgl_versions; do
    case $version in 8.*|9.0.*|9.1.*|9.2.*) ;; *) aligned_versions="$aligned_versions $version" ;; esac
  done
  if [ -z "$aligned_versions" ]; then
    echo "aligned: no LVGL 9.3 or later in this build (LVGL_SOURCES), redraw time not measured"
  else
    lvgl_dir=$(cd "$build" && pwd)/real-lvgl
    dir=$work/aligned
    mkdir -p "$dir"
    printf '%s' "汉字字体测试你好中文显示屏幕菜单设置温度湿度时间日期网络连接电池电量 Hello LVGL 0123456789 ABCDEFGH abcdefgh" >"$dir/line.txt"
    for size in 16 24; do
      for layout in "16 16" "4 4" "64 64"; do
        read -r stride align <<<"$layout"
        "$glyphsmith" -t "$dejavu" --fallback "$droid" -i "$dir/line.txt" --size "$size" --bpp 8 -o "$dir/font_plain" \
          >/dev/null 2>&1
        "$glyphsmith" -t "$dejavu" --fallback "$droid" -i "$dir/line.txt" --size "$size" --bpp 8 --stride "$stride" \
          --align "$align" -o "$dir/font_aligned" >/dev/null 2>&1
        for version in $aligned_versions; do
          GS_REAL_LVGL_DIR=$lvgl_dir CFLAGS="-O2 -DFONT_PLAIN=font_plain -DFONT_ALIGNED=font_aligned" \
            sh tests/real_lvgl/build_with_lvgl.sh "$version" "$dir/aligned_draw_cost" bench/aligned_draw_cost.c \
            tests/real_lvgl/memory_display.c "$dir/font_plain.c" "$dir/font_aligned.c"
          "$dir/aligned_draw_cost" "$dir/line.txt" 31 >"$dir/figures" || {
            echo "bench: error: aligned_draw_cost failed on LVGL $version" >&2; exit 1; }
          awk -v size="$size" -v layout="--stride $stride --align $align" '{ f[$1] = $2 }
            END { printf "LVGL %s software renderer, 800x480 screen of %d labels x %d letters, %d px 8 bpp, %s: plain %.3f ms, aligned %.3f ms a redraw (median of %d), ratio %.3f, same picture: %s\n",
                         f["lvgl"], f["labels"], f["letters_per_label"], size, layout, f["plain_ms"], f["aligned_ms"], f["rounds"], f["ratio"], f["same_picture"] == 1 ? "yes" : "NO" }' "$dir/figures"
        done
      done
    done
  fi
fi

strings_bytes=$((50 << 20))
strings_target=2.0

if [[ " $parts " == *" strings "* ]]; then
  echo
  echo "--strings FILE against -i FILE on the same 50 MB (glyphsmith -t DejaVuSans.ttf --fallback DroidSansFallbackFull.ttf --size 12; medians of $runs)"
  printf "%-11s %10s %10s %7s %10s %10s  %s\n" source i_s strings_s ratio i_MiB strings_MiB target
  dir=$work/strings
  mkdir -p "$dir"
  for kind in lines.c lines.json lines.xml lines.po one.c amp.xml raw.c; do
    python3 bench/strings_sources.py "$kind" "$strings_bytes" "$dir/$kind"
    : >"$dir/i.times"; : >"$dir/strings.times"
    for run in $(seq 0 "$runs"); do  # run 0 warms up
      run_one "$dir/i.result" "$glyphsmith" -t "$dejavu" --fallback "$droid" -i "$dir/$kind" --size 12 -o "$dir/font"
      run_one "$dir/strings.result" "$glyphsmith" -t "$dejavu" --fallback "$droid" --strings "$dir/$kind" --size 12 -o "$dir/font"
      if [ "$run" -gt 0 ]; then cat "$dir/i.result" >>"$dir/i.times"; cat "$dir/strings.result" >>"$dir/strings.times"; fi
    done
    rm -f "$dir/$kind"
    i_s=$(cut -d' ' -f1 "$dir/i.times" | median); s_s=$(cut -d' ' -f1 "$dir/strings.times" | median)
    i_k=$(cut -d' ' -f2 "$dir/i.times" | largest); s_k=$(cut -d' ' -f2 "$dir/strings.times" | largest)
    awk -v kind="$kind" -v i="$i_s" -v s="$s_s" -v ik="$i_k" -v sk="$s_k" -v target="$strings_target" 'BEGIN {
      printf "%-11s %10.3f %10.3f %7.2f %10.1f %10.1f  %s (<=%.1fx)\n", kind, i, s, s / i, ik / 1024, sk / 1024,
             s / i <= target ? "ok" : "MISSED", target }'
  done
fi

if [[ " $parts " == *" replace "* ]]; then
  echo
  echo "what syncing the outputs costs: each run with fsync and with bench/no_sync.c preloaded (medians of $runs)"
  printf "%-28s %10s %10s %9s %7s\n" case synced_s unsynced_s extra_ms ratio
  dir=$(cd "$build" && pwd)/bench-replace
  rm -rf "$dir" && mkdir -p "$dir"
  no_sync=$(cd "$build" && pwd)/bench/libno_sync.so
  replace_cases=(
    "-b ascii 16 (2 small files)|$dejavu|-b --ascii --size 16"
    "-c zHanCom 16 (7.7 MB .c)|$droid|-c --zHanCom --size 16 --bpp 4"
    "-b zHanAll 24 (a 11 MB .bin)|$droid|-b --level 1 --zHanAll --size 24 --bpp 4"
  )
  for entry in "${replace_cases[@]}"; do
    IFS='|' read -r name font options <<<"$entry"
    : >"$dir/synced.times"; : >"$dir/unsynced.times"
    for run in $(seq 0 "$runs"); do
      run_one "$dir/synced.result" "$glyphsmith" -t "$font" $options -o "$dir/font"
      run_one "$dir/unsynced.result" env LD_PRELOAD="$no_sync" "$glyphsmith" -t "$font" $options -o "$dir/font"
      if [ "$run" -gt 0 ]; then cat "$dir/synced.result" >>"$dir/synced.times"; cat "$dir/unsynced.result" >>"$dir/unsynced.times"; fi
    done
    synced=$(cut -d' ' -f1 "$dir/synced.times" | median); unsynced=$(cut -d' ' -f1 "$dir/unsynced.times" | median)
    awk -v name="$name" -v a="$synced" -v b="$unsynced" 'BEGIN {
      printf "%-28s %10.4f %10.4f %9.1f %7.2f\n", name, a, b, (a - b) * 1000, a / b }'
  done
  rm -rf "$dir"
fi

if [[ " $parts " == *" rle "* ]]; then
  echo
  if [ -z "$lvgl_versions" ]; then
    echo "rle: skipped, no real LVGL in $build (set LVGL_SOURCES to the folder of the LVGL releases)"
  else
    cmake --build "$build" -j"$(nproc)" >/dev/null
    sh bench/rle_cost.sh "$build"
  fi
fi
