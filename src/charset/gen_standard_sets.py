#!/usr/bin/python3
"""Writes standard_sets_data.cpp, the letters of the national standards' sets.

Inputs, all from Debian's own packages (scripts/install-deps.sh installs them):
  unicode-data:  /usr/share/unicode/Unihan_OtherMappings.txt.bz2 (kTGH, kJoyoKanji,
                 kGB0, kJis0, kKSC0, kBigFive) and /usr/share/unicode/UnicodeData.txt
  locales:       /usr/share/i18n/charmaps/GB2312.gz, BIG5.gz, EUC-JP.gz, EUC-KR.gz

The charmaps give the character sets of the encodings (GB 2312, Big5, JIS X 0208,
KS X 1001), cut into their standard levels by code; Unihan gives the Table of
General Standard Chinese Characters and the Joyo kanji, and cross-checks the
charmaps' Han. Each set's count is checked against the standard's published one.

Usage: /usr/bin/python3 gen_standard_sets.py [output path]
"""

import bz2
import gzip
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_builtin_sets  # noqa: E402

UNIHAN = "/usr/share/unicode/Unihan_OtherMappings.txt.bz2"
UNICODE_DATA = "/usr/share/unicode/UnicodeData.txt"
CHARMAPS = "/usr/share/i18n/charmaps"
INPUTS = [UNIHAN, UNICODE_DATA] + [f"{CHARMAPS}/{name}.gz" for name in ("GB2312", "BIG5", "EUC-JP", "EUC-KR")]

# The counts the standards publish.
EXPECTED = {
    "gb2312": 7445, "gb2312-han": 6763, "gb2312-symbols": 682,
    "tgh-3500": 3500, "tgh-6500": 6500, "tgh-8105": 8105,
    "big5-1": 5401, "big5": 13053,
    "jis-1": 2965, "jis": 6355,
    "joyo": 2136,
    "ksx1001-hangul": 2350, "ksx1001-hanja": 4888,
}

LINE_LETTERS = 64


def read_charmap(name):
    """The two-byte codes of a glibc charmap, as {code: code point}."""
    cells = {}
    pattern = re.compile(r"<U([0-9A-F]+)>\s+/x([0-9a-f]{2})/x([0-9a-f]{2})\s")
    with gzip.open(f"{CHARMAPS}/{name}.gz", "rt", encoding="latin-1") as charmap:
        for line in charmap:
            match = pattern.match(line)
            if match:
                code = int(match.group(2), 16) << 8 | int(match.group(3), 16)
                cells.setdefault(code, int(match.group(1), 16))
    return cells


def read_unihan():
    """{field: {code point: value}} of the Unihan fields the sets use."""
    fields = {}
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as unihan:
        for line in unihan:
            if line.startswith("U+"):
                point, field, value = line.rstrip("\n").split("\t")
                fields.setdefault(field, {})[int(point[2:], 16)] = value
    return fields


