#!/usr/bin/python3
"""Writes the fuzzers' seed corpora and the small fonts the writer target reads.

Usage: make_seeds.py OUTPUT_DIR

OUTPUT_DIR/fonts/              small real fonts: the project's test font, subsets
                               of system fonts, a CFF-based OTF, a two-face TTC,
                               a WOFF and a BDF bitmap font
OUTPUT_DIR/seeds/<target>/     one directory of seed inputs per fuzz target

Every file is derived deterministically, so two runs give the same bytes.
"""
import io
import logging
import os
import random
import struct
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SYSTEM_FONTS = "/usr/share/fonts/truetype"

# Header of a font-target input: size selector, depth/flag byte, five extra codes.
FONT_HEADER = struct.Struct("<BB5H")
DEPTH_INDEX = {1: 0, 2: 1, 4: 2, 8: 3}


def font_bytes(font):
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def subset_font(path, text, font_number=0, keep_bitmaps=False):
    options = subset.Options()
    options.font_number = font_number
    options.layout_features = []
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    options.recalc_bounds = True
    if not keep_bitmaps:
        options.drop_tables += ["EBDT", "EBLC", "EBSC", "CBDT", "CBLC", "sbix"]
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def test_font():
    with tempfile.TemporaryDirectory() as work_dir:
        path = os.path.join(work_dir, "glyphsmith-test.ttf")
        subprocess.run([sys.executable, os.path.join(ROOT, "tests/fixtures/make_test_font.py"), path],
                       check=True)
        with open(path, "rb") as f:
            return f.read()


def cff_font():
    """A CFF-flavoured OTF: a box, a triangle with a counter, and a space."""
    names = [".notdef", "space", "A", "B", "uni4E2D"]
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({0x20: "space", 0x41: "A", 0x42: "B", 0x4E2D: "uni4E2D"})

    def draw(contours, advance):
        pen = T2CharStringPen(advance, None)
        for contour in contours:
            pen.moveTo(contour[0])
            for point in contour[1:]:
                pen.lineTo(point)
            pen.closePath()
        return pen.getCharString()

    box = [[(50, 0), (50, 700), (450, 700), (450, 0)]]
    shapes = {
        ".notdef": (500, box),
        "space": (250, []),
        "A": (600, [[(0, 0), (300, 700), (600, 0)], [(200, 100), (400, 100), (300, 400)]]),
        "B": (200, [[(-80, -200), (-80, 800), (120, 800), (120, -200)]]),
        "uni4E2D": (1000, [[(100, 100), (100, 600), (900, 600), (900, 100)],
                           [(450, -100), (450, 800), (550, 800), (550, -100)]]),
    }
    charstrings = {name: draw(contours, advance) for name, (advance, contours) in shapes.items()}
    builder.setupCFF("GlyphsmithFuzzCFF", {"FullName": "Glyphsmith Fuzz CFF"}, charstrings, {})
    builder.setupHorizontalMetrics({name: (advance, 0) for name, (advance, _) in shapes.items()})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Glyphsmith Fuzz CFF", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    return font_bytes(builder.font)


def collection(parts):
    ttc = TTCollection()
    ttc.fonts = [TTFont(io.BytesIO(part)) for part in parts]
    out = io.BytesIO()
    ttc.save(out)
    return out.getvalue()


def woff(data):
    font = TTFont(io.BytesIO(data))
    font.flavor = "woff"
    return font_bytes(font)


