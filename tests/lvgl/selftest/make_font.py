#!/usr/bin/env python3
"""Writes a small glyphsmith-format font (embedded C array, or .bin level 0 or
level 1 with its C stub) from FreeType's rendering, for the harness self-test.

FreeType's raw output comes from render_glyphs (built from render_glyphs.c);
everything else (packing to the output depth, the tables and the fixed C text)
happens here, independently of the checker's own decoding.

usage: make_font.py RENDER_GLYPHS FORM FONT_FILE SIZE BPP NAME CODES OUT_DIR [FAULT]
  FORM   array | level0 | level1
  CODES  comma-separated decimal code points, ascending
  FAULT  none | bitmap (one bitmap byte inverted) | descriptor (one ofs_y off
         by one) | buffer (the glyph buffer declared one byte too small)
Writes OUT_DIR/NAME.c, OUT_DIR/NAME.bin for the binary forms, and
OUT_DIR/NAME.codes, the expected letters one per line.
"""
import json
import os
import struct
import subprocess
import sys

# The fixed texts of the generated C sources, exactly as glyphsmith writes
# them: print_text_blocks (built with glyphsmith's own text blocks) hands them
# over as JSON, named in the environment as GS_TEXT_BLOCKS.
def load_blocks():
    path = os.environ.get('GS_TEXT_BLOCKS')
    if not path:
        sys.exit('make_font.py: GS_TEXT_BLOCKS names no file of text blocks')
    with open(path, encoding='ascii') as f:
        return {name: bytes.fromhex(hexed) for name, hexed in json.load(f).items()}


B = load_blocks()
LEVEL0_CACHE_ENTRIES = 128
LEVEL0_CACHE_ENTRY_BYTES = 12


def versioned(lvgl8_lookup, lvgl9_name):
    """A lookup for both LVGL majors, as glyphsmith branches it."""
    return (B['Lvgl9BranchOpen'] + B['Lvgl9GlyphHelpersBlock'] + B[lvgl9_name] + B['Lvgl9BranchElse'] +
            lvgl8_lookup + B['Lvgl9BranchClose'])


