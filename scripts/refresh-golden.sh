#!/usr/bin/env bash
# Regenerates the golden files with a build's glyphsmith: the outputs in
# tests/golden/ (the conversions listed in tests/golden/cases.txt) and the
# help texts in tests/app/golden/ (UTF-8 and GBK, the version written as
# @GLYPHSMITH_VERSION@), and the English one of --help; the files written from
# the option table (cmake/GlyphsmithAddFontOptions.cmake and the README's
# options at a glance); then shows what changed: git diff --stat and the diff
# of the .c files, the UTF-8 help and those two (new files are listed by git status).
# Review the diff before committing it.
#
#   bash scripts/refresh-golden.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/; its glyphsmith and fixtures/glyphsmith-test.ttf
# and glyphsmith-margins.ttf are used. GS_DEJAVU_SANS may name another DejaVu Sans.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
tool=$build/glyphsmith
test_font=$build/fixtures/glyphsmith-test.ttf
margins_font=$build/fixtures/glyphsmith-margins.ttf
dejavu=${GS_DEJAVU_SANS:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}   # fonts-dejavu-core
golden=$root/tests/golden
option_docs=$build/tests/print_option_docs
for file in "$tool" "$test_font" "$margins_font" "$dejavu" "$option_docs"; do
  [ -f "$file" ] || { echo "error: $file is missing: build the project (and its test font) first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
while read -r name options; do
  case "$name" in ''|'#'*) continue ;; esac
  words=()
  for word in $options; do
    word=${word//@TEST_FONT@/$test_font}
    word=${word//@MARGINS_FONT@/$margins_font}
    words+=("${word//@DEJAVU_SANS@/$dejavu}")
  done
  if ! (cd "$work/out" && "$tool" "${words[@]}" -o "$name" >"$work/console" 2>&1); then
    echo "error: the conversion $name failed:" >&2
    cat "$work/console" >&2
    exit 1
  fi
done <"$golden/cases.txt"

rm -f "$golden"/*.c "$golden"/*.bin "$golden"/*.fnt
cp "$work"/out/* "$golden"/

# The help text in both encodings and in English (the program ends each with
# one more newline); its first line carries the version.
help=$root/tests/app/golden
version=$("$tool" --version | sed -n 's/^glyphsmith //p')
LC_ALL=C.UTF-8 "$tool" -h | sed -e "1s/version $version\$/version @GLYPHSMITH_VERSION@/" -e '$d' >"$help/usage_utf8.txt"
LC_ALL=C "$tool" -h | LC_ALL=C sed -e "1s/version $version\$/version @GLYPHSMITH_VERSION@/" -e '$d' >"$help/usage_gbk.txt"
"$tool" --help | sed -e "1s/^glyphsmith $version:/glyphsmith @GLYPHSMITH_VERSION@:/" -e '$d' >"$help/usage_en.txt"

# The files written from the option table: the keywords of glyphsmith_add_font,
# and the README's rows between its "| option | what it does |" head and the
# first line that is no row.
"$option_docs" cmake >"$root/cmake/GlyphsmithAddFontOptions.cmake"
"$option_docs" readme >"$work/glance"
awk -v glance="$work/glance" '
  state == 0 { print; if ($0 == "| option | what it does |") state = 1; next }
  state == 1 { print; while ((getline line < glance) > 0) print line; state = 2; next }
  state == 2 && /^\| `/ { next }
  { state = 3; print }' "$root/README.md" >"$work/README.md"
cp "$work/README.md" "$root/README.md"

cd "$root"
git status --short -- tests/golden tests/app/golden
git diff --stat -- tests/golden tests/app/golden cmake/GlyphsmithAddFontOptions.cmake README.md
git diff -- 'tests/golden/*.c' tests/app/golden/usage_utf8.txt tests/app/golden/usage_en.txt \
  cmake/GlyphsmithAddFontOptions.cmake README.md
