#!/usr/bin/env bash
# Runs two glyphsmith binaries over a matrix of conversions and compares every
# output file, the console lines and the exit status byte for byte: the four
# forms x 1/2/4/8 bpp x plain, --compress, --metrics font and a fallback font
# at -j 3; the C array's --stride/--align; --hinting light and none; a font
# without kerning and a run whose letters do not fit; plus --zHanCom and
# --zHanAll. A reshaping of the code must leave every row identical.
#
#   bash scripts/compare-outputs.sh OLD_GLYPHSMITH NEW_GLYPHSMITH [--quick]
#
# --quick leaves out the two large Han sets. Exits 1 and names each row that
# differs. NEW_EXTRA="WORDS" appends words to the new binary's command lines
# only, e.g. NEW_EXTRA="--kerning none" to compare a binary that kerns by
# default with one from before kerning.
#
# Standard output is compared as a log shows it: a progress line by its last
# draw, without the blanks and the return that end a redraw (writing to a
# file, glyphsmith draws that line once instead of once per letter).
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_GLYPHSMITH NEW_GLYPHSMITH [--quick]" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
quick=${3:-}
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf   # fonts-dejavu-core
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf   # fonts-droid-fallback
for font in "$dejavu" "$droid"; do
  [ -f "$font" ] || { echo "error: $font is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

forms=("-c" "-b --level 0" "-b --level 1" "-b --level 0 --cache 0" "--binfont")
variants=(
  "-t $dejavu -r 0x20-0x17F,0x2010-0x2027"
  "-t $dejavu -r 0x20-0x17F,0x2010-0x2027 --compress"
  "-t $dejavu -r 0x20-0x17F,0x2010-0x2027 --metrics font"
  "-t $dejavu --fallback $droid --ascii -r 0x4E00-0x4EFF,0x3000-0x3020 --symbols °C%，。 -j 3"
  "-t $dejavu --fallback $droid --ascii -r 0x4E00-0x4EFF --compress --metrics font -j 3"
)
cases=()
for form in "${forms[@]}"; do
  for bpp in 1 2 4 8; do
    for variant in "${variants[@]}"; do
      cases+=("$variant --size 20 --bpp $bpp $form")
    done
  done
done
for layout in "--stride 4" "--align 8" "--stride 16 --align 64"; do
  cases+=("-t $dejavu -r 0x20-0x17F --size 20 --bpp 8 -c $layout")
  cases+=("-t $dejavu --fallback $droid --ascii -r 0x4E00-0x4E3F --size 20 --bpp 8 -c $layout -j 3")
done
for form in "${forms[@]}"; do
  for hinting in light none; do
    cases+=("-t $dejavu -r 0x20-0x7E --size 18 --bpp 4 --hinting $hinting $form")
  done
  cases+=("-t $droid -r 0x20-0x7E,0x4E00-0x4E1F --size 16 --bpp 2 $form")   # Droid kerns nothing
  cases+=("-t $dejavu -r 0x20-0x7E --size 250 --bpp 1 $form")              # offsets beyond 8 bits: refused
done
if [ "$quick" != "--quick" ]; then
  for form in "-c" "-b --level 0" "-b --level 1" "--binfont"; do
    cases+=("-t $droid --zHanCom --size 16 --bpp 4 $form")
    cases+=("-t $droid --zHanAll --size 16 --bpp 2 --compress $form")
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run BINARY DIR OPTIONS...: one conversion into DIR/out/font.*, console and status beside it.
run() {
  local binary=$1 dir=$2 status=0
  shift 2
  mkdir -p "$dir/out"
  (cd "$dir" && "$binary" "$@" -o out/font >console 2>stderr) || status=$?
  sed -e '/\r/{s/\r$//;s/.*\r//;s/ *$//}' "$dir/console" >"$dir/stdout"
  rm "$dir/console"
  echo "$status" >"$dir/status"
}

failed=0
index=0
for options in "${cases[@]}"; do
  index=$((index + 1))
  # shellcheck disable=SC2086  # the options are words
  run "$old" "$work/$index/old" $options
  # shellcheck disable=SC2086
  run "$new" "$work/$index/new" $options ${NEW_EXTRA:-}
  if diff -r "$work/$index/old" "$work/$index/new" >/dev/null; then
    rm -rf "$work/$index"
  else
    echo "DIFFERS: $options"
    diff -r -q "$work/$index/old" "$work/$index/new" | sed 's/^/  /' || true
    failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo "compare-outputs: some of ${#cases[@]} conversions differ"
  exit 1
fi
echo "compare-outputs: ${#cases[@]} conversions identical (outputs, console lines, exit status)"
