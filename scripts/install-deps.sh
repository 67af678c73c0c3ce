#!/usr/bin/env bash
# Installs, from Debian's archive, what the machine does not have yet of
#
#   install-deps.sh build   building glyphsmith and running the README's recipes
#                           (DejaVu Sans and Droid Sans Fallback)
#   install-deps.sh         that and everything the tests, the Windows build,
#                           the fuzzing and the examples need
#
# Each package is listed once, in the first set that needs it.
set -euo pipefail

build_packages=(
  g++ cmake make pkg-config
  libfreetype-dev libharfbuzz-dev libpng-dev
  fonts-dejavu-core fonts-droid-fallback
)
test_packages=(
  libgtest-dev libgmock-dev googletest
  python3 python3-fonttools
  fonts-wqy-microhei fonts-noto-color-emoji fonts-noto-mono fonts-noto-cjk xfonts-wqy
  clang libclang-rt-14-dev
  gcc-arm-none-eabi libnewlib-arm-none-eabi
  e2fsprogs diffutils strace gdb
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 dpkg-dev python3-brotli bsdutils
  gcc-arm-none-eabi libnewlib-arm-none-eabi qemu-system-arm
  locales  # the en_US and zh_CN locale sources scripts/test-windows.sh makes Wine's code pages 1252 and 936 from,
           # and the charmaps src/charset/gen_standard_sets.py reads (/usr/share/i18n/charmaps)
  unicode-data  # Unihan and UnicodeData.txt, the other inputs of src/charset/gen_standard_sets.py,
                # and emoji/emoji-data.txt, that of src/render/gen_emoji_presentation.py
  libpng-dev  # bench/colour_filter_picture
)

case "${1:-all}" in
  build) packages=("${build_packages[@]}") ;;
  all) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [build]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