def trunc_div64(value):
    return -((-value) // 64) if value < 0 else value // 64


def to_int8(value):
    value &= 0xFF
    return value - 256 if value > 127 else value


def label(code):
    if code <= 128:
        return bytes([code])
    return bytes([0xE0 | (code >> 12), 0x80 | ((code >> 6) & 0x3F), 0x80 | (code & 0x3F)])


class Glyph:
    pass


def render(render_glyphs, font_file, size, bpp, codes):
    out = subprocess.run([render_glyphs, font_file, str(size), str(bpp)] + [str(c) for c in codes],
                         check=True, capture_output=True, text=True).stdout
    glyphs = []
    for line in out.splitlines():
        code, width, rows, pitch, bx, by, height, hexbytes = line.split()
        g = Glyph()
        g.code = int(code)
        raw = b'' if hexbytes == '-' else bytes.fromhex(hexbytes)
        pitch = abs(int(pitch))
        width, rows = int(width), int(rows)
        g.ofs_x = trunc_div64(int(bx))
        g.ofs_y = trunc_div64(int(by) - int(height))
        g.label = label(g.code)
        per_byte = 8 // bpp
        g.width = width
        g.box_w = width if bpp in (1, 8) or width % per_byte == 0 else width - width % per_byte + per_byte
        g.rows = rows
        g.row_bytes = pitch if bpp in (1, 8) else -(-pitch // per_byte)
        if g.code == 32:
            g.width = g.box_w = size // 4
            g.rows = 0
        g.data = pack(raw, g, bpp)
        glyphs.append(g)
    return glyphs


def pack(raw, g, bpp):
    if g.rows == 0:
        return b''
    if bpp == 8:
        return raw[:g.rows * g.row_bytes]
    if bpp == 1:
        bits = []
        for r in range(g.rows):
            for x in range(g.box_w):
                bits.append((raw[r * g.row_bytes + x // 8] >> (7 - x % 8)) & 1)
        bits += [0] * (-len(bits) % 8)
        return bytes(int(''.join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    per_byte = 8 // bpp
    gray = iter(raw)
    out = bytearray()
    for r in range(g.rows):
        for b in range(g.row_bytes):
            byte = 0
            for place in range(per_byte):
                column = b * per_byte + place
                value = (next(gray) >> (8 - bpp)) if column < g.width else 0
                byte = (byte << bpp) | value
            out.append(byte)
    return bytes(out)




def shade(v, bpp):
    if v == 0:
        return '.'
    if bpp == 2:
        return '.+%@'[v]
    if bpp == 4:
        return '+' if v // 3 == 0 else '.+*%@@'[v // 3]
    return '+' if v < 32 else '.+*&#%$@'[v // 32]


def dump(g, bpp):
    out = [b'/* %s */\n' % g.label]
    for i, byte in enumerate(g.data, start=1):
        out.append(b'0x%02x, ' % byte)
        if i % g.row_bytes == 0:
            if bpp != 1:
                preview = ''
                for v in g.data[i - g.row_bytes:i]:
                    for _ in range(8 // bpp):
                        preview += shade(v >> (8 - bpp), bpp)
                        v = (v << bpp) & 0xFF
                out.append(b'\t//' + preview.encode())
            out.append(b'\n')
    out.append(b'\n\n')
    return b''.join(out)


def tables(entries, open_block=None):
    out = [open_block or B['GlyphDscOpen']]
    for index, adv, g in entries:
        out.append(B['GlyphDscRow'] % (index, adv, g.rows & 0xFF, g.box_w & 0xFF, to_int8(g.ofs_x),
                                       to_int8(g.ofs_y), g.label))
    out += [B['CloseBlock'], B['UnicodeListOpen']]
    for _, _, g in entries:
        out.append(B['UnicodeListRow'] % (g.code, g.label))
    out += [B['UnicodeListRow'] % (0, b'list end'), B['CloseBlock']]
    return b''.join(out)


def advance(g):
    return max(0, to_int8(g.ofs_x) + g.width)


def line_box(glyphs):
    """line_height and base_line: every letter's box fits between them."""
    inked = [g for g in glyphs if g.rows > 0]
    lowest = min([0] + [g.ofs_y for g in inked])
    highest = max([0] + [g.ofs_y + g.rows for g in inked])
    return max(1, highest - lowest), -lowest


def array_font(glyphs, font_name, size, bpp, name):
    out = [B['IncludeBlock'], b'\n', B['BitmapArrayOpen'], b'\n']
    entries = []
    index = 0
    for g in glyphs:
        entries.append((index & 0xFFFFF, advance(g) & 0xFFF, g))
        out.append(dump(g, bpp))
        index += len(g.data)
    out += [B['CloseBlock'], b'\n', tables(entries)]
    out.append(B['CmapsBlock'] % (glyphs[0].code, glyphs[-1].code, len(glyphs)))
    out += [B['CacheBlock'], B['FontDscBlock'] % bpp, versioned(B['ArrayLookupBlock'], 'Lvgl9ArrayLookupBlock')]
    out.append(B['ArrayFontObjectBlock'] % ((font_name, size, name) + line_box(glyphs)))
    return b''.join(out), None


def level0_font(glyphs, font_name, size, bpp, name, buffer_shrink):
    low, high = glyphs[0].code, glyphs[-1].code
    table = bytearray(4 * (high - low + 1))
    records = bytearray()
    position = 8 + len(table)
    for g in glyphs:
        struct.pack_into('<I', table, 4 * (g.code - low), position + len(records))
        records += struct.pack('<BBBbbB', advance(g) & 0xFF, g.box_w & 0xFF, g.rows & 0xFF, to_int8(g.ofs_x),
                               to_int8(g.ofs_y), 0) + g.data
    binary = struct.pack('<HHB3x', low, high, bpp) + bytes(table) + bytes(records)
    largest = max(len(g.data) for g in glyphs) - buffer_shrink
    out = B['IncludeBlock'] + b'\n' + B['Level0TypesBlock'] + B['BinHeaderBlock'] % (low, high, bpp)
    out += B['Level0DataBlock'] % largest
    out += B['Level0CacheSizeBlock'] % (LEVEL0_CACHE_ENTRIES, LEVEL0_CACHE_ENTRIES * LEVEL0_CACHE_ENTRY_BYTES,
                                       LEVEL0_CACHE_ENTRIES)
    # the limits the stub checks each record against: the file, its first record, the read buffer (comment and defines)
    out += B['Level0LimitsBlock'] % ((len(binary), 8 + len(table), largest) * 2)
    out += B['Level0CacheBlock'] + versioned(B['Level0LookupBlock'], 'Lvgl9Level0LookupBlock')
    out += B['BinFontObjectBlock'] % ((font_name, size, 0, name) + line_box(glyphs))
    return out, binary


def level1_font(glyphs, font_name, size, bpp, name, buffer_shrink):
    low, high = glyphs[0].code, glyphs[-1].code
    entries = []
    binary = bytearray()
    for g in glyphs:
        entries.append((len(binary), advance(g) & 0xFF, g))
        binary += g.data
    binary = bytes(binary)
    largest = max(len(g.data) for g in glyphs) - buffer_shrink
    out = B['IncludeBlock'] + b'\n' + B['Level1TypesBlock'] + B['BinHeaderBlock'] % (low, high, bpp)
    out += tables(entries, B['Level1GlyphDscOpen']) + B['Level1DataBlock'] % largest
    out += versioned(B['Level1LookupBlock'], 'Lvgl9Level1LookupBlock')
    out += B['BinFontObjectBlock'] % ((font_name, size, 1, name) + line_box(glyphs))
    return out, binary


def main(argv):
    if len(argv) not in (9, 10):
        sys.exit(__doc__)
    render_glyphs, form, font_file, size, bpp, name, codes, out_dir = argv[1:9]
    fault = argv[9] if len(argv) == 10 else 'none'
    size, bpp = int(size), int(bpp)
    codes = [int(c) for c in codes.split(',')]
    glyphs = render(render_glyphs, font_file, size, bpp, codes)
    with_bitmap = [g for g in glyphs if g.data]
    if fault == 'bitmap':
        victim = with_bitmap[len(with_bitmap) // 2]
        middle = len(victim.data) // 2
        victim.data = victim.data[:middle] + bytes([victim.data[middle] ^ 0xFF]) + victim.data[middle + 1:]
    elif fault == 'descriptor':
        with_bitmap[-1].ofs_y += 1
    font_name = os.path.basename(font_file).encode()
    shrink = 1 if fault == 'buffer' else 0
    if form == 'array':
        text, binary = array_font(glyphs, font_name, size, bpp, name.encode())
    elif form == 'level0':
        text, binary = level0_font(glyphs, font_name, size, bpp, name.encode(), shrink)
    elif form == 'level1':
        text, binary = level1_font(glyphs, font_name, size, bpp, name.encode(), shrink)
    else:
        sys.exit('unknown form ' + form)
    with open(os.path.join(out_dir, name + '.c'), 'wb') as f:
        f.write(text)
    if binary is not None:
        with open(os.path.join(out_dir, name + '.bin'), 'wb') as f:
            f.write(binary)
    with open(os.path.join(out_dir, name + '.codes'), 'w') as f:
        f.write(''.join('%d\n' % c for c in codes))


if __name__ == '__main__':
    main(sys.argv)
