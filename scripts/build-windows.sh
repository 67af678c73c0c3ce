#!/usr/bin/env bash
# Cross-builds build-windows/glyphsmith.exe for 64-bit Windows on Debian 12
# with mingw-w64, statically linked: one file, no DLL beside it. FreeType and
# the libraries Debian builds it with are built for Windows once per build
# tree from Debian's own source packages (FreeType of the version the Linux
# build uses), so both platforms read and rasterise fonts alike; HarfBuzz
# too (of the version the Linux build loads), so both kern alike.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-windows
jobs=${JOBS:-$(nproc)}
bash scripts/install-deps.sh
mkdir -p "$out"

toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Debian's source packages come through an apt configuration of this build's
# own (a deb-src entry for bookworm main beside the machine's debian.sources,
# its index lists and cache), made the first time a source is needed and
# removed when the script ends: nothing under /etc or /var is written.
apt_dir=
apt_options=()
remove_apt_dir() { if [ -n "$apt_dir" ]; then rm -rf "$apt_dir"; fi; }
trap remove_apt_dir EXIT
private_apt() {
  [ -z "$apt_dir" ] || return 0
  apt_dir=$(mktemp -d "$out/apt.XXXXXX")
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local uri keyring
  uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
  keyring=$(awk '/^Signed-By:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' "$uri" "$keyring" \
    >"$apt_dir/sources/deb-src.sources"
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
  # As root apt would fetch as its own user, who cannot enter this folder: it says so and fetches as root.
  apt-get "${apt_options[@]}" update -qq 2>&1 | { grep -v '^W: Download is performed unsandboxed' || true; } >&2
}

# fetch_source PACKAGE[=VERSION] FOLDER: Debian's source package, unpacked once under build-windows/sources/
# (call private_apt first, in the script's own shell: fetch_source runs in a command substitution).
fetch_source() {
  local folder=$out/sources/$2
  if [ ! -d "$folder" ]; then
    rm -rf "$out/sources/fetch"
    mkdir -p "$out/sources/fetch"
    (cd "$out/sources/fetch" && apt-get "${apt_options[@]}" source -qq "$1" 2>&1 |
      grep -v -e '^W: Download is performed unsandboxed' -e '^dpkg-source: info' >&2 || true)
    local unpacked
    unpacked=$(find "$out/sources/fetch" -mindepth 1 -maxdepth 1 -type d | head -1)
    [ -n "$unpacked" ] || { echo "error: apt-get source $1 gave no source tree" >&2; exit 1; }
    mv "$unpacked" "$folder"
    rm -rf "$out/sources/fetch"
  fi
  echo "$folder"
}

# cross_build SOURCE NAME TARGET CMAKE_OPTIONS...: a static library for Windows into build-windows/deps.
deps=$out/deps
cross_build() {
  local source=$1 name=$2 target=$3
  shift 3
  local log=$out/deps-build/$name.log
  mkdir -p "$out/deps-build"
  if ! { cmake -S "$source" -B "$out/deps-build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" "$@" && cmake --build "$out/deps-build/$name" -j"$jobs" --target "$target"; } \
    >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "error: building $name for Windows failed (log: $log)" >&2
    exit 1
  fi
}

# The libraries Debian's FreeType is built with (zlib, libpng, brotli; no
# bzip2 or HarfBuzz, as Debian's), each from Debian's source package (zlib
# and libpng also write glyphsmith's pictures), and
# FreeType itself of exactly the version the Linux build links. Built once
# per build tree; the stamp names the versions.
freetype_version=$(dpkg-query -W -f='${source:Version}' libfreetype6)
stamp=$deps/built-from
if [ "$(cat "$stamp" 2>/dev/null)" != "freetype $freetype_version" ]; then
  rm -rf "$deps" "$out/deps-build"
  mkdir -p "$deps/lib" "$deps/include"
  private_apt
  zlib=$(fetch_source zlib zlib)
  cross_build "$zlib" zlib zlibstatic
  cp "$out/deps-build/zlib/libzlibstatic.a" "$deps/lib/libz.a"
  cp "$zlib/zlib.h" "$out/deps-build/zlib/zconf.h" "$deps/include/"
  zlib_options=(-DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/include")
  cross_build "$(fetch_source libpng1.6 libpng)" png install -DPNG_SHARED=OFF -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON "${zlib_options[@]}"
  cross_build "$(fetch_source brotli brotli)" brotli install -DBUILD_SHARED_LIBS=OFF -DBROTLI_DISABLE_TESTS=ON
  cross_build "$(fetch_source "freetype=$freetype_version" freetype)" freetype install -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON \
    "${zlib_options[@]}" -DPNG_LIBRARY="$deps/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$deps/include" \
    -DBROTLIDEC_INCLUDE_DIRS="$deps/include" -DBROTLIDEC_LIBRARIES="$deps/lib/libbrotlidec-static.a"
  echo "freetype $freetype_version" >"$stamp"
fi
# HarfBuzz for the kerning, of the version the Linux build loads: its
# amalgamated source as one static library, with FreeType and nothing else
# (no GLib, ICU or graphite; Windows' own locks for its threads).
harfbuzz_version=$(dpkg-query -W -f='${source:Version}' libharfbuzz0b)
harfbuzz_stamp=$deps/harfbuzz-built-from
if [ "$(cat "$harfbuzz_stamp" 2>/dev/null)" != "harfbuzz $harfbuzz_version" ]; then
  private_apt
  harfbuzz=$(fetch_source "harfbuzz=$harfbuzz_version" harfbuzz)
  mkdir -p "$out/deps-build/harfbuzz" "$deps/include/harfbuzz"
  log=$out/deps-build/harfbuzz.log
  if ! { x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -DNDEBUG -fno-exceptions -fno-rtti -fno-threadsafe-statics \
    -DHAVE_FREETYPE -DHAVE_FT_GET_VAR_BLEND_COORDINATES -DHAVE_FT_SET_VAR_BLEND_COORDINATES -DHAVE_FT_DONE_MM_VAR \
    -DHAVE_FT_GET_TRANSFORM -I"$deps/include/freetype2" -c "$harfbuzz/src/harfbuzz.cc" \
    -o "$out/deps-build/harfbuzz/harfbuzz.o" &&
    rm -f "$deps/lib/libharfbuzz.a" &&
    x86_64-w64-mingw32-ar rcs "$deps/lib/libharfbuzz.a" "$out/deps-build/harfbuzz/harfbuzz.o"; } >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "error: building harfbuzz for Windows failed (log: $log)" >&2
    exit 1
  fi
  cp "$harfbuzz"/src/hb.h "$harfbuzz"/src/hb-*.h "$deps/include/harfbuzz/"
  echo "harfbuzz $harfbuzz_version" >"$harfbuzz_stamp"
fi

freetype_libraries="$deps/lib/libpng16.a $deps/lib/libbrotlidec-static.a $deps/lib/libbrotlicommon-static.a $deps/lib/libz.a"

# FreeType's own libraries go at the end of the link line.
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DGLYPHSMITH_TESTS=OFF \
  -DFREETYPE_LIBRARY="$deps/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIR_ft2build="$deps/include/freetype2" \
  -DFREETYPE_INCLUDE_DIR_freetype2="$deps/include/freetype2" -DCMAKE_CXX_STANDARD_LIBRARIES="$freetype_libraries" \
  -DHARFBUZZ_INCLUDE_DIR="$deps/include/harfbuzz" -DHARFBUZZ_LIBRARY="$deps/lib/libharfbuzz.a" \
  -DPNG_LIBRARY="$deps/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$deps/include" \
  -DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/include" \
  >/dev/null
cmake --build "$out" -j"$jobs" --target glyphsmith
echo "built $out/glyphsmith.exe (FreeType $freetype_version with zlib, libpng and brotli, HarfBuzz $harfbuzz_version, libpng for the pictures, for Windows)"
