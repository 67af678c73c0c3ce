#!/usr/bin/env bash
# Builds glyphsmith and the renderer tests with ThreadSanitizer and checks the
# worker threads of -j: the parallel glyph source's tests, then a few
# conversions (with a fallback font, both -b levels, -c, --compress and one
# that fails in the middle of the walk) at -j 1, 2, 3 and the default, whose
# outputs, console lines and exit status must match -j 1 byte for byte.
# Any ThreadSanitizer report fails the script.
#
#   bash scripts/tsan-check.sh        # TSAN_BUILD=dir (default build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHSMITH_TSAN=ON >/dev/null
cmake --build "$build" --target glyphsmith test_render -j"$(nproc)" >/dev/null
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"

"$build/tests/test_render" --gtest_filter='*Parallel*:*WorkersFor*' --gtest_brief=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=(
  "-t $dejavu --fallback $droid --ascii --zHanCom -r 0xE000-0xE00F --size 16 --metrics font -b --level 0"
  "-t $droid --zHanCom --size 16 --bpp 2 -b --level 1"
  "-t $droid --zHanCom --size 16 --bpp 4 -c"
  "-t $droid --zHanCom --size 16 --bpp 4 -c --compress"
  "-t $droid --zHanCom --size 24 --bpp 4 -b --level 0 --compress"
  "-t $droid --zHanCom --size 16 --bpp 8 --binfont"
)

# run DIR JOBS OPTIONS: one conversion into DIR/font.*, its console lines and status beside it.
run() {
  local dir=$1 jobs=$2 status=0
  shift 2
  rm -rf "$dir" && mkdir -p "$dir/out"
  (cd "$dir" && "$OLDPWD/$build/glyphsmith" $* -j "$jobs" -o out/font >stdout 2>stderr) || status=$?
  echo "$status" >"$dir/status"
  if grep -q ThreadSanitizer "$dir/stderr" || [ "$status" = 66 ]; then
    echo "tsan-check: ThreadSanitizer report at -j $jobs: $*" >&2
    cat "$dir/stderr" >&2
    exit 1
  fi
}

checked=0
for options in "${cases[@]}"; do
  run "$work/j1" 1 "$options"
  for jobs in 2 3 0; do
    run "$work/j$jobs" "$jobs" "$options"
    if ! diff -r "$work/j1" "$work/j$jobs" >/dev/null; then
      echo "tsan-check: -j $jobs differs from -j 1: $options" >&2
      diff -r "$work/j1" "$work/j$jobs" | head -n 20 >&2 || true
      exit 1
    fi
    checked=$((checked + 1))
  done
  echo "tsan-check: same at -j 1, 2, 3, default (status $(cat "$work/j1/status")): $options"
done
echo "tsan-check: $checked parallel runs identical to -j 1, no ThreadSanitizer report"
