#include "app/font_pictures.h"

#include <algorithm>
#include <string_view>

#include "app/font_face_path.h"
#include "charset/builtin_sets.h"
#include "writers/kern_table.h"
#include "writers/label_layout.h"
#include "writers/label_picture.h"
#include "writers/letter_sheet.h"
#include "writers/png_file.h"

namespace glyphsmith {

namespace {

constexpr char kPangram[] = "The quick brown fox jumps over the lazy dog";
constexpr size_t kSampleLineLetters = 16;
constexpr size_t kSampleLines = 3;

void appendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The BMP letters of UTF-8 `text`, in order (the built-in sets hold nothing else).
std::vector<uint16_t> lettersOf(std::string_view text) {
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? byte : byte & (0xFFu >> (length + 1));
        for (int k = 1; k < length && i + size_t(k) < text.size(); ++k) code = (code << 6) | (text[i + size_t(k)] & 0x3F);
        if (code <= 0xFFFF) codes.push_back(static_cast<uint16_t>(code));
        i += size_t(length);
    }
    return codes;
}

bool has(const std::vector<uint16_t>& sorted, uint32_t code) {
    return code <= 0xFFFF && std::binary_search(sorted.begin(), sorted.end(), static_cast<uint16_t>(code));
}

const char* formName(const Params& p) {
    if (p.form == OutputForm::Array) return "-c";
    if (p.form == OutputForm::LvglBinary) return "--binfont";
    return p.level == BinLevel::Level0 ? "-b --level 0" : "-b --level 1";
}

const char* hintingName(Hinting hinting) {
    return hinting == Hinting::Font ? "font" : hinting == Hinting::Light ? "light" : "none";
}

}  // namespace

Failure FontPictures::read(const FontModel& model) {
    return readPreviewFont(model, [this](uint16_t code) { return sheet || has(previewCodes, code); }, font);
}

std::string sampleText(const std::vector<uint16_t>& letters) {
    std::string text;
    std::vector<uint16_t> shown;  // sorted
    size_t lines = 0;
    bool pangram = std::all_of(std::begin(kPangram), std::end(kPangram) - 1,
                               [&](char c) { return has(letters, static_cast<unsigned char>(c)); });
    if (pangram) {
        text = kPangram;
        shown = lettersOf(kPangram);
        std::sort(shown.begin(), shown.end());
        lines = 1;
    }
    std::vector<uint16_t> order;
    for (uint16_t code : lettersOf(CommonHanText))
        if (has(letters, code)) order.push_back(code);
    std::vector<uint16_t> common = order;
    std::sort(common.begin(), common.end());
    for (uint16_t code : letters)
        if (!std::binary_search(common.begin(), common.end(), code)) order.push_back(code);
    size_t onLine = 0;
    for (uint16_t code : order) {
        if (lines >= kSampleLines) break;
        if (code == ' ' || lvglZeroWidthMark(code) || std::binary_search(shown.begin(), shown.end(), code)) continue;
        if (onLine == 0 && !text.empty()) text += '\n';
        appendUtf8(text, code);
        if (++onLine == kSampleLineLetters) {
            onLine = 0;
            ++lines;
        }
    }
    return text;
}

FontPictures picturesFor(const Params& p, const std::vector<uint16_t>& letters) {
    FontPictures pictures;
    pictures.sheet = !p.sheetPath.empty();
    pictures.preview = !p.previewPath.empty();
    if (pictures.preview) {
        pictures.previewText = p.previewText.empty() ? sampleText(letters) : p.previewText;
        for (uint16_t code : lettersOf(pictures.previewText))
            if (has(letters, code)) pictures.previewCodes.push_back(code);
        std::sort(pictures.previewCodes.begin(), pictures.previewCodes.end());
        pictures.previewCodes.erase(std::unique(pictures.previewCodes.begin(), pictures.previewCodes.end()),
                                    pictures.previewCodes.end());
    }
    pictures.font.bpp = p.bpp;
    pictures.font.form = p.form;
    return pictures;
}