def bdf_font():
    """A two-letter BDF font at 16 pixels: FreeType reads it as a bitmap-only face."""
    glyphs = [
        ("space", 0x20, 4, 0, 0, 0, 0, []),
        ("A", 0x41, 6, 5, 7, 0, 0, ["20", "50", "88", "F8", "88", "88", "88"]),
        ("uni4E2D", 0x4E2D, 16, 15, 14, 0, -1,
         ["0100", "0100", "0100", "7FFC", "4104", "4104", "4104", "4104", "7FFC",
          "0100", "0100", "0100", "0100", "0100"]),
    ]
    lines = ["STARTFONT 2.1", "FONT -fuzz-glyphsmith-medium-r-normal--16-160-75-75-c-80-iso10646-1",
             "SIZE 16 75 75", "FONTBOUNDINGBOX 16 16 0 -2", "STARTPROPERTIES 4",
             "FONT_ASCENT 14", "FONT_DESCENT 2", "PIXEL_SIZE 16", "CHARSET_REGISTRY \"ISO10646\"",
             "ENDPROPERTIES", f"CHARS {len(glyphs)}"]
    for name, code, advance, width, height, x, y, rows in glyphs:
        lines += [f"STARTCHAR {name}", f"ENCODING {code}", f"SWIDTH {advance * 60} 0",
                  f"DWIDTH {advance} 0", f"BBX {width} {height} {x} {y}", "BITMAP", *rows, "ENDCHAR"]
    lines.append("ENDFONT")
    return ("\n".join(lines) + "\n").encode("ascii")


def make_fonts(fonts_dir):
    """Returns {file name: bytes} of the small fonts, also written into fonts_dir."""
    fonts = {"test.ttf": test_font()}
    latin = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00e9\u00df\u0416\u03a9\ufffd"
    han = " AZaz09\u4e00\u4e2d\u6587\u5b57\u9f8d\u3002\uff0c"
    fonts["dejavu.ttf"] = font_bytes(subset_font(f"{SYSTEM_FONTS}/dejavu/DejaVuSans.ttf", latin))
    fonts["mono.ttf"] = font_bytes(subset_font(f"{SYSTEM_FONTS}/noto/NotoMono-Regular.ttf", latin[:40]))
    fonts["wqy.ttf"] = font_bytes(subset_font(f"{SYSTEM_FONTS}/wqy/wqy-microhei.ttc", han))
    fonts["droid.ttf"] = font_bytes(subset_font(f"{SYSTEM_FONTS}/droid/DroidSansFallbackFull.ttf", han))
    fonts["emoji.ttf"] = font_bytes(subset_font(f"{SYSTEM_FONTS}/noto/NotoColorEmoji.ttf",
                                                "\U0001F600\u263a", keep_bitmaps=True))
    fonts["cff.otf"] = cff_font()
    fonts["pair.ttc"] = collection([fonts["wqy.ttf"], fonts["test.ttf"]])
    fonts["test.woff"] = woff(fonts["test.ttf"])
    fonts["tiny.bdf"] = bdf_font()
    for name, data in fonts.items():
        with open(os.path.join(fonts_dir, name), "wb") as f:
            f.write(data)
    return fonts


