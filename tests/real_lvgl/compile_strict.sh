#!/bin/sh
# Compiles one generated font source, as it is, against one real LVGL release
# of the build tree with every warning an error: -std=c99 -Wall -Wextra
# -Werror and the LVGL defines, as a firmware's strict build would. Compiles
# only (no link), so it serves a cross compiler as well.
#
# usage: compile_strict.sh VERSION COMPILER SOURCE.c [FLAG...]
#   VERSION   an LVGL release built in the build tree, e.g. 9.2.2
#   COMPILER  gcc, clang, arm-none-eabi-gcc, ...
#   FLAG      added to the compile, e.g. -mcpu=cortex-m0 -mthumb -Os
#
# Environment: GS_REAL_LVGL_DIR (required) the build tree's real-lvgl folder.
# The stand-in headers of tests/lvgl come after LVGL's own (for bin_source.h
# of a stub finished by prepare_bin_stub.sh).
# Exit status 0 when it compiles without a warning, 1 when it does not (the
# compiler's first 20 lines on standard error), 2 for bad arguments.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: compile_strict.sh VERSION COMPILER SOURCE.c [FLAG...]" >&2
    exit 2
fi
version=$1 compiler=$2 source=$3
shift 3
lvgl_dir=${GS_REAL_LVGL_DIR:-}
tree=$lvgl_dir/lvgl-$version
conf=$lvgl_dir/conf-$version
for needed in "$tree/lvgl.h" "$conf/lv_conf.h" "$source"; do
    [ -f "$needed" ] || { echo "compile_strict.sh: no such file: $needed" >&2; exit 2; }
done
here=$(cd "$(dirname "$0")" && pwd)
stand_ins=$(cd "$here/../lvgl" && pwd)
log=$(mktemp "${TMPDIR:-/tmp}/gs-compile-strict.XXXXXX")
trap 'rm -f "$log" "$log.o"' EXIT
if ! "$compiler" -std=c99 -Wall -Wextra -Werror "$@" -DLV_LVGL_H_INCLUDE_SIMPLE -DLV_CONF_INCLUDE_SIMPLE \
        -I "$tree" -I "$conf" -I "$stand_ins" -c "$source" -o "$log.o" > "$log" 2>&1; then
    echo "compile_strict.sh: $compiler $* does not compile $source against LVGL $version cleanly:" >&2
    head -n 20 "$log" >&2
    exit 1
fi
exit 0