def read_categories():
    categories = {}
    with open(UNICODE_DATA, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            categories[int(fields[0], 16)] = fields[2]
    return categories


def lead_rows(cells, first_lead, last_lead):
    """The characters whose lead byte lies in first_lead..last_lead."""
    return {point for code, point in cells.items() if first_lead <= code >> 8 <= last_lead}


def code_span(cells, first, last):
    return {point for code, point in cells.items() if first <= code <= last}


def check_same(what, left, right):
    if left != right:
        missing = sorted(left ^ right)[:5]
        sys.exit(f"{what} disagree on {len(left ^ right)} characters, first " +
                 ", ".join(f"U+{point:04X}" for point in missing))


def build_parts():
    """The disjoint parts the sets are unions of: {part name: set of code points}."""
    unihan = read_unihan()
    gb = read_charmap("GB2312")
    big5 = read_charmap("BIG5")
    euc_jp = {code: point for code, point in read_charmap("EUC-JP").items() if code >> 8 >= 0xA1}
    euc_kr = read_charmap("EUC-KR")

    gb_all = lead_rows(gb, 0xA1, 0xF7)
    gb_han = lead_rows(gb, 0xB0, 0xF7)  # rows 16 to 87
    check_same("GB 2312's Han in the charmap and Unihan kGB0", gb_han, set(unihan["kGB0"]))
    # gb2312-han is the built-in common Han text itself, which iconv made.
    common_han = {ord(letter) for _, row in gen_builtin_sets.common_han_rows() for letter in row}
    check_same("GB 2312's Han in the charmap and the common Han text", gb_han, common_han)

    levels = {point: int(value.split(":")[1]) for point, value in unihan["kTGH"].items()}
    big5_level1 = code_span(big5, 0xA440, 0xC67E)
    big5_level2 = code_span(big5, 0xC940, 0xF9D5)
    big5_unihan = {point for point, value in unihan["kBigFive"].items()
                   if 0xA440 <= int(value, 16) <= 0xC67E or 0xC940 <= int(value, 16) <= 0xF9D5}
    check_same("Big5's Han in the charmap and Unihan kBigFive", big5_level1 | big5_level2, big5_unihan)

    jis_level1 = lead_rows(euc_jp, 0xB0, 0xCF)  # rows 16 to 47
    jis_level2 = lead_rows(euc_jp, 0xD0, 0xF4)  # rows 48 to 84
    jis_unihan = {point for point, value in unihan["kJis0"].items() if int(value[:2]) >= 16}
    check_same("JIS X 0208's kanji in the charmap and Unihan kJis0", jis_level1 | jis_level2, jis_unihan)

    hangul = lead_rows(euc_kr, 0xB0, 0xC8)  # rows 16 to 40
    hanja = lead_rows(euc_kr, 0xCA, 0xFD)   # rows 42 to 93
    check_same("KS X 1001's Hanja in the charmap and Unihan kKSC0", hanja, set(unihan["kKSC0"]))

    return {
        "gb2312-symbols": gb_all - gb_han,
        "gb2312-han": gb_han,
        "tgh-1": {point for point, level in levels.items() if level <= 3500},
        "tgh-2": {point for point, level in levels.items() if 3500 < level <= 6500},
        "tgh-3": {point for point, level in levels.items() if level > 6500},
        "big5-1": big5_level1,
        "big5-2": big5_level2 - big5_level1,
        "jis-1": jis_level1,
        "jis-2": jis_level2 - jis_level1,
        "joyo": {point for point, value in unihan["kJoyoKanji"].items() if value == "2010"},
        "ksx1001-hangul": hangul,
        "ksx1001-hanja": hanja,
        "cjk-punct": cjk_punctuation([gb, big5, euc_jp, euc_kr]),
    }


def cjk_punctuation(charmaps):
    """The punctuation the four standards encode in their double-byte rows, from
    the blocks CJK text takes it from, with the two middle dots."""
    categories = read_categories()
    blocks = [(0x2000, 0x206F), (0x3000, 0x303F), (0xFF01, 0xFF60), (0x00B7, 0x00B7), (0x30FB, 0x30FB)]
    encoded = set().union(*(set(cells.values()) for cells in charmaps))
    return {point for point in encoded
            if any(first <= point <= last for first, last in blocks)
            and (categories.get(point, "").startswith("P") or categories.get(point) == "Zs")}


# name, the letters, where the list comes from, the parts it joins.
SETS = [
    ("gb2312", "every character of GB 2312", "glibc charmap GB2312", ["gb2312-han", "gb2312-symbols"]),
    ("gb2312-han", "the Han of GB 2312 (what --zHanCom gives)", "glibc charmap GB2312, rows 16-87",
     ["gb2312-han"]),
    ("gb2312-symbols", "GB 2312 but its Han: punctuation, full-width forms, kana, Greek, Cyrillic, box drawing",
     "glibc charmap GB2312, rows 1-9", ["gb2312-symbols"]),
    ("tgh-3500", "Table of General Standard Chinese Characters (2013), level 1", "Unihan kTGH", ["tgh-1"]),
    ("tgh-6500", "Table of General Standard Chinese Characters (2013), levels 1-2", "Unihan kTGH",
     ["tgh-1", "tgh-2"]),
    ("tgh-8105", "Table of General Standard Chinese Characters (2013), levels 1-3", "Unihan kTGH",
     ["tgh-1", "tgh-2", "tgh-3"]),
    ("big5-1", "the Han of Big5 level 1 (A440-C67E)", "glibc charmap BIG5", ["big5-1"]),
    ("big5", "the Han of Big5 levels 1-2 (A440-C67E, C940-F9D5)", "glibc charmap BIG5", ["big5-1", "big5-2"]),
    ("jis-1", "the kanji of JIS X 0208 level 1", "glibc charmap EUC-JP, rows 16-47", ["jis-1"]),
    ("jis", "the kanji of JIS X 0208 levels 1-2", "glibc charmap EUC-JP, rows 16-84", ["jis-1", "jis-2"]),
    ("joyo", "the Joyo kanji of 2010", "Unihan kJoyoKanji", ["joyo"]),
    ("ksx1001-hangul", "the Hangul syllables of KS X 1001", "glibc charmap EUC-KR, rows 16-40",
     ["ksx1001-hangul"]),
    ("ksx1001-hanja", "the Hanja of KS X 1001", "glibc charmap EUC-KR, rows 42-93", ["ksx1001-hanja"]),
    ("cjk-punct", "the punctuation of CJK text: ideographic, full-width and general punctuation that "
     "GB 2312, Big5, JIS X 0208 or KS X 1001 encode",
     "glibc charmaps and UnicodeData.txt", ["cjk-punct"]),
]


def checked_sets(parts):
    """{set name: its code points}, every count checked."""
    sets = {}
    for name, _, _, members in SETS:
        joined = set().union(*(parts[member] for member in members))
        if sum(len(parts[member]) for member in members) != len(joined):
            sys.exit(f"the parts of {name} overlap")
        expected = EXPECTED.get(name)
        if expected is not None and len(joined) != expected:
            sys.exit(f"{name} has {len(joined)} characters, the standard {expected}")
        sets[name] = joined
    return sets


def part_identifier(part):
    return "k" + "".join(word.capitalize() for word in re.split(r"[^a-z0-9]", part))


def c_literal_lines(points):
    """The letters in code order, LINE_LETTERS to a line, as C string literals."""
    text = "".join(chr(point) for point in sorted(points))
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    # Letters written after an escape stay apart from it; none of these sets holds a hex digit.
    return [f'"{escaped[i:i + LINE_LETTERS]}"' for i in range(0, len(escaped), LINE_LETTERS)]


def render(parts, sets):
    lines = [
        "// Generated by gen_standard_sets.py; do not edit by hand. Inputs:",
        *(f"//   {path}" for path in INPUTS),
        '#include "charset/standard_sets.h"',
        "",
        '#include "charset/builtin_sets.h"',
        "",
        "namespace glyphsmith {",
        "",
        "namespace {",
        "",
    ]
    stored = [part for part in parts if part != "gb2312-han"]  # that one is CommonHanText
    for part in stored:
        above = sum(point > 0xFFFF for point in parts[part])
        lines.append(f"// {part}: {len(parts[part])} letters, {above} above U+FFFF")
        lines.append(f"const char {part_identifier(part)}Text[] =")
        lines.extend(f"    {line}" for line in c_literal_lines(parts[part]))
        lines.append("    ;")
        lines.append(f"const std::string_view {part_identifier(part)}{{{part_identifier(part)}Text, "
                     f"sizeof({part_identifier(part)}Text) - 1}};")
        lines.append("")
    lines.append("const StandardSet kSets[] = {")
    for name, letters, source, members in SETS:
        refs = ", ".join("&CommonHanText" if member == "gb2312-han" else f"&{part_identifier(member)}"
                         for member in members)
        lines.append(f'    {{"{name}", "{letters}", "{source}", {{{refs}}}}},  // {len(sets[name])}')
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "StandardSets standardSets() { return {kSets, sizeof kSets / sizeof kSets[0]}; }",
        "",
        "}  // namespace glyphsmith",
        "",
    ]
    return "\n".join(lines)


def main():
    default_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "standard_sets_data.cpp")
    path = sys.argv[1] if len(sys.argv) > 1 else default_path
    parts = build_parts()
    sets = checked_sets(parts)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(render(parts, sets))
    for name, _, _, _ in SETS:
        above = sum(point > 0xFFFF for point in sets[name])
        print(f"{name}: {len(sets[name])} letters, {above} above U+FFFF")


if __name__ == "__main__":
    main()