def damaged_variants(data, rng):
    """Truncations and bit flips of one font file."""
    variants = {
        "cut12": data[:12],
        "cuthead": data[:12 + 16 * struct.unpack(">H", data[4:6])[0]] if data[:4] in
                   (b"\x00\x01\x00\x00", b"OTTO", b"true") else data[:64],
        "half": data[:len(data) // 2],
        "lastbyte": data[:-1],
    }
    for n in range(3):
        flipped = bytearray(data)
        for _ in range(1 + n * 3):
            at = rng.randrange(len(flipped))
            flipped[at] ^= 1 << rng.randrange(8)
        variants[f"flip{n}"] = bytes(flipped)
    return variants


def font_header(size, bpp, flags=0, codes=(0x41, 0x4E2D, 0x20, 0xFFFF, 0x7F)):
    return FONT_HEADER.pack((size - 9) % 247, DEPTH_INDEX[bpp] | flags, *codes)


def write(directory, name, data):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def font_seeds(fonts, out):
    rng = random.Random(2024)
    where = os.path.join(out, "fuzz_font")
    common = [(16, 4), (24, 1), (13, 2), (255, 8)]
    extra = {
        "test.ttf": [(20, 1), (21, 2), (22, 4), (23, 8), (9, 1)],  # the embedded strikes
        "tiny.bdf": [(16, 1), (16, 8), (16, 2)],                     # its only strike
        "emoji.ttf": [(109, 8), (109, 1), (109, 2), (109, 4)],      # its colour strike
    }
    for name, data in fonts.items():
        stem = name.replace(".", "_")
        for index, (size, bpp) in enumerate(common + extra.get(name, [])):
            header = font_header(size, bpp, flags=4 * (index % 2))  # odd ones: second pass
            write(where, f"{stem}_{size}px_{bpp}bpp", header + data)
        if name.endswith(".bdf"):
            continue
        for variant, damaged in damaged_variants(data, rng).items():
            write(where, f"{stem}_{variant}", font_header(16, 4) + damaged)
    write(where, "empty", font_header(16, 4))
    write(where, "not_a_font", font_header(16, 1) + b"this is not a font\n" * 4)


LETTER_SAMPLES = {
    "ascii": b"Hello, world! 0123456789 ~",
    "controls": b"A\r\nB\n\t\x01\x7f",
    "repeats": b"BAAB",
    "two_byte": "\u00e9t\u00e9 \u00df \u0416 \u03a9".encode(),
    "three_byte": "\u4e2d\u6587\u5b57\u3002\uff0c\ufeff\uffff".encode(),
    "four_byte": "a\U0001F600b\U00010000\U0010FFFF".encode(),
    "bom": b"\xef\xbb\xbfABC",
    "utf16le": "\ufeffA\u4e2d\U0001F600\n".encode("utf-16-le"),
    "utf16be": "\ufeffA\u4e2d\U0001F600\n".encode("utf-16-be"),
    "utf16_lone_surrogate": b"\xff\xfeA\x00\x00\xdcB\x00",
    "utf16_odd_length": b"\xfe\xff\x00A\x00",
    "gbk": "AB\n\u4e2d\u6587\n".encode("gbk"),
    "boundaries": "\u007f\u0080\u07ff\u0800\ud7ff\ue000\ufffd".encode(),
    "overlong": b"\xe0\x81\x81\xc0\xaf",
    "surrogate": b"A\xed\xa0\x80B",
    "lone_continuation": b"A\x80B",
    "truncated3": b"AB\xe4\xb8",
    "truncated2": b"AB\xc3",
    "truncated4": b"AB\xf0\x9f\x98",
    "bad_lead": b"A\xf5\x80\x80\x80\xff\xfe",
    "above_max": b"\xf4\x90\x80\x80",
    "zero_inside": b"AB\x00CD\xe4\xb8\xad",
    "mixed": "Gr\u00fc\u00dfe \u4f60\u597d \U0001F44D\n".encode() + b"\xc3(",
}

# flag byte of a letters input: 1 ASCII set, 0x82 common Han, 0x84 all Han,
# 0x20/0x40 the piece size (8 and 16 announce symbols and ranges, see fuzz_letters.cpp)
LETTER_FLAGS = [0, 1, 0x20, 0x61]


def symbols_part(text):
    return bytes([len(text)]) + text


def ranges_part(ranges):
    # each range: the first code in 24 bits and the span in 16, little-endian
    out = bytes([len(ranges)])
    for first, last in ranges:
        out += first.to_bytes(3, "little") + (last - first).to_bytes(2, "little")
    return out


def letter_seeds(out):
    where = os.path.join(out, "fuzz_letters")
    for index, (name, text) in enumerate(LETTER_SAMPLES.items()):
        write(where, name, bytes([LETTER_FLAGS[index % len(LETTER_FLAGS)]]) + text)
    write(where, "ascii_set_only", b"\x01")
    write(where, "common_han", b"\x82AB")
    write(where, "both_han", b"\x86\xe4\xb8\xad")
    write(where, "all_han", b"\x84")
    write(where, "han_ungated", b"\x06AB")
    write(where, "symbols", b"\x08" + symbols_part("\u00b0\u00b1A\u4e2d".encode()) + b"AB")
    write(where, "symbols_malformed", b"\x08" + symbols_part(b"A\xff") + b"AB")
    write(where, "symbols_four_byte", b"\x09" + symbols_part("\U0001F600B".encode()))
    write(where, "ranges", b"\x10" + ranges_part([(0x20, 0x7E), (0xB0, 0xB0), (0x4E00, 0x4E10)]) + b"AB")
    write(where, "ranges_beyond_bmp", b"\x10" + ranges_part([(0xFFF0, 0x10010), (0x1F600, 0x1F60F)]))
    write(where, "ranges_controls", b"\x10" + ranges_part([(0, 0x21)]) + b"\n")
    write(where, "all_sources", b"\x19" + symbols_part("\u00e9".encode()) + ranges_part([(0x41, 0x5A)]) +
          "x\u4e2d".encode())
    write(where, "zero_byte_then_sets", b"\x19" + symbols_part(b"C") + ranges_part([(0x42, 0x42)]) +
          "\u4e2d\x00\u6587".encode())


def strings_seeds(out):
    # the first byte picks the kind: 0 C, 1 JSON, 2 XML, 3 gettext, 4 plain text;
    # with 0xF0 added the text is repeated to 1 MiB
    where = os.path.join(out, "fuzz_strings")
    samples = [
        ("c", 0, "#include \"a.h\"\n#define T \"\u6807\"\n// c\nf(u8\"a\\x41\\u4E2D\" \"\\xE4\\xB8\" \"\\xAD\", 'q', 1'0);\n"
                 "auto r = LR\"d(raw\\)d\"; /* x */\n"),
        ("c_plain", 0, "int a = f(\"Save\" \"ok\");\nb(u\"x y\")\n"),
        ("json", 1, "{\"k\": [\"v\\u4e2d\\ud83d\\ude00\", 1, true], \"n\": {\"a\": \"b\\n\"}}"),
        ("json_plain", 1, "\"a b\" \"c\"\n\"d\""),
        ("xml", 2, "<?xml version=\"1.0\"?><!-- c --><s><l text=\"&amp;&#x4E2D;\">t<![CDATA[<x>]]></l></s>"),
        ("po", 3, "# c\nmsgctxt \"m\"\nmsgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"\\344\\xB8\\xAD\"\n\"more\"\n#~ msgid \"o\"\n"),
        ("plain", 4, "\ufeffab\u4e2d\n"),
    ]
    for name, kind, text in samples:
        write(where, name, bytes([kind]) + text.encode())
        write(where, name + "_repeated", bytes([kind | 0xF0]) + text.encode())


COMMAND_LINES = {
    "typical": ["glyphsmith", "-t", "/nonexistent/font.ttf", "--ascii"],
    "full": ["glyphsmith", "-t", "f.ttf", "-i", "chars.txt", "--size", "16", "--bpp", "1",
             "-b", "--level", "1", "-o", "out/dir/name", "--zHanCom"],
    "help": ["glyphsmith", "-h", "--size", "abc"],
    "late_help": ["glyphsmith", "--size", "abc", "-h"],
    "missing_values": ["glyphsmith", "--ascii", "-t"],
    "numbers": ["glyphsmith", "-t", "a", "--ascii", "--size", " +24", "--bpp", "8", "--level", "-0"],
    "bad_numbers": ["glyphsmith", "-t", "a", "--ascii", "--size", "24px"],
    "big_number": ["glyphsmith", "-t", "a", "--ascii", "--size", "99999999999999999999"],
    "empty_values": ["glyphsmith", "-t", "a", "--ascii", "--level", "", "-o", ""],
    "option_as_value": ["glyphsmith", "-o", "-t", "font.ttf", "--ascii"],
    "near_misses": ["glyphsmith", "-O", "--SIZE", "--size=24", "-help", "-t", "x", "--zHanAll"],
    "without_effect": ["glyphsmith", "-t", "x", "--ascii", "--level", "1", "--cache", "7", "-i", "a", "-i", "b"],
    "paths": ["glyphsmith", "-t", "C:\\fonts\\a.ttf", "--ascii", "-o", "a\\b/c\\d"],
    "slash_only": ["glyphsmith", "-t", "a", "--ascii", "-o", "out/"],
    "order": ["glyphsmith", "-c", "-b", "-c", "-t", "a", "-t", "b", "-i", "x", "--ascii"],
    "readable_input": ["glyphsmith", "-t", "a", "-i", "chars.txt"],
    "unreadable_input": ["glyphsmith", "-t", "a", "-i", "chars.bin", "-r", "65"],
    "new_options": ["glyphsmith", "-t", "a", "--fallback", "b.ttf", "--fallback", "c.otf", "--metrics", "font",
                    "--cache", "4096", "-r", "0x20-0x7E,0xB0", "-r", "19968-40869", "--symbols", "\u00b0\u00b1"],
    "bad_ranges": ["glyphsmith", "-t", "a", "-r", "0x20-0x7E,,66-65"],
    "missing_lists": ["glyphsmith", "-t", "a", "--symbols"],
    "bad_metrics": ["glyphsmith", "-t", "a", "--ascii", "--metrics", "Box"],
    "symbols_only": ["glyphsmith", "-t", "a", "--symbols", "", "-o", "x/"],
    "compress_and_jobs": ["glyphsmith", "-t", "a", "--ascii", "--compress", "-j", "4", "-j", "1025"],
    "strings_only": ["glyphsmith", "-t", "a", "--strings", "ui/", "--strings", "po/zh_CN.po", "-o", "f"],
    "strings_missing": ["glyphsmith", "-t", "a", "--ascii", "--strings"],
    "none": [],
}


def params_seeds(out):
    where = os.path.join(out, "fuzz_params")
    for name, words in COMMAND_LINES.items():
        write(where, name, b"\x00".join(word.encode() for word in words))
    # "-t font --ascii -r 0x20-0x7E --metrics font" through the vocabulary bytes
    # (a word of bytes below 0x20 picks the entry at the sum of its bytes, see fuzz_params.cpp;
    # the option words follow the 48 values there, in the option table's order)
    write(where, "vocabulary", b"\x1f\x14\x00font\x00\x1f\x1b\x00\x1f\x1e\x00\x1f\x04\x00\x1f\x1a\x00\x1f\x01")


def writer_seeds(out):
    where = os.path.join(out, "fuzz_writer")
    texts = [b"", b"AB", "\u4e2d\u6587 Hello".encode(), b"SJ \x7f", b"\xc3\xa9", b"EFG\n"]
    # byte 0: ASCII set, depth, mode, font; byte 1: size selector; byte 2: fallback
    # font, its use, the fonts' own metrics, the cache size (see fuzz_writer.cpp)
    for index, text in enumerate(texts):
        for mode in range(3):
            flags = (index & 1) | ((index % 4) << 1) | (mode << 3) | ((index + mode) % 8) << 5
            extra = ((index + 1) % 8) | (8 if mode != 0 else 0) | (16 if index % 2 else 0) | (mode << 5)
            write(where, f"text{index}_mode{mode}", bytes([flags, (index * 37 + mode * 11) % 256, extra]) + text)


def decoder_seeds(out):
    where = os.path.join(out, "fuzz_decoder")
    # byte 0 width, byte 1 height, byte 2 depth, padded rows and damage, byte 3 where (see fuzz_decoder.cpp)
    stroke = bytes([0x00, 0xFF, 0xFF, 0x00, 0x0F, 0xF0, 0x00, 0x00])
    ramp = bytes(range(0, 256, 7))
    for depth in range(4):
        for damage in range(4):
            flags = depth | (4 if (depth + damage) % 2 else 0) | damage << 3
            write(where, f"stroke_depth{depth}_damage{damage}", bytes([15, 20, flags, 97 * damage % 256]) + stroke)
            write(where, f"ramp_depth{depth}_damage{damage}", bytes([7, 3, flags, 200]) + ramp)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_seeds.py OUTPUT_DIR")
    out = sys.argv[1]
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    fonts_dir = os.path.join(out, "fonts")
    seeds_dir = os.path.join(out, "seeds")
    os.makedirs(fonts_dir, exist_ok=True)
    fonts = make_fonts(fonts_dir)
    font_seeds(fonts, seeds_dir)
    letter_seeds(seeds_dir)
    params_seeds(seeds_dir)
    writer_seeds(seeds_dir)
    decoder_seeds(seeds_dir)
    strings_seeds(seeds_dir)


if __name__ == "__main__":
    main()
