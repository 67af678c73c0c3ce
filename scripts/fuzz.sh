#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, a CMake project of its own, with clang),
# generates their seeds and runs each target for a bounded time on a fresh
# corpus under build-fuzz/. Fails on any crash, hang, leak, out-of-memory or
# sanitizer report, including one from a saved reproducer in fuzz/regressions/.
#
#   FUZZ_SECONDS  seconds per target (default 20, for CI; e.g. 600 by hand)
#   FUZZ_JOBS     targets fuzzed at the same time (default 2)
#   FUZZ_TARGETS  which targets (default: all six)
#   FUZZ_BUILD    build directory (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-2}
targets=${FUZZ_TARGETS:-"fuzz_letters fuzz_strings fuzz_params fuzz_font fuzz_writer fuzz_decoder fuzz_level0"}
build=${FUZZ_BUILD:-build-fuzz}
case "$build" in /*) ;; *) build="$root/$build" ;; esac

declare -A max_len=([fuzz_letters]=4096 [fuzz_strings]=4096 [fuzz_params]=1024 [fuzz_font]=65536 [fuzz_writer]=256 [fuzz_decoder]=2048 [fuzz_level0]=16384)
declare -A dict=([fuzz_font]="$root/fuzz/font.dict")
# fuzz_strings repeats an input to 1 MiB (see its source), read in milliseconds
# when every path is linear: a quadratic one takes seconds and is reported.
declare -A timeout=([fuzz_strings]=2)

echo "fuzz: building in $build"
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" -DCMAKE_C_COMPILER="${FUZZ_CC:-clang}" \
  -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
common=(-timeout=10 -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1)

regression_failures=0

# Saved reproducers must keep passing, each on its own.
for target in $targets; do
  for file in "$root/fuzz/regressions/$target"/*; do
    [ -f "$file" ] || continue
    log="$build/$target.regression.$(basename "$file").log"
    if ! "$build/$target" "${common[@]}" "$file" >"$log" 2>&1; then
      reason=$(grep -m1 -E '^SUMMARY|fuzz check failed' "$log" || echo "exit status non-zero")
      echo "fuzz: reproducer fuzz/regressions/$target/$(basename "$file") still fails: $reason"
      regression_failures=$((regression_failures + 1))
    fi
  done
done

run_target() {
  local target=$1
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target"
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  local extra=(-max_len="${max_len[$target]}" -artifact_prefix="$artifacts/")
  [ -n "${timeout[$target]:-}" ] && extra+=(-timeout="${timeout[$target]}")
  [ -n "${dict[$target]:-}" ] && extra+=(-dict="${dict[$target]}")
  local rc=0
  (cd "$build" && "./$target" "${common[@]}" "${extra[@]}" -max_total_time="$seconds" \
      "$corpus" "$build/seeds/$target") >"$build/$target.log" 2>&1 || rc=$?
  echo "$rc" >"$build/$target.rc"
}

echo "fuzz: $seconds s per target, $jobs at a time"
running=0
for target in $targets; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

# Summary: libFuzzer's final statistics and the coverage it started and ended with.
stat() { sed -n "s/^stat::$2: *//p" "$1" | tail -1; }
total_runs=0 total_findings=$regression_failures count=0
printf '%-14s %12s %10s %16s %10s %9s\n' target runs execs/s "cov start->end" new_units findings
for target in $targets; do
  log="$build/$target.log"
  rc=$(cat "$build/$target.rc" 2>/dev/null || echo 1)
  runs=$(stat "$log" number_of_executed_units); runs=${runs:-0}
  speed=$(stat "$log" average_exec_per_sec); speed=${speed:-0}
  units=$(stat "$log" new_units_added); units=${units:-0}
  cov_start=$(sed -n 's/^#[0-9]*[[:space:]]*INITED cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
  cov_end=$(sed -n 's/^#[0-9]*[[:space:]]*DONE *cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
  findings=$(find "$build/artifacts/$target" -type f | wc -l)
  if [ "$rc" != 0 ] && [ "$findings" = 0 ]; then findings=1; fi
  printf '%-14s %12s %10s %16s %10s %9s\n' "$target" "$runs" "$speed" \
    "${cov_start:-?}->${cov_end:-?}" "$units" "$findings"
  if [ "$findings" != 0 ]; then
    echo "  $target: exit $rc, log $log, reproducers in $build/artifacts/$target/" >&2
    grep -m3 -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed)' "$log" | sed 's/^/    /' >&2 || true
  fi
  total_runs=$((total_runs + runs))
  total_findings=$((total_findings + findings))
  count=$((count + 1))
done
echo "fuzz: $count targets, $total_runs executions, $total_findings findings"
[ "$total_findings" = 0 ]
