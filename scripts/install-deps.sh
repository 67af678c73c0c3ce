#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build, the tests and the
# examples need and the machine does not have yet.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libfreetype-dev libharfbuzz-dev
  libgtest-dev libgmock-dev googletest
  python3 python3-fonttools
  fonts-dejavu-core fonts-droid-fallback fonts-wqy-microhei fonts-noto-color-emoji fonts-noto-mono xfonts-wqy
  clang libclang-rt-14-dev
  e2fsprogs diffutils strace gdb
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 dpkg-dev python3-brotli bsdutils
)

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
