#include "app/font_pictures.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/font_face_path.h"
#include "charset/builtin_sets.h"
#include "render/thread_signals.h"
#include "render/thread_stacks.h"
#include "writers/kern_table.h"
#include "writers/label_layout.h"
#include "writers/label_picture.h"
#include "writers/letter_sheet.h"
#include "writers/png_file.h"
#include "writers/sheet_bands.h"
#include "writers/wide_codes.h"

namespace glyphsmith {

namespace {

constexpr char kPangram[] = "The quick brown fox jumps over the lazy dog";
// The most frequent Han letters of modern Chinese text, the most frequent first.
constexpr char kFrequentHan[] =
    "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多"
    "天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外但"
    "身些与高意进把法此实回二理美点月明";
constexpr size_t kSampleLineLetters = 16;
constexpr size_t kSampleLines = 3;
// A band thread's stack: drawing and deflating keep their tables on the heap
// or in a few KiB here; a small stack is made and dropped faster than the
// system's default one.
constexpr size_t kBandStackBytes = size_t{1} << 20;

void appendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The letters of UTF-8 `text`, in order.
std::vector<uint32_t> lettersOf(std::string_view text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? byte : byte & (0xFFu >> (length + 1));
        for (int k = 1; k < length && i + size_t(k) < text.size(); ++k) code = (code << 6) | (text[i + size_t(k)] & 0x3F);
        codes.push_back(code);
        i += size_t(length);
    }
    return codes;
}

bool has(const std::vector<uint32_t>& sorted, uint32_t code) {
    return std::binary_search(sorted.begin(), sorted.end(), code);
}

const char* formName(const Params& p) {
    if (p.form == OutputForm::Array) return "-c";
    if (p.form == OutputForm::LvglBinary) return "--binfont";
    return p.level == BinLevel::Level0 ? "-b --level 0" : "-b --level 1";
}

const char* hintingName(Hinting hinting) {
    return hinting == Hinting::Font ? "font" : hinting == Hinting::Light ? "light" : "none";
}

// The picture into its temporary and on to the disk; closePictures syncs
// it, so that one picture's wait on the disk holds up no other.
void writeOut(PendingOutput& file, const std::string& png) {
    std::fwrite(png.data(), 1, png.size(), file.stream);
    file.startWriting();  // a failure is kept for the close
}

// One band's IDAT chunk: its frame around its deflated bytes.
void writeIdatChunk(std::FILE* file, const IdatFrame& frame, const DeflatedRows& part) {
    std::fwrite(frame.head, 1, sizeof frame.head, file);
    std::fwrite(part.bytes.data(), 1, part.bytes.size(), file);
    std::fwrite(frame.crc, 1, sizeof frame.crc, file);
}

}  // namespace

int32_t FontPictures::threads() const {
    return params->jobs == 0 ? static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())) : params->jobs;
}

Failure FontPictures::draw(const FontModel& model) {
    if (preview && previewText.empty()) {
        // The sample takes only letters a font has, not those shown in the main font's missing-glyph shape.
        std::vector<uint32_t> mapped;
        for (const ModelGlyph& glyph : model.glyphs)
            if (glyph.mapped) mapped.push_back(glyph.image.code);
        previewText = sampleText(mapped);
    }
    for (uint32_t code : lettersOf(previewText))
        if (has(model.letters, code)) previewCodes.push_back(code);
    std::sort(previewCodes.begin(), previewCodes.end());
    previewCodes.erase(std::unique(previewCodes.begin(), previewCodes.end()), previewCodes.end());
    // The sheet's glyphs are read back as each band draws them.
    if (Failure why = readPreviewFont(model, [this](uint32_t code) { return has(previewCodes, code); }, font))
        return why;
    if (!sheet) {
        if (Failure why = drawPreview()) return why;
        return closePictures();
    }
    captionShape = sheetCaption(*params, model.walk, FlashBytes{999999999999, "in the C arrays"});
    sheetPicture = startSheet(font, captionShape);
    if (sheetFile != nullptr) {
        std::string head;
        if (Failure why = palettePngHead(sheetPicture.picture.width, sheetPicture.picture.height,
                                         sheetPicture.picture.palette, head))
            return why;
        std::fwrite(head.data(), 1, head.size(), sheetFile->stream);
    }
    // The preview is drawn while the sheet's bands are.
    if (Failure why = drawAndDeflateSheet(model, [this] { return preview ? drawPreview() : Failure(); })) return why;
    // The C arrays' size follows from the model; the files' only once written.
    if (params->form != OutputForm::Array) return closePictures();
    FlashBytes flash = flashBytesOf(*params, model.walk, model.facts.kerning, nullptr, needsWideCodes(model.letters));
    return finishSheet(sheetCaption(*params, model.walk, flash));
}

