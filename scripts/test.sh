#!/usr/bin/env bash
# Builds glyphsmith and runs every test: once in a release build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the -j check under
# ThreadSanitizer. Each ctest run goes by label, the unit tests first (see
# tests/CMakeLists.txt for the labels); the Windows build under Wine is no ctest
# test and runs here, after the release build.
#
# It installs what is missing from Debian's archive first and changes nothing
# else on the machine; its build folders stay in the project folder, and the
# last lines say how large they are and how to remove them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}
folders=(build-test build-sanitize build-tsan build-fuzz build-windows)

echo "test.sh: on $jobs cores: the packages the tests need (installed when missing); a release build and its"
echo "  tests by label (unit, lvgl, packaging, device); the Windows build checked under Wine; a build under"
echo "  AddressSanitizer and UBSan with the same tests; the -j check under ThreadSanitizer; ${fuzz_seconds} s of"
echo "  each fuzz target. About 11 minutes on 15 cores, longer on fewer (the first run also builds FreeType"
echo "  and HarfBuzz for Windows), and about 4.5 GB of build folders."

# What the folders take, and how to take them away; also when a step failed.
report_folders() {
  local present=()
  for folder in "${folders[@]}"; do
    if [ -d "$folder" ]; then present+=("$folder"); fi
  done
  [ ${#present[@]} -gt 0 ] || return 0
  local each
  each=$(du -sh "${present[@]}" | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1 }')
  echo "test.sh: the build folders take $(du -sch "${present[@]}" | tail -1 | cut -f1) ($each);"
  echo "  remove them with: rm -rf ${present[*]}"
}
trap report_folders EXIT

bash scripts/install-deps.sh

# The real LVGL releases the tests build generated fonts against.
if [ -z "${LVGL_SOURCES:-}" ] && [ -d ../shared/lvgl ]; then
  LVGL_SOURCES=$(cd ../shared/lvgl && pwd)
fi
lvgl_option=()
if [ -n "${LVGL_SOURCES:-}" ]; then
  lvgl_option=(-DLVGL_SOURCES="$LVGL_SOURCES")
fi

# A build folder of its own with the tests forced on: the README's install
# step configures build/ with them off.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DGLYPHSMITH_TESTS=ON "${lvgl_option[@]}" >/dev/null
cmake --build build-test -j"$jobs"
# The unit tests first, so a plain fault shows in seconds; then everything else
# (-LE: the lvgl and packaging labels and any test without a label; quick repeats unit tests).
ctest --test-dir build-test --output-on-failure -j"$jobs" -L unit
ctest --test-dir build-test --output-on-failure -j"$jobs" -LE 'unit|quick'

# The Windows build under Wine, compared with this release build.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && { command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ]; }; then
  bash scripts/test-windows.sh build-test/glyphsmith
else
  echo "windows: skipped (no mingw-w64 cross compiler or no wine64)"
fi

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGLYPHSMITH_SANITIZE=ON -DGLYPHSMITH_TESTS=ON "${lvgl_option[@]}" >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L unit
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE 'unit|quick'
unset ASAN_OPTIONS UBSAN_OPTIONS

# The worker threads of -j under ThreadSanitizer: outputs identical to one thread.
bash scripts/tsan-check.sh

# A short fuzzing run of every target (FUZZ_SECONDS=600 for a longer one by hand).
FUZZ_SECONDS=$fuzz_seconds bash scripts/fuzz.sh
