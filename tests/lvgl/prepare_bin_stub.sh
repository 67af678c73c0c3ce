#!/bin/sh
# Does to a generated binary-form font source what its user does before
# building it: declares the glyph buffer that the generated code returns (its
# declaration is generated commented out) and gives __user_font_getdata a body,
# here one that reads the .bin through the checker (bin_source.c).
#
# usage: prepare_bin_stub.sh GENERATED.c OUTPUT.c
set -eu

if [ $# -ne 2 ]; then
    echo "usage: prepare_bin_stub.sh GENERATED.c OUTPUT.c" >&2
    exit 2
fi

LC_ALL=C awk '
    BEGIN { buffers = 0; bodies = 0; state = "copy" }
    state == "copy" && /^\/\/static uint8_t __g_font_buf\[[0-9]+\];$/ {
        print "#include \"bin_source.h\""
        print substr($0, 3)
        buffers++
        next
    }
    state == "copy" && $0 == "static uint8_t *__user_font_getdata(int offset, int size){" {
        print
        state = "body"
        body = ""
        next
    }
    state == "body" {
        if ($0 != "}") {
            body = body $0 "\n"
            next
        }
        if (body != "\n    return __g_font_buf;\n") {
            printf "prepare_bin_stub.sh: the body of __user_font_getdata is not the generated one:\n%s", body > "/dev/stderr"
            failed = 1
            exit 1
        }
        print "    return checker_getdata(offset, size, __g_font_buf, sizeof(__g_font_buf));"
        print
        bodies++
        state = "copy"
        next
    }
    { print }
    END {
        if (failed)
            exit 1
        if (state != "copy") {
            print "prepare_bin_stub.sh: __user_font_getdata has no closing brace" > "/dev/stderr"
            exit 1
        }
        if (buffers != 1 || bodies != 1) {
            printf "prepare_bin_stub.sh: expected one commented-out __g_font_buf declaration and one __user_font_getdata, found %d and %d\n", buffers, bodies > "/dev/stderr"
            exit 1
        }
    }
' "$1" > "$2"
