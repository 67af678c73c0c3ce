#!/usr/bin/env bash
# Builds glyphsmith and converts DejaVu Sans' printable ASCII into an LVGL
# C font: out/dejavu_sans_24.c (24 px, 4 bits per pixel).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGLYPHSMITH_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target glyphsmith
mkdir -p out
build/glyphsmith -t /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --ascii -o out/dejavu_sans_24
echo "wrote out/dejavu_sans_24.c"
