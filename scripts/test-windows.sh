#!/usr/bin/env bash
# Tests the Windows build under Wine against the Linux build:
#   bash scripts/test-windows.sh [LINUX_GLYPHSMITH]   (default build/glyphsmith)
# Builds build-windows/glyphsmith.exe first (scripts/build-windows.sh). Checks
# that the .exe imports only system DLLs, that every conversion equals the
# Linux build's byte for byte (kerned ones too), the help text's encoding under console code
# pages 936 and 65001, an output that cannot be replaced, a missing font, and
# Chinese and Korean file names under the ANSI code pages 1252 and 936.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
linux=$(realpath "${1:-build/glyphsmith}")
[ -x "$linux" ] || { echo "error: no Linux build at $linux to compare with" >&2; exit 1; }
bash scripts/build-windows.sh >/dev/null
exe=$root/build-windows/glyphsmith.exe

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEPREFIX=$root/build-windows/wineprefix WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows: making the Wine prefix (once per build tree)"
  "$wine" wineboot --init >/dev/null 2>&1
fi
x86_64-w64-mingw32-gcc-posix -O2 -Wall -o "$root/build-windows/hold_file.exe" tests/windows/hold_file.c
x86_64-w64-mingw32-gcc-posix -O2 -Wall -o "$root/build-windows/show_code_page.exe" tests/windows/show_code_page.c

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/linux" "$work/windows"
checks=0
failures=0
check() {  # check DESCRIPTION COMMAND...: counts a failure when the command fails
  local what=$1
  shift
  checks=$((checks + 1))
  if ! "$@"; then
    echo "windows: FAIL: $what"
    failures=$((failures + 1))
  fi
}
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
run_windows() { "$wine" "$exe" "$@"; }
no_temporaries() { ! compgen -G "$1/*.tmp-*" >/dev/null && ! compgen -G "$1/*.lock" >/dev/null; }
# After an interrupted run: the handler marked its files for deletion, which
# Wine's server carries out once it has closed the killed process's handles,
# a moment after the process itself has gone (up to 5 s here).
temporaries_gone() {
  for _ in $(seq 1 50); do no_temporaries "$1" && return 0; sleep 0.1; done
  no_temporaries "$1"
}
any_file() { compgen -G "$1" >/dev/null; }  # any_file PATTERN: some file matches

# One file: only DLLs every Windows has.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
echo "windows: glyphsmith.exe imports: $(echo $imports)"
system_dll='^(kernel32|msvcrt|user32|advapi32|ntdll|shell32|ws2_32|bcrypt)\.dll$'
for dll in $imports; do
  check "glyphsmith.exe imports $dll, which is not a system DLL" grep -qiE "$system_dll" <<<"$dll"
done

# Conversions: every output equals the Linux build's.
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
compare_outputs() {  # compare_outputs NAME EXTENSIONS...
  local name=$1 extension
  shift
  for extension in "$@"; do
    cmp -s "$work/linux/$name.$extension" "$work/windows/$name.$extension" || return 1
  done
}
converted=0
# --zHanCom at 24 px and 4 bpp outgrows -c: the Han set is converted at 16 px.
for font_set in "dejavu:$dejavu:--ascii:24" "droid:$droid:--zHanCom:16"; do
  IFS=: read -r font_name font set size <<<"$font_set"
  for form in "c:-c" "b0:-b --level 0" "b1:-b --level 1"; do
    IFS=: read -r form_name form_options <<<"$form"
    extensions=(c)
    [ "$form_name" = c ] || extensions=(c bin)
    for bpp in 1 4; do
      name=${font_name}_${form_name}_${bpp}
      # shellcheck disable=SC2086
      (cd "$work/linux" && "$linux" -t "$font" "$set" --size "$size" --bpp "$bpp" $form_options -o "$name" >/dev/null)
      # shellcheck disable=SC2086
      (cd "$work/windows" &&
        run_windows -t "$(windows_path "$font")" "$set" --size "$size" --bpp "$bpp" $form_options -o "$name" >/dev/null)
      check "$name: the Windows outputs differ from the Linux ones" compare_outputs "$name" "${extensions[@]}"
      converted=$((converted + 1))
    done
  done