Failure FontPictures::drawPreview() {
    LabelLayout layout = layOutLabel(font, previewText);
    if (layout.malformed) return "--preview-text is not UTF-8 text";
    missing = layout.missing;
    Picture label = drawLabel(font, layout);
    int32_t scale = params->previewScale;
    // Black on white is grey; colour glyphs and the marks are not.
    bool colour = std::any_of(font.glyphs.begin(), font.glyphs.end(), [](const PreviewGlyph& g) { return g.colour; });
    if (Failure why = encodePng(magnifyLabel(label, font, layout, scale), scale < kMarkedScale && !colour, previewPng))
        return why;
    if (previewFile != nullptr) writeOut(*previewFile, previewPng);
    return {};
}

Failure FontPictures::closePictures() {
    try {
        if (previewFile != nullptr && previewFile->stream != nullptr && !previewPng.empty()) previewFile->close();
        if (sheetFile != nullptr && sheetFile->stream != nullptr && sheetFinished) sheetFile->close();
    } catch (const std::runtime_error& e) {  // this may run on the pictures' own thread
        return e.what();
    }
    return {};
}

// The sheet's bands drawn and deflated side by side on as many threads as
// the run's -j, `meanwhile` on this thread first (with -j 1 all on this one);
// each band is written to the sheet's file once those above it are, and the
// file is synced as it grows, so that little is left to wait for at its close.
Failure FontPictures::drawAndDeflateSheet(const FontModel& model, const std::function<Failure()>& meanwhile) {
    constexpr size_t kSyncEvery = size_t(1) << 18;
    const int32_t bands = sheetBandCount(sheetPicture);
    sheetParts.assign(size_t(bands), DeflatedRows());
    std::vector<Failure> failures(static_cast<size_t>(bands));
    std::vector<IdatFrame> frames(static_cast<size_t>(bands));
    std::vector<bool> drawn(static_cast<size_t>(bands), false);
    std::mutex writing;
    int32_t written = 0;  // bands in the file
    size_t unsynced = 0;
    auto bitmaps = [&model](size_t index, std::vector<uint8_t>& bytes) { return readGlyphBitmap(model, index, bytes); };
    auto writeDrawn = [&] {  // under `writing`
        for (; written < bands && drawn[size_t(written)] && !failures[size_t(written)]; ++written) {
            DeflatedRows& part = sheetParts[size_t(written)];
            writeIdatChunk(sheetFile->stream, frames[size_t(written)], part);
            unsynced += part.bytes.size();
            part.bytes = DeflateBytes();  // its checksum and length are what the rest needs
            if (unsynced >= kSyncEvery) {
                sheetFile->syncMeanwhile();
                unsynced = 0;
            }
        }
    };
    std::atomic<int32_t> next{0};
    auto drawBands = [&] {
        for (int32_t b = next++; b < bands; b = next++) {
            failures[size_t(b)] = drawAndDeflateBand(sheetPicture, font, b, bitmaps, sheetParts[size_t(b)]);
            if (sheetFile == nullptr) continue;
            frames[size_t(b)] = idatFrame(sheetParts[size_t(b)]);
            std::lock_guard<std::mutex> lock(writing);
            drawn[size_t(b)] = true;
            writeDrawn();
        }
    };
    std::vector<std::thread> workers;
    try {
        SignalsHeldForNewThreads held;  // the signals stay with the run's cleanup
        ThreadStacksOfSize stacks(kBandStackBytes);
        for (int32_t t = 0; t < std::min(threads(), bands) && threads() > 1; ++t) workers.emplace_back(drawBands);
    } catch (const std::system_error&) {
        // no more threads: this one draws the bands left
    }
    Failure meanwhileFailure;
    try {
        meanwhileFailure = meanwhile();
    } catch (...) {
        next = bands;
        for (std::thread& worker : workers) worker.join();
        throw;
    }
    drawBands();
    for (std::thread& worker : workers) worker.join();
    if (meanwhileFailure) return meanwhileFailure;
    for (const Failure& why : failures)
        if (why) return why;
    return {};
}

