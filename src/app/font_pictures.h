#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/params.h"
#include "app/pending_output.h"
#include "render/glyph.h"
#include "writers/letter_walk.h"
#include "writers/font_model.h"
#include "writers/letter_sheet.h"
#include "writers/png_file.h"
#include "writers/preview_font.h"

namespace glyphsmith {

// The pictures a run draws of its font (--preview, --sheet), drawn from the
// font's model while its serialiser stores it, the sheet's caption once the
// font's size in flash is known: from the model for -c, from the written
// file for the other forms. The preview is written into its temporary and
// handed to the disk as soon as it is whole, the sheet band by band as its
// bands are deflated; both are synced and closed once the sheet is whole, so
// that their writing and syncing also go on beside the serialiser's.
struct FontPictures {
    const Params* params = nullptr;
    bool preview = false;
    bool sheet = false;
    std::string previewText;             // the label's text: --preview-text, or (once drawn) a sample of the font's letters
    std::vector<uint32_t> previewCodes;  // its letters the font holds, sorted, each once
    std::vector<std::string> captionShape;  // the sheet's caption with room for any flash figure
    PreviewFont font;
    std::vector<uint32_t> missing;  // the preview's letters the font lacks
    std::string previewPng;
    Sheet sheetPicture;
    std::vector<DeflatedRows> sheetParts;  // the rows above the caption, deflated (their bytes dropped once written)
    PendingOutput* previewFile = nullptr;  // where each goes; replaced with the font's outputs
    PendingOutput* sheetFile = nullptr;
    bool sheetFinished = false;

    bool wanted() const { return preview || sheet; }
    // Reads the finished font and draws: the whole preview, the sheet up to
    // its caption (for -c with it), each whole picture written and closed.
    Failure draw(const FontModel& model);
    // Prints the sheet's caption, ends its PNG, writes and closes it.
    Failure finishSheet(const std::vector<std::string>& caption);
    Failure drawPreview();
    Failure closePictures();  // syncs and closes those written
    Failure drawAndDeflateSheet(const FontModel& model, const std::function<Failure()>& meanwhile);
    int32_t threads() const;  // the run's -j
};

// What the run's pictures need before the walk, from the options.
void preparePictures(const Params& p, FontPictures& pictures);

// The PNG targets of the run, --preview first.
std::vector<std::string> pictureTargetsOf(const Params& p);

// The bytes the font's data takes in the device's flash, and where: the
// .fnt or the .bin as written (`file` is its stream), or for -c the glyph
// bitmaps as stored with the descriptors, the code list and the kerning.
struct FlashBytes {
    int64_t bytes = 0;
    std::string where;
};
FlashBytes flashBytesOf(const Params& p, const WalkReport& report, const std::vector<KernPair>& kerning,
                        std::FILE* file, bool wideCodes);

// A few lines of the font's own letters (sorted), the most common first:
// the Latin pangram when the font has every letter of it, then the most
// frequent Han letters, then the rest of GB 2312 in its order, then the others by code.
std::string sampleText(const std::vector<uint32_t>& letters);

// The sheet's caption: font and face, size, depth, hinting, metrics, form,
// letter count and `flashBytes`, the bytes of the font's data as `flashWhere` says.
std::vector<std::string> sheetCaption(const Params& p, const WalkReport& report, const FlashBytes& flash);

}  // namespace glyphsmith