done
# Kerning through the HarfBuzz linked in: the pairs of DejaVu Sans, and none with --kerning none.
for kerned in "kerned_c:-c" "kerned_b:-b" "unkerned_c:-c --kerning none"; do
  IFS=: read -r name form_options <<<"$kerned"
  extensions=(c)
  [ "$name" = kerned_b ] && extensions=(c bin)
  # shellcheck disable=SC2086
  (cd "$work/linux" && "$linux" -t "$dejavu" --ascii --size 24 --metrics font $form_options -o "$name" >/dev/null)
  # shellcheck disable=SC2086
  (cd "$work/windows" &&
    run_windows -t "$(windows_path "$dejavu")" --ascii --size 24 --metrics font $form_options -o "$name" >/dev/null)
  check "$name: the Windows outputs differ from the Linux ones" compare_outputs "$name" "${extensions[@]}"
done
check "kerned_c: the Linux build gave no kerning to compare" grep -q kern_pair "$work/linux/kerned_c.c"
differ() { ! cmp -s "$1" "$2"; }
check "unkerned_c: --kerning none gave the same output as kerning" differ "$work/linux/kerned_c.c" "$work/linux/unkerned_c.c"
# The pictures through the libpng linked in: the preview and the sheet as the Linux build draws them.
(cd "$work/linux" && "$linux" -t "$dejavu" --ascii --size 20 --metrics font -o pictures --preview pictures.png \
  --preview-text "AVAWTo gj" --sheet pictures.sheet.png >/dev/null 2>&1)
(cd "$work/windows" && run_windows -t "$(windows_path "$dejavu")" --ascii --size 20 --metrics font -o pictures \
  --preview pictures.png --preview-text "AVAWTo gj" --sheet pictures.sheet.png >/dev/null 2>&1)
check "pictures: the Windows preview or sheet differs from the Linux one" compare_outputs pictures c png sheet.png
# What FreeType reads through the libraries built with it: WOFF (zlib), WOFF2
# (brotli), colour emoji bitmaps (libpng); and a character text read by -i.
/usr/bin/python3 - "$dejavu" "$work" <<'PYTHON'
import sys
from fontTools.ttLib import TTFont
for flavor in ("woff", "woff2"):
    font = TTFont(sys.argv[1])
    font.flavor = flavor
    font.save(f"{sys.argv[2]}/dejavu.{flavor}")