Failure FontPictures::finishSheet(const std::vector<std::string>& caption) {
    printCaption(sheetPicture, caption);
    IndexedPicture& picture = sheetPicture.picture;
    int32_t top = sheetPicture.captionTop;
    sheetParts.emplace_back();
    DeflatedRows& part = sheetParts.back();
    deflateRows(picture.row(top), size_t(picture.width), picture.height - top, true, part);
    sheetFinished = true;
    if (sheetFile == nullptr) return closePictures();
    // The bands are in the file already: the caption's rows and the end follow.
    writeIdatChunk(sheetFile->stream, idatFrame(part), part);
    std::string tail = palettePngTail(sheetParts);
    std::fwrite(tail.data(), 1, tail.size(), sheetFile->stream);
    sheetFile->startWriting();
    return closePictures();
}

std::string sampleText(const std::vector<uint32_t>& letters) {
    std::string text;
    std::vector<uint32_t> shown;  // sorted
    size_t lines = 0;
    bool pangram = std::all_of(std::begin(kPangram), std::end(kPangram) - 1,
                               [&](char c) { return has(letters, static_cast<unsigned char>(c)); });
    if (pangram) {
        text = kPangram;
        shown = lettersOf(kPangram);
        std::sort(shown.begin(), shown.end());
        lines = 1;
    }
    std::vector<uint32_t> order;
    std::vector<bool> ordered(0x110000, false);  // every code point
    for (std::string_view set : {std::string_view(kFrequentHan), CommonHanText})
        for (uint32_t code : lettersOf(set))
            if (code < ordered.size() && !ordered[code] && has(letters, code)) {
                ordered[code] = true;
                order.push_back(code);
            }
    for (uint32_t code : letters)
        if (code >= ordered.size() || !ordered[code]) order.push_back(code);
    size_t onLine = 0;
    for (uint32_t code : order) {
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

void preparePictures(const Params& p, FontPictures& pictures) {
    pictures.sheet = !p.sheetPath.empty();
    pictures.preview = !p.previewPath.empty();
    pictures.previewText = p.previewText;
    pictures.params = &p;
    pictures.font.bpp = p.bpp;
    pictures.font.form = p.form;
}

std::vector<std::string> pictureTargetsOf(const Params& p) {
    std::vector<std::string> targets;
    if (!p.previewPath.empty()) targets.push_back(p.previewPath);
    if (!p.sheetPath.empty()) targets.push_back(p.sheetPath);
    return targets;
}

std::vector<std::string> sheetCaption(const Params& p, const WalkReport& report, const FlashBytes& flash) {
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
            " letters, flash " + std::to_string(flash.bytes) + " B " + flash.where,
    };
    if (report.missing > 0) caption.push_back("red: " + std::to_string(report.missing) + " letters no font had");
    return caption;
}

FlashBytes flashBytesOf(const Params& p, const WalkReport& report, const std::vector<KernPair>& kerning,
                        std::FILE* file, bool wideCodes) {
    if (p.form != OutputForm::Array) {
        std::fflush(file);
        long end = std::ftell(file);
        return {end < 0 ? 0 : end, p.form == OutputForm::LvglBinary ? "in the .fnt" : "in the .bin"};
    }
    constexpr int64_t kDescriptorBytes = 8;  // lv_font_fmt_txt_glyph_dsc_t
    const int64_t kCodeBytes = wideCodes ? 4 : 2;  // an entry of unicode_list, which ends with a 0
    int64_t bytes = report.storedBytes + kDescriptorBytes * report.letters + kCodeBytes * (report.letters + 1);
    KernTable table = kernTableFor(kerning);
    if (!table.empty())
        bytes += int64_t(table.classes ? table.classTableBytes : table.pairTableBytes) + kCodeBytes * int64_t(table.letters.size());
    return {bytes, "in the C arrays"};
}


}  // namespace glyphsmith
