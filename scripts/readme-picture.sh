#!/usr/bin/env bash
# Draws the picture the README opens with: glyphsmith's preview of a label,
# Latin from DejaVu Sans and Han from Droid Sans Fallback, as LVGL draws it.
# A test (ReadmePicture) draws it again and fails when it no longer matches.
#
#   bash scripts/readme-picture.sh GLYPHSMITH [OUT.png]   # OUT defaults to docs/pictures/preview.png
#
# GS_DEJAVU_SANS and GS_DROID_FALLBACK may name other copies of the fonts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$1
out=${2:-$root/docs/pictures/preview.png}
dejavu=${GS_DEJAVU_SANS:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}           # fonts-dejavu-core
droid=${GS_DROID_FALLBACK:-/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf}  # fonts-droid-fallback
text=$'Hello, LVGL! 你好，世界。\n温度 23.5 °C  湿度 48 %'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" -t "$dejavu" --fallback "$droid" --size 28 --bpp 4 --metrics font --symbols "$text" \
  -o "$work/readme_font" --preview "$out" --preview-text "$text" >/dev/null