PYTHON
printf '\xe2\x9c\x85\xe2\x9d\xa4\xe2\x8c\x9a\r\n' >"$work/emoji.txt"
printf 'Hello, \xe4\xb8\x96\xe7\x95\x8c\r\n\xe4\xbd\xa0\xe5\xa5\xbd\n' >"$work/strings.txt"
emoji=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
# Colour glyphs are stored by -c alone; the others go through -b.
for extra in "woff:$work/dejavu.woff:--ascii -b:c bin" "woff2:$work/dejavu.woff2:--ascii -b:c bin" \
  "emoji:$emoji:-i $work/emoji.txt --size 109 -c:c" "text:$droid:-i $work/strings.txt --size 16 -b:c bin"; do
  IFS=: read -r name font options extensions <<<"$extra"
  read -r -a linux_options <<<"$options"
  read -r -a compared <<<"$extensions"
  windows_options=()
  for option in "${linux_options[@]}"; do
    if [[ $option == /* ]]; then windows_options+=("$(windows_path "$option")"); else windows_options+=("$option"); fi
  done
  (cd "$work/linux" && "$linux" -t "$font" "${linux_options[@]}" -o "$name" >/dev/null 2>&1)
  (cd "$work/windows" && run_windows -t "$(windows_path "$font")" "${windows_options[@]}" -o "$name" >/dev/null 2>&1)
  check "$name: the Windows outputs differ from the Linux ones" compare_outputs "$name" "${compared[@]}"
done

# A Windows path with a folder and backslashes names the same object.
mkdir -p "$work/linux/sub" "$work/windows/sub"
(cd "$work/linux" && "$linux" -t "$dejavu" --ascii --size 16 -b -o sub/title >/dev/null)
(cd "$work/windows" && run_windows -t "$(windows_path "$dejavu")" --ascii --size 16 -b -o 'sub\title' >/dev/null)
check "-o 'sub\\title': the outputs differ from the Linux build's -o sub/title" compare_outputs sub/title c bin
echo "windows: $converted conversions (DejaVu Sans --ascii 24 px, Droid Sans Fallback --zHanCom 16 px; -c, -b --level 0/1;" \
  "1 and 4 bpp), DejaVu Sans kerned in -c and -b and with --kerning none, WOFF, WOFF2, colour emoji, a -i text" \
  "and a sub\\title run compared with the Linux build"

# The help text follows the console's output code page. Wine gives a console
# only on a terminal, hence the pseudo-terminal; -h writes into a file so
# its bytes are seen as the program wrote them.
LANG=C.UTF-8 "$linux" -h >"$work/help.utf8" || true
LANG=C "$linux" -h >"$work/help.gbk" || true
help_under() {  # help_under CODE_PAGE: the bytes of -h in a console of that code page
  (cd "$work/windows" && script -qec "'$wine' cmd /c 'chcp $1 >nul & $(windows_path "$exe") -h > help.$1'" /dev/null \
    </dev/null >/dev/null)
  cat "$work/windows/help.$1"
}
check "-h under code page 936 is not the GBK help text" cmp -s <(help_under 936) "$work/help.gbk"
check "-h under code page 65001 is not the UTF-8 help text" cmp -s <(help_under 65001) "$work/help.utf8"
check "-h without a console is not the GBK help text" cmp -s <(run_windows -h) "$work/help.gbk"
echo "windows: -h gives $(wc -c <"$work/help.gbk") GBK bytes under code page 936 and without a console, $(wc -c <"$work/help.utf8") UTF-8 bytes under 65001"

# Outputs that cannot be replaced leave the old files and no temporary.
refused="$work/refused"
mkdir -p "$refused/late"
cd "$refused"
expect_refusal() {  # expect_refusal WHAT MESSAGE ARGUMENTS...: exit status 1 and MESSAGE on standard error
  local message=$2 status=0
  shift 2
  run_windows -t "$(windows_path "$dejavu")" --ascii "$@" >/dev/null 2>"$refused/stderr" || status=$?
  [ "$status" -eq 1 ] && grep -qF "$message" "$refused/stderr"
}
echo old >readonly.c
chmod a-w readonly.c
check "a read-only output: not refused" expect_refusal read-only "cannot replace ./readonly.c: it is read-only" -o readonly
check "a read-only output: changed" grep -qx old readonly.c
echo old >pair.c
mkdir pair.bin
check "-b with NAME.bin a directory: not refused" expect_refusal directory "cannot replace ./pair.bin: it is a directory" -b -o pair
check "-b with NAME.bin a directory: NAME.c changed" grep -qx old pair.c
# Late: the .bin is held open by another program when the pair is replaced; the new .c must be taken back.
echo old >late/font.c
echo old >late/font.bin
"$wine" "$root/build-windows/hold_file.exe" 'late\font.bin' held release &
holder=$!
for _ in $(seq 1 500); do [ -e held ] && break; sleep 0.02; done
check "the holder did not take late/font.bin" test -e held
check "-b while NAME.bin is held open: not refused" expect_refusal late "cannot replace late\\font.bin" -b -o 'late\font'
touch release
wait "$holder" || true
check "-b while NAME.bin is held open: NAME.c not put back" grep -qx old late/font.c
check "-b while NAME.bin is held open: NAME.bin changed" grep -qx old late/font.bin
check "refused runs left a temporary or a lock file" no_temporaries "$refused"
check "refused runs left a temporary or a lock file in late/" no_temporaries "$refused/late"
# An output that is the font file itself, under another name too (a hard link).
cp "$dejavu" font.c
ln font.c linked.c
check "an output that is the font file: not refused" expect_refusal input "the output ./linked.c is the font file font.c" \
  -t font.c -o linked
check "an output that is the font file: changed" cmp -s font.c "$dejavu"
# A missing font: exit 1 and the one line on standard output, nothing on standard error.
missing_font() {
  local status=0
  run_windows -t 'Z:\no\such.ttf' --ascii -o missing >"$refused/stdout" 2>"$refused/stderr" || status=$?
  [ "$status" -eq 1 ] && grep -qxF 'can not open font file:Z:\no\such.ttf' "$refused/stdout" && [ ! -s "$refused/stderr" ]
}
check "a missing font: not exit 1 with its one line" missing_font
check "a missing font: an output was written" test ! -e missing.c

# Ctrl+C: Wine hands SIGINT to the program as a console Ctrl+C event. The run
# ends with 128 + SIGINT, the old pair untouched and no temporary left.
mkdir "$refused/interrupted"
cd "$refused/interrupted"
echo old >han.c
echo old >han.bin
set -m  # with job control the background run keeps SIGINT instead of ignoring it
"$wine" "$exe" -t "$(windows_path "$droid")" --zHanAll --size 48 --bpp 8 -b -o han >/dev/null 2>&1 &
converter=$!
set +m
for _ in $(seq 1 500); do compgen -G '*.tmp-*' >/dev/null && break; sleep 0.02; done
check "the run to interrupt made no temporary file" any_file '*.tmp-*'
kill -INT "$converter"
status=0
wait "$converter" || status=$?
check "Ctrl+C: exit status $status, not 130" test "$status" -eq 130
check "Ctrl+C: the old pair changed" grep -qx old han.c
check "Ctrl+C: the old pair changed" grep -qx old han.bin
check "Ctrl+C: a temporary was left" temporaries_gone .
cd "$root"

# Names beyond the ANSI code page: a Chinese -o, a font and a -i text in a
# Chinese folder, a Korean -o (in neither code page 1252 nor 936), under the
# ANSI code pages of a Western (1252) and a Chinese (936) Windows. Wine takes
# its ANSI code page from the LC_ALL locale's name (en_US 1252, zh_CN 936) and
# the encoding of Unix names and arguments from the locale's codeset, which
# glibc has only for an installed locale: both locales are made once per
# build tree from the sources in Debian's `locales` package
# (/usr/share/i18n/locales/{en_US,zh_CN}, /usr/share/i18n/charmaps/UTF-8.gz)
# and found through LOCPATH. show_code_page.exe shows that the code page did change.
locales=$root/build-windows/locales
mkdir -p "$locales"
declare -A locale_of=([1252]=en_US.UTF-8 [936]=zh_CN.UTF-8)
for locale in "${locale_of[@]}"; do
  [ -d "$locales/$locale" ] || localedef -i "${locale%%.*}" -f UTF-8 "$locales/$locale"
done
under() { local page=$1; shift; env LOCPATH="$locales" LC_ALL="${locale_of[$page]}" "$@"; }
object_name() { sed -n 's/^lv_font_t \([A-Za-z0-9_]*\) = {$/\1/p' "$1"; }
same_as_linux() {  # same_as_linux PAGE NAME EXTENSIONS...: the outputs and the object name equal Linux's
  local page=$1 name=$2 extension
  shift 2
  for extension in "$@"; do
    cmp -s "$names/linux/$name.$extension" "$names/$page/$name.$extension" || return 1
  done
  [ -n "$(object_name "$names/linux/$name.c")" ] &&
    [ "$(object_name "$names/linux/$name.c")" = "$(object_name "$names/$page/$name.c")" ]
}
gbk_of() { iconv -f UTF-8 -t GBK <<<"$1"; }
names=$work/names
mkdir -p "$names/字体目录"
cp "$droid" "$names/字体目录/中文字体.ttf"
printf 'Hello, \xe4\xb8\x96\xe7\x95\x8c\r\n\xe7\x95\x8c\xe9\x9d\xa2\n' >"$names/字体目录/文字.txt"
chinese=(-t ../字体目录/中文字体.ttf -i ../字体目录/文字.txt --size 16 -b -o 界面字体_16)
korean=(-t ../字体目录/中文字体.ttf --ascii --size 16 -c -o 글꼴/한글_16)
mkdir -p "$names/linux/글꼴"
(cd "$names/linux" && "$linux" "${chinese[@]}" >/dev/null 2>&1 && "$linux" "${korean[@]}" >/dev/null 2>&1)
for page in 1252 936; do
  check "Wine's ANSI code page under ${locale_of[$page]} is $(under "$page" "$wine" "$root/build-windows/show_code_page.exe" |
    tr -d '\r'), not $page" test "$(under "$page" "$wine" "$root/build-windows/show_code_page.exe" | tr -d '\r')" = "$page"
  mkdir -p "$names/$page/글꼴"
  cd "$names/$page"
  echo old >界面字体_16.c  # replaced: ReplaceFileW and the lock file under Chinese names
  echo old >界面字体_16.bin
  status=0
  under "$page" "$wine" "$exe" "${chinese[@]//\//\\}" >stdout 2>stderr || status=$?
  check "code page $page: -o 界面字体_16 with a font and -i text in 字体目录: exit status $status" test "$status" -eq 0
  check "code page $page: -o 界面字体_16: the outputs or the object name differ from Linux's" \
    same_as_linux "$page" 界面字体_16 c bin
  # Without a console a name is shown in GBK, as the help text is.
  check "code page $page: the note on the object name does not show 界面字体_16 in GBK" \
    grep -qF "each byte of $(gbk_of 界面字体_16) beyond ASCII" stderr
  status=0
  under "$page" "$wine" "$exe" "${korean[@]//\//\\}" >/dev/null 2>&1 || status=$?
  check "code page $page: -o 글꼴\\한글_16: exit status $status" test "$status" -eq 0
  check "code page $page: -o 글꼴\\한글_16: the output or the object name differs from Linux's" \
    same_as_linux "$page" 글꼴/한글_16 c
  check "code page $page: a temporary or a lock file was left" no_temporaries .
  check "code page $page: a temporary or a lock file was left in 글꼴" no_temporaries 글꼴
  # The font file under a second Chinese name (a hard link) is no output.
  ln -f ../字体目录/中文字体.ttf 同一字体.c
  status=0
  under "$page" "$wine" "$exe" -t '..\字体目录\中文字体.ttf' --ascii -o 同一字体 >/dev/null 2>stderr || status=$?
  check "code page $page: -o 同一字体, the font file's other name: exit status $status, not 1" test "$status" -eq 1
  check "code page $page: -o 同一字体, the font file's other name: the reason not given" grep -qF \
    "the output ./同一字体.c is the font file ..\\字体目录\\中文字体.ttf" <(iconv -f GBK -t UTF-8 stderr)
  check "code page $page: -o 同一字体, the font file's other name: changed" cmp -s 同一字体.c "$droid"
  status=0
  under "$page" "$wine" "$exe" -t '..\字体目录\中文字体.ttf' -i '..\字体目录\없는.txt' --ascii -o missing >stdout 2>&1 ||
    status=$?
  check "code page $page: a missing -i 없는.txt: exit status $status, not 1" test "$status" -eq 1
  # 없 and 는 have no GBK form.
  check "code page $page: a missing -i 없는.txt: the message does not name it" \
    grep -qF "Can not open input file \"..\\字体目录\\??.txt\"" <(iconv -f GBK -t UTF-8 stdout)
done
# A console shows a name in its output code page: UTF-8 under 65001, GBK under 936.
note_under() {  # note_under CODE_PAGE: standard error of a run naming 界面字体_16, in a console of that code page
  (cd "$names/936" && under 936 script -qec "'$wine' cmd /c 'chcp $1 >nul & $(windows_path "$exe") -t ..\\字体目录\\中文字体.ttf --ascii --size 16 -c -o 界面字体_16 >nul 2> note.$1'" /dev/null \
    </dev/null >/dev/null)
  cat "$names/936/note.$1"
}
check "a console of code page 65001 does not show 界面字体_16 in UTF-8" \
  grep -qF "each byte of 界面字体_16 beyond ASCII" <(note_under 65001)
check "a console of code page 936 does not show 界面字体_16 in GBK" \
  grep -qF "each byte of $(gbk_of 界面字体_16) beyond ASCII" <(note_under 936)
# Ctrl+C removes temporaries with Chinese names too, under code page 1252.
mkdir "$names/interrupted"
cd "$names/interrupted"
set -m
env LOCPATH="$locales" LC_ALL="${locale_of[1252]}" "$wine" "$exe" -t "$(windows_path "$droid")" --zHanAll --size 48 --bpp 8 \
  -b -o 汉字_48 >/dev/null 2>&1 &
converter=$!
set +m
for _ in $(seq 1 500); do compgen -G '汉字_48*.tmp-*' >/dev/null && break; sleep 0.02; done
check "the run to interrupt made no temporary 汉字_48.*.tmp-*" any_file '汉字_48*.tmp-*'
kill -INT "$converter" 2>/dev/null || true  # a run that failed early has ended already: its status tells
status=0
wait "$converter" || status=$?
check "Ctrl+C with -o 汉字_48: exit status $status, not 130" test "$status" -eq 130
check "Ctrl+C with -o 汉字_48: a temporary was left" temporaries_gone .
cd "$root"
echo "windows: under ANSI code pages 1252 and 936: -o 界面字体_16 (font and -i text in 字体目录) and -o 글꼴\\한글_16" \
  "compared with the Linux build, names in messages, Ctrl+C with -o 汉字_48"

echo "windows: $checks checks, $failures failed"
[ "$failures" -eq 0 ]
