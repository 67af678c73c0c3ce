#!/usr/bin/env bash
# Builds the Debian package of a build tree with `cpack -G DEB`, checks its
# files and fields, installs it with dpkg into a scratch root and runs the
# installed glyphsmith from there.
#
# usage: deb_test.sh BUILD_DIR FONT
set -euo pipefail
build_dir=$1 font=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gs-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! (cd "$build_dir" && cpack -G DEB -B "$scratch/out") > "$scratch/cpack.log" 2>&1; then
  echo "FAIL: cpack -G DEB:"
  tail -n 30 "$scratch/cpack.log"
  exit 1
fi
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: cpack wrote ${#debs[@]} packages: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
version=$("$build_dir/glyphsmith" --version | sed 's/^glyphsmith //')

dpkg-deb -c "$deb" | awk '{ print $NF }' > "$scratch/files"
for file in ./usr/bin/glyphsmith ./usr/lib/cmake/glyphsmith/glyphsmithConfig.cmake \
            ./usr/lib/cmake/glyphsmith/glyphsmithConfigVersion.cmake \
            ./usr/lib/cmake/glyphsmith/glyphsmithTargets.cmake ./usr/lib/cmake/glyphsmith/GlyphsmithAddFont.cmake \
            ./usr/lib/cmake/glyphsmith/GlyphsmithAddFontOptions.cmake \
            ./usr/share/doc/glyphsmith/copyright; do
  grep -qxF "$file" "$scratch/files" || fail "the package has no $file"
done
[ "$(dpkg-deb -f "$deb" Package)" = glyphsmith ] || fail "the package is not named glyphsmith"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libfreetype6* ]] || fail "the package does not depend on libfreetype6: $depends"

# A scratch root of its own: dpkg records the package there, not in the system's database.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The root has no libfreetype6 in its own records; the system's library serves the binary.
if ! dpkg --instdir="$root" --admindir="$root/var/lib/dpkg" --force-depends --force-not-root \
       --force-script-chrootless -i "$deb" > "$scratch/dpkg.log" 2>&1; then
  echo "FAIL: dpkg -i into the scratch root:"
  tail -n 20 "$scratch/dpkg.log"
  exit 1
fi
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}\n' glyphsmith | grep -q 'install ok installed' ||
  fail "dpkg does not list glyphsmith as installed in the scratch root"
installed=$root/usr/bin/glyphsmith
# Stripped: no symbol table and no debug sections left (section names from the ELF header).
sections=$(readelf -S -W "$installed" 2>/dev/null) || fail "readelf cannot read the installed glyphsmith"
if grep -qE '\.symtab|\.debug_' <<<"$sections"; then
  fail "the installed glyphsmith is not stripped: $(grep -oE '\.(symtab|debug_[a-z]+)' <<<"$sections" | sort -u | tr '\n' ' ')"
fi
grep -q '^Copyright .* the glyphsmith developers' "$root/usr/share/doc/glyphsmith/copyright" ||
  fail "the installed copyright file does not name the copyright holder"
[ "$("$installed" --version)" = "glyphsmith $version" ] || fail "the installed glyphsmith --version is not glyphsmith $version"
if ! (cd "$scratch" && "$installed" -t "$font" --ascii --size 16 -o from_deb > convert.log 2>&1); then
  fail "the installed glyphsmith does not convert a font: $(tail -n 3 "$scratch/convert.log")"
fi
grep -q 'lv_font_t from_deb' "$scratch/from_deb.c" 2>/dev/null || fail "the installed glyphsmith wrote no font object"

if [ "$failures" -gt 0 ]; then
  echo "deb package: $failures checks failed"
  exit 1
fi
echo "deb package: passed ($(basename "$deb"), Depends: $depends)"
