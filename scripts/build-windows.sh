#!/usr/bin/env bash
# Cross-builds build-windows/glyphsmith.exe for 64-bit Windows on Debian 12
# with mingw-w64, statically linked: one file, no DLL beside it. FreeType is
# built for Windows once per build tree from Debian's own source package of
# the version the Linux build uses, so both rasterise alike.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-windows
jobs=$(nproc)
bash scripts/install-deps.sh

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

# The FreeType source of the installed Linux library, from a deb-src entry of our own.
freetype_version=$(dpkg-query -W -f='${source:Version}' libfreetype6)
freetype_upstream=${freetype_version%%-*}
freetype_src=$out/freetype-src/freetype-${freetype_upstream}
if [ ! -f "$freetype_src/CMakeLists.txt" ]; then
  sources=/etc/apt/sources.list.d/glyphsmith-deb-src.sources
  if [ ! -f "$sources" ]; then
    uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
    keyring=$(awk '/^Signed-By:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' "$uri" "$keyring" |
      "${as_root[@]}" tee "$sources" >/dev/null
    "${as_root[@]}" apt-get update -qq
  fi
  rm -rf "$out/freetype-src"
  mkdir -p "$out/freetype-src"
  (cd "$out/freetype-src" && apt-get source -qq "freetype=$freetype_version" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  [ -f "$freetype_src/CMakeLists.txt" ] || { echo "error: apt-get source freetype=$freetype_version gave no source tree" >&2; exit 1; }
fi

# FreeType for Windows: its built-in zlib copy (compressed fonts, WOFF); no
# libpng, brotli, bzip2 or HarfBuzz, which would need more Windows libraries.
freetype=$out/freetype
stamp=$freetype/built-from
if [ "$(cat "$stamp" 2>/dev/null)" != "$freetype_version" ]; then
  rm -rf "$out/freetype-build" "$freetype"
  cmake -S "$freetype_src" -B "$out/freetype-build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$freetype" \
    -DFT_DISABLE_ZLIB=OFF -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    >/dev/null
  cmake --build "$out/freetype-build" -j"$jobs" >/dev/null 2>&1 || cmake --build "$out/freetype-build"
  cmake --install "$out/freetype-build" >/dev/null
  echo "$freetype_version" >"$stamp"
fi

cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DGLYPHSMITH_TESTS=OFF -DFREETYPE_LIBRARY="$freetype/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIR_ft2build="$freetype/include/freetype2" \
  -DFREETYPE_INCLUDE_DIR_freetype2="$freetype/include/freetype2" >/dev/null
cmake --build "$out" -j"$jobs" --target glyphsmith
echo "built $out/glyphsmith.exe (FreeType $freetype_version for Windows)"
