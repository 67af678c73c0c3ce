#!/usr/bin/python3
"""Writes emoji_presentation_data.cpp: the code point ranges whose default
presentation is emoji (the Emoji_Presentation property of Unicode's
emoji-data.txt, package unicode-data).

Usage: /usr/bin/python3 gen_emoji_presentation.py [emoji-data.txt] [output path]
"""

import os
import sys


def presentation_ranges(path):
    ranges = []
    version = ""
    with open(path, encoding="utf-8") as data:
        for line in data:
            if line.startswith("# Used with Emoji Version"):
                version = line[2:].strip()
            fields = line.split("#", 1)[0].split(";")
            if len(fields) != 2 or fields[1].strip() != "Emoji_Presentation":
                continue
            bounds = fields[0].strip().split("..")
            first = int(bounds[0], 16)
            last = int(bounds[-1], 16)
            if ranges and ranges[-1][1] + 1 == first:
                ranges[-1] = (ranges[-1][0], last)
            else:
                ranges.append((first, last))
    ranges.sort()
    return version, ranges


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/emoji/emoji-data.txt"
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "emoji_presentation_data.cpp")
    version, ranges = presentation_ranges(source)
    lines = [
        "// Written by gen_emoji_presentation.py from emoji-data.txt; do not edit.",
        "// " + version,
        '#include "render/emoji_presentation.h"',
        "",
        "namespace glyphsmith {",
        "",
        "const CodeSpan kEmojiPresentation[] = {",
    ]
    lines += ["    {0x%04X, 0x%04X}," % span for span in ranges]
    lines += [
        "};",
        "const size_t kEmojiPresentationSpans = sizeof kEmojiPresentation / sizeof kEmojiPresentation[0];",
        "",
        "}  // namespace glyphsmith",
        "",
    ]
    with open(target, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
