/*
 * Keeps the command line's options as one constant table and answers questions about it. Small
 * constexpr builders make the parts of a row: how its argument is checked and stored, its keyword,
 * and its rules on defaults, idleness and conflicts. The functions after the table look rows up by
 * word or error code, or walk them against a filled Params. refusedOption and idleOptions judge
 * the run by the values in Params, so they make sense only once the options' setters have run. The
 * rows' order is shared state too: idleOptions takes its flags by row index, and the first match
 * wins in the lookups.
 */
#include "app/option_table.h"

#include <cstring>
#include <string>

#include "app/params.h"

namespace glyphsmith {

namespace {

// The upper bound of -j. The error text and the help of that row spell numbers out as fixed text,
// so a change here needs the message's 1024 changed with it.
constexpr int64_t kLargestJobs = 1024;

// The setter is a plain function pointer. A lambda without captures converts to one, which is how
// the rows write theirs inline; one with a capture would not compile here.
constexpr OptionArgument flag(void (*set)(Params&)) {
    OptionArgument a;
    a.kind = OptionKind::Flag;
    a.setFlag = set;
    return a;
}

// The pointer to member names a field and no object, so the constant table can serve whichever
// Params is being filled.
constexpr OptionArgument text(std::string Params::*target) {
    OptionArgument a;
    a.kind = OptionKind::Text;
    a.text = target;
    return a;
}

// Starts from text(), so the kind stays Text and the value lands in its field the same way; only
// the check and the words describing a legal value are added.
constexpr OptionArgument checkedText(std::string Params::*target, bool (*legal)(const char*), const char* legalIs) {
    OptionArgument a = text(target);
    a.legalText = legal;
    a.legalTextIs = legalIs;
    return a;
}

// A C identifier: a letter or '_', then letters, digits and '_' (ASCII only).
bool isCIdentifier(const char* word) {
    // Compares ASCII ranges by hand instead of calling isalpha: the answer does not depend on the
    // locale, and the bytes of a UTF-8 letter, negative where char is signed, are simply refused.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    // An empty word is refused here as well, since its first character is the terminating zero.
    // That also keeps the loop below from stepping past the end.
    if (!letter(*word)) return false;
    for (++word; *word; ++word)
        if (!letter(*word) && !(*word >= '0' && *word <= '9')) return false;
    // So "lv_font_14" passes, "14_font" fails on its first character and "my-font" fails at the
    // '-'.
    return true;
}

// The check is kept apart from the setter so that legalValuesOf can try values without a Params.
// The setters narrow to int32_t without a test of their own, so a value must have passed `legal`
// before it is stored.
constexpr OptionArgument number(bool (*legal)(int64_t), void (*set)(Params&, int64_t)) {
    OptionArgument a;
    a.kind = OptionKind::Number;
    a.legal = legal;
    a.setNumber = set;
    return a;
}

// The setter receives the position of the chosen word, not the word, so the order of the words in
// a row carries meaning. A null third word marks a choice of two.
constexpr OptionArgument choice(const char* first, const char* second, void (*set)(Params&, size_t),
                                 const char* third = nullptr) {
    OptionArgument a;
    a.kind = OptionKind::Choice;
    a.choices[0] = first;
    a.choices[1] = second;
    a.choices[2] = third;
    a.setChoice = set;
    return a;
}

// Indexed by the position of the word in the --hinting row (font, light, none). Reordering either
// one without the other would silently select the wrong mode.
constexpr Hinting kHintings[] = {Hinting::Font, Hinting::Light, Hinting::None};

// The function gets the whole ParseResult rather than Params, because besides adding to the params
// it may have to leave the offending item in badItem; it returns false when it refuses the value.
constexpr OptionArgument list(bool (*add)(ParseResult&, const char*)) {
    OptionArgument a;
    a.kind = OptionKind::List;
    a.addItem = add;
    return a;
}

// For the options that ask for help, a listing or the version. They carry no setter, so the kind
// alone tells what was asked for.
constexpr OptionArgument endsScan(OptionKind kind) {
    OptionArgument a;
    a.kind = kind;
    return a;
}

// A row gives either a keyword or the reason it has none: noKeyword leaves the word null and fills
// the second member instead.
constexpr AddFontKeyword keyword(const char* word) { return {word, nullptr}; }
// Differs from keyword() only in the third member, set to true.
constexpr AddFontKeyword ownKeyword(const char* word) { return {word, nullptr, true}; }
constexpr AddFontKeyword noKeyword(const char* because) { return {nullptr, because}; }

// Fills an error column of a row that has no error of that kind. The second column, for a bad item
// within a list, is filled by --set and -r alone.
constexpr OptionError kNoError{};

// The default is kept as text, in the form std::to_string gives, because refusedOption compares it
// with a number printed that way: "1" matches the value 1, while "01" would not.
constexpr OptionRules defaultIs(const char* value, const char* requires = nullptr) {
    OptionRules r;
    r.defaultValue = value;
    r.requires = requires;
    return r;
}

// For an option that depends on others but has no default to state, such as --read-function; its
// defaultValue is null, so code that reads it must allow for that.
constexpr OptionRules requiring(const char* requires) { return defaultIs(nullptr, requires); }

// Marks the options that add letters to the font; isLetterSource reads the mark back.
constexpr OptionRules letterSource() {
    OptionRules r;
    r.letterSource = true;
    return r;
}

// Takes the rules by value and returns them extended, so it can wrap another builder, as in
// idleIn(defaultIs("0", "-b"), kWithoutExternal). The count comes from the array's type. Only a
// pointer to the array is kept, so the array must live as long as the table, as the constants
// below do.
template <size_t N>
constexpr OptionRules idleIn(OptionRules r, const OptionIdle (&idle)[N]) {
    r.idle = idle;
    r.idleCount = N;
    return r;
}

// Named, unlike the other conditions, because both kWithoutExternal and kCacheIdle use it.
bool notExternal(const Params& p) { return p.form != OutputForm::External; }
constexpr OptionIdle kWithoutExternal[] = {{notExternal, "without -b"}};
// The order decides what is reported, as idleOptions stops at the first condition that holds: with
// -c --level 1 --cache 64 both do, and the user reads "without -b", the more basic reason.
constexpr OptionIdle kCacheIdle[] = {
    {notExternal, "without -b"},
    {[](const Params& p) { return p.level != BinLevel::Level0; }, "with --level 1 (it sizes the cache of -b --level 0)"}};
constexpr OptionIdle kHeaderIdle[] = {
    {[](const Params& p) { return p.header && p.form == OutputForm::LvglBinary; }, "with --binfont (no C file to declare)"}};
// An empty text does not count, since it leaves previewText as if the option had not been given.
constexpr OptionIdle kPreviewTextIdle[] = {
    {[](const Params& p) { return p.previewPath.empty() && !p.previewText.empty(); }, "without --preview"}};
// A scale of 1 is the default and changes nothing, so --preview-scale 1 without --preview goes
// unreported, while --preview-scale 4 is reported.
constexpr OptionIdle kPreviewScaleIdle[] = {
    {[](const Params& p) { return p.previewPath.empty() && p.previewScale != 1; }, "without --preview"}};
// The option is idle here because its effect comes anyway, not because it is lost, which is why
// the detail says so.
constexpr OptionIdle kTrimIdle[] = {
    {[](const Params& p) { return p.compress || p.form == OutputForm::LvglBinary; },
     "with --compress or --binfont (they always leave the empty edges out)"}};
constexpr OptionIdle kColourFormatIdle[] = {
    {[](const Params& p) { return p.form != OutputForm::Array; }, "without -c (only -c holds colour glyphs)"}};

// Glyph bitmaps LVGL reads in place: the C array's plain 8 bpp glyphs alone.
constexpr OptionConflict kInPlaceConflicts[] = {
    {[](const Params& p) { return p.form == OutputForm::External; }, [](const Params&) { return std::string("-b"); },
     [](const Params&) { return std::string("-b keeps its glyphs in the .bin, read through a buffer"); }},
    {[](const Params& p) { return p.form == OutputForm::LvglBinary; },
     [](const Params&) { return std::string("--binfont"); },
     [](const Params&) { return std::string("--binfont is LVGL's own layout, loaded into RAM"); }},
    {[](const Params& p) { return p.compress; }, [](const Params&) { return std::string("--compress"); },
     [](const Params&) { return std::string("compressed glyphs cannot be read in place"); }},
    {[](const Params& p) { return p.bpp != 8; }, [](const Params& p) { return "--bpp " + std::to_string(p.bpp); },
     [](const Params& p) {
         // The words are functions rather than fixed strings because this entry quotes the run's
         // own depth. It stands last, so a run with both -b and --bpp 4 is refused for -b.
         return "LVGL 9.5 reads glyph bitmaps in place at 8 bpp (A8) only, not at --bpp " + std::to_string(p.bpp);
     }},
};

// Shared by --stride and --align, whose rules differ only in the field they read. `value` returns
// that field, and having one is what makes refusedOption look at a row at all.
constexpr OptionRules inPlaceLayout(int64_t (*value)(const Params&)) {
    OptionRules r = defaultIs("1", "-c --bpp 8");
    r.excludes = "--compress";
    r.value = value;
    r.conflicts = kInPlaceConflicts;
    // The rules hold a bare pointer to the conflicts, which has lost the array's length, so the
    // count is taken here and follows the array when entries are added.
    r.conflictCount = sizeof kInPlaceConflicts / sizeof kInPlaceConflicts[0];
    return r;
}

// --stride and --align: bytes, powers of two up to 64 that GPUs and DMA engines ask for.
bool legalLayoutBytes(int64_t v) { return v == 1 || v == 4 || v == 8 || v == 16 || v == 32 || v == 64; }

// Params keeps the pointer that findStandardSet returned, not a copy of the set. Naming a set
// twice stores it twice; nothing is merged here.
bool addStandardSet(ParseResult& result, const char* value) {
    const StandardSet* set = findStandardSet(value);
    if (!set) {
        // An unknown name is kept as it was typed; the row's item error ends in a colon, ready for
        // it.
        result.badItem = value;
        return false;
    }
    result.params.standardSets.push_back(set);
    return true;
}

// The whole list is parsed before anything is stored, so one bad item leaves the ranges of earlier
// -r options as they were and adds none of its own.
bool addCodeRanges(ParseResult& result, const char* value) {
    CodeRangeList list = parseCodeRanges(value);
    if (!list.ok()) {
        // Unlike addStandardSet, this keeps the parser's explanation and not the whole value,
        // since the value may hold many items.
        result.badItem = list.failure.why;
        return false;
    }
    // Appends, so that several -r options add up in the order given; overlapping ranges are kept
    // as they are.
    result.params.codeRanges.insert(result.params.codeRanges.end(), list.ranges.begin(), list.ranges.end());
    return true;
}

}  // namespace

// The messages are fixed texts that users' scripts match: keep them byte for byte, odd spelling ("a output", "convered") included.
const OptionError kNoFontError{-7, "Please use \"-t\" to appoint a input font file"};
// This error and kNoFontError belong to no row's argument, so they stand outside the table and
// paramErrorMessage looks at them separately.
const OptionError kNoLettersError{-8, "No any characters can be convered!"};

// Each row gives the word, the argument, the error for the argument, the error for a bad list
// item, the Chinese and English help, the keyword and the usage form; rules may be left out at the
// end. Error codes must stay unique, also against the two above, because paramErrorMessage returns
// the first match. -c, -b and --binfont write the same field, so the setter that runs last decides
// the form.
const OptionRow kRows[] = {
    {"-h", endsScan(OptionKind::Help), kNoError, kNoError, nullptr,
     "print the help in Chinese (UTF-8 under a UTF-8 locale, GBK otherwise)",
     noKeyword("interactive"), "-h"},
    {"--help", endsScan(OptionKind::EnglishHelp), kNoError, kNoError, "显示英文帮助信息后退出",
     "print the help in English",
     noKeyword("interactive"),
     "--help"},
    {"-o", text(&Params::outFileName), {-1, "\"-o\" Can not find a output file name"}, kNoError,
     "指定输出文件名, 同时作为变量名(文件名不包括后缀)\n"
     "若不指定该参数则默认为myFont\n"
     "此选项还可以指定输出路径,例:\"../src/font(文件名不要加后缀)\"",
     "output name without extension, default myFont; it also names the\n"
     "lv_font_t object; DIR/NAME writes into DIR, which must exist",
     ownKeyword("NAME"), "-o [DIR/]NAME", defaultIs("myFont")},
    {"-i", text(&Params::inputFileName), {-2, "\"-i\" Can not find a input file name"}, kNoError,
     "指定输入文件, 存有转换字符的txt文本文档(可选)",
     "a text file whose letters are converted: UTF-8, or UTF-16 with its BOM",
     ownKeyword("TEXT"), "-i TEXT", letterSource()},
    {"-t", text(&Params::fontFile), {-3, "\"-t\" Can not find a truetype font file"}, kNoError,
     "指定TrueType字库文件(.ttf)，此为必要参数",
     "the font file (TrueType, OpenType, WOFF, BDF, PCF); FONT#N takes face N\n"
     "of a collection (.ttc); required",
     ownKeyword("FONT"), "-t FONT"},
    {"--fallback", list([](ParseResult& r, const char* v) { r.params.fallbackFonts.emplace_back(v); return true; }),
     {-10, "\"--fallback\" Can not find a fallback font file"}, kNoError,
     "指定后备字库文件, -t字库中没有的字符从中选取, 可多次指定(按顺序查找)",
     "a font for the letters -t has no glyph for; repeatable, tried in order",
     ownKeyword("FALLBACK"), "--fallback FONT"},
    {"-c", flag([](Params& p) { p.form = OutputForm::Array; }), kNoError, kNoError,
     "字体位图输出到C文件(数组), 与\"-b\"互斥(默认参数)",
     "write the embedded font: one C file holding the bitmaps (the default)",
     ownKeyword("FORM"), "-c"},
    {"-b", flag([](Params& p) { p.form = OutputForm::External; }), kNoError, kNoError,
     "字体位图输出为bin文件, 与\"-c\"互斥",
     "write the external font: NAME.bin for external flash and a NAME.c stub",
     ownKeyword("FORM"), "-b"},
    {"--binfont", flag([](Params& p) { p.form = OutputForm::LvglBinary; }), kNoError, kNoError,
     "字体输出为LVGL自带的二进制字体文件(.fnt), 由lv_font_load/lv_binfont_create加载, 与\"-c\"\"-b\"互斥",
     "write LVGL's own binary font NAME.fnt, loaded at run time by\n"
     "lv_font_load (LVGL 8) or lv_binfont_create (LVGL 9)",
     ownKeyword("FORM"), "--binfont"},
    {"--size", number([](int64_t v) { return v > 8 && v < 256; }, [](Params& p, int64_t v) { p.size = int32_t(v); }),
     {-4, "\"--size\" Font size no support, range:8 < size < 256"}, kNoError,
     "指定字体尺寸(高度), 单位:像素, 默认值24",
     "the pixel height, 9 to 255, default 24",
     keyword("SIZE"), "--size PIXELS", defaultIs("24")},
    {"--bpp",
     number([](int64_t v) { return v == 1 || v == 2 || v == 4 || v == 8; },
            [](Params& p, int64_t v) { p.bpp = int32_t(v); }),
     {-5, "\"--bpp\" Font bpp no support, legal: 1,2,4,8"}, kNoError,
     "指定像素位数(抗锯齿), 可选的有1,2,4(默认值),8",
     "bits per pixel (anti-aliasing): 1, 2, 4 (default) or 8",
     keyword("BPP"), "--bpp N", defaultIs("4")},
    {"--metrics",
     choice("box", "font",
            [](Params& p, size_t i) { p.metrics = i == 0 ? Advance::BearingPlusWidth : Advance::FontAdvance; }),
     {-14, "\"--metrics\" Letter spacing no support, legal: box, font"}, kNoError,
     "指定字符间距, 可选的有box(默认值, 按位图宽度),font(按字体自身的字宽)",
     "letter spacing: box (default, by the bitmap) or font (the font's own\n"
     "advances; use it for Chinese text and its punctuation)",
     keyword("METRICS"), "--metrics M", defaultIs("box")},
    {"--hinting",
     choice("font", "light", [](Params& p, size_t i) { p.hinting = kHintings[i]; }, "none"),
     {-18, "\"--hinting\" Glyph hinting no support, legal: font, light, none"}, kNoError,
     "指定字形微调方式, 可选的有font(默认值, 按字体自带的微调),\n"
     "light(FreeType轻度自动微调, 只对齐竖直方向, 与LVGL内置字体一致),none(不微调)",
     "grid fitting: font (default, the font's own hints), light (heights only,\n"
     "the look of LVGL's built-in fonts) or none",
     keyword("HINTING"), "--hinting MODE", defaultIs("font")},
    {"--kerning", choice("font", "none", [](Params& p, size_t i) { p.kerning = i == 0; }),
     {-19, "\"--kerning\" Letter pair spacing no support, legal: font, none"}, kNoError,
     "指定字符对间距(字偶距), 可选的有font(默认值, 按字体的kern数据, 仅用于--metrics font),none(不调整)",
     "letter pair spacing with --metrics font: font (default) or none",
     keyword("KERNING"), "--kerning K", defaultIs("font", "--metrics font")},
    {"--ascii", flag([](Params& p) { p.ascii = true; }), kNoError, kNoError, "转换前加入ascii字符",
     "add the 95 printable ASCII letters",
     keyword("ASCII"), "--ascii", letterSource()},
    {"--zHanAll", flag([](Params& p) { p.zHanAll = true; }), kNoError, kNoError, "转换前加入所有汉字",
     "add all 28,057 Han letters of the Basic Multilingual Plane",
     keyword("ALL_HAN"), "--zHanAll", letterSource()},
    {"--zHanCom", flag([](Params& p) { p.zHanCom = true; }), kNoError, kNoError, "转换前加入常用汉字(约6000个)",
     "add the 6,763 common Han letters of GB 2312",
     keyword("COMMON_HAN"), "--zHanCom", letterSource()},
    {"--set", list(addStandardSet), {-23, "\"--set\" Can not find a character set name"},
     {-24, "\"--set\" Unknown character set, \"--sets\" lists them: "},
     "转换前加入标准字符集中的字符, 例:gb2312,tgh-8105,big5,jis,ksx1001-hangul, 可多次指定",
     "add a standard's character set by name, such as gb2312; repeatable;\n"
     "--sets lists them",
     keyword("SETS"), "--set NAME", letterSource()},
    {"-r", list(addCodeRanges), {-11, "\"-r\" Can not find a code point list"},
     {-12, "\"-r\" Bad code point list item, legal: decimal or 0x hex codes and FIRST-LAST ranges, comma separated: "},
     "转换前加入指定编码范围的字符, 例:\"0x20-0x7E,0x4E00-0x9FA5\", 可多次指定",
     "add code points and ranges, such as \"0x20-0x7E,0x4E00-0x9FA5\"; repeatable",
     keyword("RANGES"), "-r LIST", letterSource()},
    {"--symbols", list([](ParseResult& r, const char* v) { r.params.symbols += v; return true; }),
     {-13, "\"--symbols\" Can not find a text"}, kNoError, "转换前加入命令行中给出的字符(UTF-8文本), 可多次指定",
     "add the letters of a UTF-8 text given here; repeatable",
     keyword("SYMBOLS"), "--symbols TEXT", letterSource()},
    {"--strings", list([](ParseResult& r, const char* v) { r.params.stringSources.emplace_back(v); return true; }),
     {-20, "\"--strings\" Can not find a source file or folder"}, kNoError,
     "转换前加入界面源代码中的字符: C/C++字符串与字符常量, JSON字符串值, XML属性值与文本,\n"
     "gettext(.po)的msgid/msgstr; 可指定文件或目录(递归读取这些类型的文件), 可多次指定",
     "add the letters of an interface's sources: C/C++ literals, JSON\n"
     "string values, XML attributes and text, .po msgid/msgstr; a file,\n"
     "or a folder read with its subfolders; repeatable",
     ownKeyword("STRINGS"), "--strings PATH", letterSource()},
    {"--level",
     number([](int64_t v) { return v == 0 || v == 1; },
            [](Params& p, int64_t v) { p.level = v == 0 ? BinLevel::Level0 : BinLevel::Level1; }),
     {-6, "\"--level\" Font c level no support legal: 0,1"}, kNoError,
     "指定-b输出到bin文件时, 保存在C文件的字体信息等级, 可选的有0(默认值),1\n"
     "数值越大, C文件保存的字体信息越多, 文件IO次数越少,\n"
     "渲染速度越快, 但C文件占用空间越大",
     "with -b: 0 (default) keeps the descriptors in the .bin, 1 in the .c\n"
     "(fewer reads, a larger .c)",
     keyword("LEVEL"), "--level N", idleIn(defaultIs("0", "-b"), kWithoutExternal)},
    {"--cache",
     number([](int64_t v) { return v <= kLargestCacheEntries; }, [](Params& p, int64_t v) { p.cacheEntries = int32_t(v); }),
     {-9, "\"--cache\" Descriptor cache size no support, range:0 <= entries <= 4096"}, kNoError,
     "指定-b --level 0时C文件中字形信息缓存的条目数, 范围0~4096, 默认值128",
     "with -b --level 0: descriptor cache entries in RAM, 0 to 4096, default 128",
     keyword("CACHE"), "--cache N", idleIn(defaultIs("128", "-b --level 0"), kCacheIdle)},
    {"--read-function",
     checkedText(&Params::readFunction, isCIdentifier, "a C identifier, a letter or _ then letters, digits and _"),
     {-16, "\"--read-function\" Can not find a C function name"}, kNoError,
     "指定-b时C文件读取bin文件所调用的函数(C标识符), 由用户工程定义:\n"
     "void NAME(uint32_t offset, uint32_t size, uint8_t * buf), 读取bin文件offset处的size字节到buf;\n"
     "C文件自带读取缓冲区, 生成后无需修改, 并提供bool 字体名_bin_matches(void)校验bin文件",
     "with -b: the stub reads the .bin through your firmware's\n"
     "void NAME(uint32_t offset, uint32_t size, uint8_t * buf), so the .c\n"
     "builds as written; it also offers bool OBJECT_bin_matches(void)",
     keyword("READ_FUNCTION"), "--read-function NAME", idleIn(requiring("-b"), kWithoutExternal)},
    {"--lv-fallback", checkedText(&Params::lvFallback, isCIdentifier, "a C identifier, a letter or _ then letters, digits and _"),
     {-30, "\"--lv-fallback\" Can not find a C font object name"}, kNoError,
     "指定LVGL运行时的后备字体(lv_font_t对象名, C标识符, 如lv_font_montserrat_14),\n"
     "本字体没有的字符由LVGL到该字体中查找; 用于-c与-b, 不能用于--binfont",
     "with -c and -b: the lv_font_t LVGL looks in at run time for the letters\n"
     "the font lacks, such as lv_font_montserrat_14 (a C identifier)",
     keyword("LV_FALLBACK"), "--lv-fallback OBJECT"},
    {"--header", flag([](Params& p) { p.header = true; }), kNoError, kNoError,
     "同时生成头文件NAME.h: 字体对象的声明(LV_FONT_DECLARE), -b时还有bin文件的大小与CRC,\n"
     "--read-function时还有NAME_bin_matches的声明; 不指定时不生成也不改动NAME.h",
     "with -c and -b: also write NAME.h, which declares the font, the .bin's\n"
     "size and CRC and NAME_bin_matches; without it NAME.h is left alone",
     keyword("HEADER"), "--header", idleIn({}, kHeaderIdle)},
    {"--compress", flag([](Params& p) { p.compress = true; }), kNoError, kNoError,
     "逐个压缩字形位图(仍可随机读取), 用于-c与-b, 减小输出文件",
     "compress each glyph bitmap on its own (still read directly), with -c,\n"
     "-b and --binfont",
     keyword("COMPRESS"), "--compress"},
    {"--trim", flag([](Params& p) { p.trim = true; }), kNoError, kNoError,
     "去掉每个字形位图四周的空行与空列, 同时调整字形框与偏移, 显示效果不变; 用于-c与-b,\n"
     "--compress与--binfont总是去掉",
     "with -c and -b: store each glyph without its empty edge rows and\n"
     "columns, the box and offsets moved so LVGL draws the same (--compress\n"
     "and --binfont always do)",
     keyword("TRIM"), "--trim", idleIn({}, kTrimIdle)},
    {"--stride", number(legalLayoutBytes, [](Params& p, int64_t v) { p.rowStride = int32_t(v); }),
     {-21, "\"--stride\" Bitmap row stride no support, legal: 1,4,8,16,32,64"}, kNoError,
     "指定-c --bpp 8时每行位图补齐到的字节数, 可选的有1(默认值, 不补齐),4,8,16,32,64\n"
     "LVGL 9.3及以上版本直接读取对齐的位图(如GPU), 不再解包",
     "with -c --bpp 8: pad each bitmap row to 1 (default, no padding), 4, 8,\n"
     "16, 32 or 64 bytes, so LVGL 9.3 and later reads the glyphs in place",
     keyword("STRIDE"), "--stride N",
     inPlaceLayout([](const Params& p) { return int64_t{p.rowStride}; })},
    {"--align", number(legalLayoutBytes, [](Params& p, int64_t v) { p.bitmapAlign = int32_t(v); }),
     {-22, "\"--align\" Bitmap start address no support, legal: 1,4,8,16,32,64"}, kNoError,
     "指定-c --bpp 8时每个字形位图起始地址对齐的字节数, 可选的有1(默认值),4,8,16,32,64",
     "with -c --bpp 8: start each glyph bitmap on a multiple of 1 (default),\n"
     "4, 8, 16, 32 or 64 bytes",
     keyword("ALIGN"), "--align N",
     inPlaceLayout([](const Params& p) { return int64_t{p.bitmapAlign}; })},
    {"--preview", text(&Params::previewPath), {-25, "\"--preview\" Can not find a picture file name"}, kNoError,
     "输出PNG预览图: 用转换后的字体按LVGL 9标签的排版绘制文字(黑字白底, 1:1), 与设备上所见一致",
     "write PATH.png: a label drawn with the converted font as LVGL 9 lays it\n"
     "out, black on white at 1:1, just as the device shows it",
     ownKeyword("PREVIEW"), "--preview PATH.png", {}},
    {"--preview-text", text(&Params::previewText), {-26, "\"--preview-text\" Can not find a text"}, kNoError,
     "指定预览图的文字(UTF-8, 换行符分行), 默认为字体中的一些常用字符",
     "the preview's UTF-8 text, a line feed breaks the line (default: a few\n"
     "of the font's most common letters)",
     keyword("PREVIEW_TEXT"),
     "--preview-text TEXT", idleIn({}, kPreviewTextIdle)},
    {"--preview-scale",
     number([](int64_t v) { return v >= 1 && v <= 16; }, [](Params& p, int64_t v) { p.previewScale = int32_t(v); }),
     {-27, "\"--preview-scale\" Preview scale no support, range:1 <= scale <= 16"}, kNoError,
     "指定预览图的放大倍数, 范围1~16, 默认值1; 4及以上时画出像素网格, 基线与行框",
     "magnify the preview 1 (default) to 16 times; from 4 up with a pixel\n"
     "grid, the base line and the line box",
     keyword("PREVIEW_SCALE"),
     "--preview-scale N", idleIn(defaultIs("1"), kPreviewScaleIdle)},
    {"--sheet", text(&Params::sheetPath), {-28, "\"--sheet\" Can not find a picture file name"}, kNoError,
     "输出PNG字符总表: 按编码顺序列出全部字符, 每行标出首字符编码, 无字形的字符标红, 附字体信息",
     "write PATH.png: every letter in code order, each row labelled with its\n"
     "first code point, letters no font had in red, the font's facts below",
     ownKeyword("SHEET"), "--sheet PATH.png", {}},
    {"--color-format",
     choice("argb8888", "rgb565a8",
            [](Params& p, size_t i) { p.colourFormat = i == 0 ? ColourFormat::Argb8888 : ColourFormat::Rgb565A8; }),
     {-29, "\"--color-format\" Colour glyph format no support, legal: argb8888, rgb565a8"}, kNoError,
     "指定-c时彩色字形(如彩色表情字库)的存储格式, 可选的有argb8888(默认值, 每像素4字节),\n"
     "rgb565a8(RGB565加透明度平面, 每像素3字节)",
     "with -c: store colour glyphs (of a colour font such as an emoji font)\n"
     "as argb8888 (default, 4 bytes a pixel) or rgb565a8 (RGB565 and an\n"
     "alpha plane, 3 bytes a pixel)",
     keyword("COLOR_FORMAT"), "--color-format F", idleIn(defaultIs("argb8888", "-c"), kColourFormatIdle)},
    {"-j", number([](int64_t v) { return v <= kLargestJobs; }, [](Params& p, int64_t v) { p.jobs = int32_t(v); }),
     {-15, "\"-j\" Worker thread count no support, range:0 <= N <= 1024 (0: one per core)"}, kNoError,
     "指定渲染字形的工作线程数, 0(默认值)为每个CPU核心一个, 1为单线程",
     "worker threads that render the letters: 0 (default) one per core, 1 none",
     noKeyword("parallel"), "-j N", defaultIs("0")},
    {"--quiet", flag([](Params& p) { p.quiet = true; }), kNoError, kNoError,
     "只显示警告与错误(不显示参数, 字符数, 进度条与提示), 用于构建日志",
     "print only warnings and errors: no parameters, counts, progress or notes",
     noKeyword("always"), "--quiet"},
    {"--faces", endsScan(OptionKind::Faces), {-17, "\"--faces\" Can not find a font file"}, kNoError,
     "列出字库文件(如.ttc字体集)中的各个字体后退出: 序号, 字族名, 样式名, 字形数;\n"
     "用\"-t 字库文件#序号\"选取其中一个",
     "list the faces of a font file (such as a .ttc collection), then exit;\n"
     "take one with -t FILE#N",
     noKeyword("interactive"), "--faces FONT"},
    {"--sets", endsScan(OptionKind::Sets), kNoError, kNoError,
     "列出\"--set\"可用的字符集后退出: 名称, 字数, 内容与来源",
     "list the character sets --set takes, then exit",
     noKeyword("interactive"), "--sets"},
    {"--version", endsScan(OptionKind::Version), kNoError, kNoError, "显示版本号后退出",
     "print the version, then exit",
     noKeyword("interactive"),
     "--version"},
};

// The count is computed from the array, so a new row needs no other change here. The pointer
// refers to static storage and stays valid for the whole run.
OptionRows optionRows() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

// Matches the whole word, case included: "--siz" and "--Size" find nothing. Returns null for an
// unknown word, which callers must test, and otherwise a pointer into the table.
const OptionRow* findOption(const char* word) {
    for (const OptionRow& row : kRows)
        if (std::strcmp(word, row.word) == 0) return &row;
    return nullptr;
}

bool isLetterSource(const OptionRow& row) { return row.rules.letterSource; }

// Finds the first option whose setting cannot be combined with the rest of the run, judged by its
// value and not by whether it was typed. With --stride 4 --bpp 4 the value "4" differs from the
// default "1" and the depth conflict holds, so --stride is returned; --stride 1 passes with any
// form or depth.
OptionRefusal refusedOption(const Params& params) {
    for (const OptionRow& row : kRows) {
        const OptionRules& r = row.rules;
        // The test for `value` must come first: rows without one may have a null defaultValue, and
        // comparing a std::string with a null pointer is undefined.
        if (!r.value || std::to_string(r.value(params)) == r.defaultValue) continue;
        for (size_t i = 0; i < r.conflictCount; ++i)
            if (r.conflicts[i].holds(params)) return {&row, &r.conflicts[i]};
    }
    // An empty refusal means that no conflict was found. Otherwise both pointers lead into the
    // constant tables and need no freeing.
    return {};
}

// Lists the options that were given but have no effect in this run, in table order. given[i]
// belongs to kRows[i], so whoever fills it must use the same indices as optionRows().
std::vector<IdleOption> idleOptions(const Params& params, const std::vector<bool>& given) {
    std::vector<IdleOption> idle;
    // Stops at the shorter of the two, so a short or empty `given` is read within its bounds and
    // the rows beyond it count as not given.
    for (size_t i = 0; i < optionRows().count && i < given.size(); ++i) {
        // Without this test, options the user never typed would be reported: --level, for example,
        // is idle in every run without -b.
        if (!given[i]) continue;
        const OptionRules& r = kRows[i].rules;
        for (size_t k = 0; k < r.idleCount; ++k)
            if (r.idle[k].holds(params)) {
                idle.push_back({&kRows[i], r.idle[k].detail});
                // One reason per option is enough, so an option appears at most once in the
                // result.
                break;
            }
    }
    return idle;
}

// Found by asking the row's own check, so the words cannot drift from it:
// runs of three or more as "FIRST to LAST", other values one by one.
std::string legalValuesOf(const OptionRow& row) {
    const OptionArgument& a = row.argument;
    std::string words;
    auto add = [&words](const std::string& word) { words += (words.empty() ? "" : ", ") + word; };
    // A choice lists its words in row order and skips the null third place, so --metrics gives
    // "box, font".
    if (a.kind == OptionKind::Choice) {
        for (const char* choice : a.choices)
            if (choice) add(choice);
        return words;
    }
    // The other kinds have no set of values to list and give an empty string. This also keeps the
    // loop below from calling a `legal` that such rows do not set.
    if (a.kind != OptionKind::Number) return words;
    // The highest value tried. A row that accepted larger numbers would have its list cut off
    // here, so this must stay above the largest limit in the table. Asking starts at 0, which
    // gives "0 to 1024" for -j.
    constexpr int64_t kLargestAsked = 1 << 16;
    for (int64_t v = 0; v <= kLargestAsked; ++v) {
        if (!a.legal(v)) continue;
        int64_t last = v;
        while (last < kLargestAsked && a.legal(last + 1)) ++last;
        // A difference of 2 means three values. For --size the run 9 to 255 becomes "9 to 255";
        // for --bpp the run 1 to 2 is too short and is spelled out, giving "1, 2, 4, 8" with the
        // single values after it.
        if (last - v >= 2) add(std::to_string(v) + " to " + std::to_string(last));
        else
            for (int64_t one = v; one <= last; ++one) add(std::to_string(one));
        // Continues behind the run just written; without this its values would be found again as
        // shorter runs.
        v = last;
    }
    return words;
}

// Faces is the one kind that both ends the scan and needs a word after it. A new kind that takes
// an argument must be added here, since kinds not named count as taking none.
bool takesArgument(OptionKind kind) {
    return kind == OptionKind::Text || kind == OptionKind::Number || kind == OptionKind::Choice ||
           kind == OptionKind::List || kind == OptionKind::Faces;
}

// Turns an error code into its fixed text, without the offending item that --set and -r record in
// badItem. The result points at a string literal, so it may be kept and must not be freed.
const char* paramErrorMessage(int32_t code) {
    // Zero means no error and is answered before the search, so it is never compared with the
    // blank kNoError entries of the rows.
    if (code == 0) return nullptr;
    for (const OptionError& error : {kNoFontError, kNoLettersError})
        if (error.code == code) return error.message;
    for (const OptionRow& row : kRows) {
        // Both columns of a row are tried, as one option can fail in two ways: --set gives -23
        // when its name is absent and -24 when the name is unknown.
        if (row.error.code == code) return row.error.message;
        if (row.itemError.code == code) return row.itemError.message;
    }
    // A code that no entry carries gives null, the same answer as for zero, so null alone does not
    // tell success from an unknown code.
    return nullptr;
}

}  // namespace glyphsmith