std::vector<std::string> pictureTargetsOf(const Params& p) {
    std::vector<std::string> targets;
    if (!p.previewPath.empty()) targets.push_back(p.previewPath);
    if (!p.sheetPath.empty()) targets.push_back(p.sheetPath);
    return targets;
}

std::vector<std::string> sheetCaption(const Params& p, const WalkReport& report, int64_t flashBytes,
                                      const std::string& flashWhere) {
    FontFacePath named = splitFacePath(p.fontFile);
    std::string file = named.file.substr(named.file.find_last_of("/\\") == std::string::npos
                                             ? 0
                                             : named.file.find_last_of("/\\") + 1);
    std::string font = "font " + file + " face " + std::to_string(named.face.value_or(0));
    if (!p.fallbackFonts.empty()) font += " + " + std::to_string(p.fallbackFonts.size()) + " fallback";
    std::vector<std::string> caption{
        font,
        "size " + std::to_string(p.size) + " px, " + std::to_string(p.bpp) + " bpp, hinting " + hintingName(p.hinting) +
            ", metrics " + (p.metrics == Advance::FontAdvance ? "font" : "box"),
        std::string("form ") + formName(p) + (p.compress ? " --compress" : "") + ", " + std::to_string(report.letters) +
            " letters, flash " + std::to_string(flashBytes) + " B " + flashWhere,
    };
    if (report.missing > 0) caption.push_back("red: " + std::to_string(report.missing) + " letters no font had");
    return caption;
}

FlashBytes flashBytesOf(const Params& p, const WalkReport& report, const std::vector<KernPair>& kerning,
                        std::FILE* file) {
    if (p.form != OutputForm::Array) {
        std::fflush(file);
        long end = std::ftell(file);
        return {end < 0 ? 0 : end, p.form == OutputForm::LvglBinary ? "in the .fnt" : "in the .bin"};
    }
    constexpr int64_t kDescriptorBytes = 8;  // lv_font_fmt_txt_glyph_dsc_t
    constexpr int64_t kCodeBytes = 2;        // a uint16_t of unicode_list, which ends with a 0
    int64_t bytes = report.storedBytes + kDescriptorBytes * report.letters + kCodeBytes * (report.letters + 1);
    KernTable table = kernTableFor(kerning);
    if (!table.empty())
        bytes += int64_t(table.classes ? table.classTableBytes : table.pairTableBytes) + kCodeBytes * int64_t(table.letters.size());
    return {bytes, "in the C arrays"};
}

std::string drawPictures(const Params& p, const FontPictures& pictures, const WalkReport& report, const FlashBytes& flash,
                         const std::vector<std::FILE*>& files, std::vector<uint32_t>& missing) {
    const PreviewFont& font = pictures.font;
    size_t next = 0;
    if (pictures.preview) {
        LabelLayout layout = layOutLabel(font, pictures.previewText);
        if (layout.malformed) return "--preview-text is not UTF-8 text";
        missing = layout.missing;
        Picture label = drawLabel(font, layout);
        bool marked = p.previewScale >= kMarkedScale;
        // Black on white is grey; colour glyphs and the marks are not.
        bool colour = std::any_of(font.glyphs.begin(), font.glyphs.end(), [](const PreviewGlyph& g) { return g.colour; });
        std::string failure =
            writePng(files[next++], magnifyLabel(label, font, layout, p.previewScale), !marked && !colour);
        if (!failure.empty()) return p.previewPath + ": " + failure;
    }
    if (pictures.sheet) {
        std::string failure = writePng(files[next++], drawSheet(font, sheetCaption(p, report, flash.bytes, flash.where)), false);
        if (!failure.empty()) return p.sheetPath + ": " + failure;
    }
    return {};
}

}  // namespace glyphsmith
