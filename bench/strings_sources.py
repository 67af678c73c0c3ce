"""Writes a --strings source of one kind, of about SIZE bytes, for the bench's
strings part: typical lines of that kind (a screen's C, a JSON table, LVGL XML,
a .po catalogue), or one that the old extractors read quadratically (XML '&'
without ';', C R"x without '(') or held a line number per byte of (one C
string the size of the file)."""
import sys

HAN = "字体转换汉字文本中文界面的常用字设置返回确定取消"


def line(kind, i):
    han = HAN[i % len(HAN)]
    if kind == "lines.c":
        return f'    lv_label_set_text(label_{i}, "设置 Settings {han} {i}"); /* c */\n'
    if kind == "lines.json":
        return f'  "key_{i}": "设置 Settings {han} {i}",\n'
    if kind == "lines.xml":
        return f'  <lv_label name="l{i}" text="设置 &amp; {han}">文本 {i}</lv_label>\n'
    if kind == "lines.po":
        return f'#: src/a.c:{i}\nmsgid "Settings {i}"\nmsgstr "设置 {han} {i}"\n\n'
    raise ValueError(kind)


def main():
    kind, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(path, "w", encoding="utf-8") as out:
        if kind == "amp.xml":
            out.write("<a>" + "&" * size + "</a>\n")
        elif kind == "raw.c":
            out.write('R"x\n' * (size // 4))
        elif kind == "one.c":
            out.write('"' + "设置 Settings " * (size // 20) + '"\n')
        else:
            written, i = 0, 0
            start, end = {"lines.json": ("{\n", '"end": ""}\n'), "lines.xml": ("<screen>\n", "</screen>\n")}.get(kind, ("", ""))
            out.write(start)
            while written < size:
                text = line(kind, i)
                out.write(text)
                written += len(text.encode())
                i += 1
            out.write(end)


main()
