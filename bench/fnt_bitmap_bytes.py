#!/usr/bin/env python3
"""The glyph bitmap bytes of an LVGL binary font (glyphsmith --binfont).

usage: fnt_bitmap_bytes.py FONT.fnt

Prints "glyphs N bitmap_bytes B compression C": the bytes LVGL's loader
keeps of the glyf table as bitmaps, counted as it counts them (each record
from its loca offset to the next, less the whole bytes of its bit-packed
header; only glyphs with a non-empty box, glyph 0 never), and the header's
compression id (0 raw, 1 RLE with the row prefilter, 2 RLE alone).
"""
import struct
import sys


def table(data, at, tag):
    length, name = struct.unpack_from("<I4s", data, at)
    if name != tag:
        sys.exit("fnt_bitmap_bytes.py: no %s table at %d" % (tag.decode(), at))
    return length


def bits(data, start, widths):
    """Unsigned fields of the given widths, most significant bit first, from byte start."""
    values, position = [], start * 8
    for width in widths:
        value = 0
        for _ in range(width):
            value = value << 1 | (data[position // 8] >> (7 - position % 8)) & 1
            position += 1
        values.append(value)
    return values


def main():
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    head_length = table(data, 0, b"head")
    loc_format, _, _, _, xy_bits, wh_bits, adv_bits, compression = struct.unpack_from("<8B", data, 8 + 26)
    cmap_length = table(data, head_length, b"cmap")
    loca_at = head_length + cmap_length
    loca_length = table(data, loca_at, b"loca")
    (count,) = struct.unpack_from("<I", data, loca_at + 8)
    offsets = struct.unpack_from("<%d%s" % (count, "H" if loc_format == 0 else "I"), data, loca_at + 12)
    glyf_at = loca_at + loca_length
    glyf_length = table(data, glyf_at, b"glyf")
    header_bits = adv_bits + 2 * xy_bits + 2 * wh_bits
    total = 0
    for i in range(1, count):
        end = offsets[i + 1] if i + 1 < count else glyf_length
        box_w, box_h = bits(data, glyf_at + offsets[i], [adv_bits + 2 * xy_bits, wh_bits, wh_bits])[1:]
        if box_w * box_h != 0:
            total += end - offsets[i] - header_bits // 8
    print("glyphs %d bitmap_bytes %d compression %d" % (count - 1, total, compression))


if __name__ == "__main__":
    main()
