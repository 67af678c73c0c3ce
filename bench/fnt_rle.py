#!/usr/bin/env python3
"""An LVGL binary font's plain glyph bitmaps stored again in LVGL's RLE.

usage: fnt_rle.py PLAIN.fnt RLE.fnt

glyphsmith stores --binfont --compress in LVGL's RLE only at 2 and 4 bpp,
the depths LVGL 9 decodes. LVGL 8 decodes the RLE at 1 and 8 bpp as well,
so bench/rle_cost.sh measures LVGL 8's decoder there on this copy: every
glyph's pixels, each row XORed with the row above (the prefilter), coded as
LVGL's decoder reads them, and the header's compression id set to 1. The
glyph headers, the character map and the kerning stay as they are; the
glyph offsets become 32 bits wide. The bench checks the result: LVGL's
bitmaps must equal those of the -c font.
"""
import struct
import sys


class Bits:
    def __init__(self):
        self.out, self.word, self.held = bytearray(), 0, 0

    def put(self, value, width):
        for shift in range(width - 1, -1, -1):
            self.word = self.word << 1 | (value >> shift) & 1
            self.held += 1
            if self.held == 8:
                self.out.append(self.word)
                self.word, self.held = 0, 0

    def bytes(self):
        return bytes(self.out + (bytes([self.word << (8 - self.held)]) if self.held else b""))


def pixels_of(data, start, count, bpp):
    mask = (1 << bpp) - 1
    return [(data[start + (i * bpp >> 3)] >> (8 - bpp - (i * bpp & 7))) & mask for i in range(count)]


def rle(pixels, bpp):
    """LVGL's RLE: a literal; a literal equal to the one before starts repeats, one 1 bit each;
    the eleventh 1 bit takes a 6-bit count c of c - 1 more; a 0 bit, or the count's end, a literal."""
    out, i, n, prev = Bits(), 0, len(pixels), None
    while i < n:
        value = pixels[i]
        out.put(value, bpp)
        i += 1
        repeats = value == prev
        prev = value
        if not repeats:
            continue
        same = 0
        while i + same < n and pixels[i + same] == value:
            same += 1
        if same <= 10:
            out.put((1 << same) - 1, same)
            i += same
            if i < n:  # the next literal, read after the 0 bit without a repeat check
                out.put(0, 1)
                prev = pixels[i]
                out.put(prev, bpp)
                i += 1
            continue
        count = min(same - 10, 63)
        out.put(0x7FF, 11)
        out.put(count, 6)
        i += 10 + count
        if i < n:  # read as the count ends, again without a repeat check
            prev = pixels[i]
            out.put(prev, bpp)
            i += 1
    return out.bytes()


def table(data, at, tag):
    length, name = struct.unpack_from("<I4s", data, at)
    if name != tag:
        sys.exit("fnt_rle.py: no %s table at %d" % (tag.decode(), at))
    return length


def main():
    with open(sys.argv[1], "rb") as source:
        data = bytearray(source.read())
    head_length = table(data, 0, b"head")
    loc_format, _, _, bpp, xy_bits, wh_bits, adv_bits, compression = struct.unpack_from("<8B", data, 8 + 26)
    if compression != 0:
        sys.exit("fnt_rle.py: %s is compressed already" % sys.argv[1])
    cmap_length = table(data, head_length, b"cmap")
    loca_at = head_length + cmap_length
    loca_length = table(data, loca_at, b"loca")
    (count,) = struct.unpack_from("<I", data, loca_at + 8)
    offsets = struct.unpack_from("<%d%s" % (count, "H" if loc_format == 0 else "I"), data, loca_at + 12)
    glyf_at = loca_at + loca_length
    glyf_length = table(data, glyf_at, b"glyf")
    header_bytes = (adv_bits + 2 * xy_bits + 2 * wh_bits) // 8
    records = []
    for i in range(count):
        start = glyf_at + offsets[i]
        end = glyf_at + (offsets[i + 1] if i + 1 < count else glyf_length)
        word = int.from_bytes(data[start:start + header_bytes], "big")
        box_h = word & ((1 << wh_bits) - 1)
        box_w = word >> wh_bits & ((1 << wh_bits) - 1)
        pixels = pixels_of(data, start + header_bytes, box_w * box_h, bpp) if box_w * box_h else []
        for at in range(len(pixels) - 1, box_w - 1, -1):  # the prefilter, bottom up
            pixels[at] ^= pixels[at - box_w]
        records.append(bytes(data[start:start + header_bytes]) + (rle(pixels, bpp) if pixels else b""))
        assert end - start >= header_bytes
    data[8 + 26] = 1  # 32-bit glyph offsets
    data[8 + 26 + 7] = 1  # compression: RLE with the prefilter
    loca = struct.pack("<I4sI", 12 + 4 * count, b"loca", count)
    glyf, offset = bytearray(), 8
    for record in records:
        loca += struct.pack("<I", offset)
        glyf += record
        offset += len(record)
    rest = data[glyf_at + glyf_length:]  # the kerning, when there is one
    with open(sys.argv[2], "wb") as target:
        target.write(bytes(data[:loca_at]) + loca + struct.pack("<I4s", 8 + len(glyf), b"glyf") + glyf + rest)


if __name__ == "__main__":
    main()
