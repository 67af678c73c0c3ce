#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/params.h"
#include "render/glyph.h"
#include "writers/letter_walk.h"
#include "writers/font_model.h"
#include "writers/preview_font.h"

namespace glyphsmith {

// The pictures a run draws of its font (--preview, --sheet): the target
// files, and the stored glyphs they need, kept while the walk hands them out.
struct FontPictures {
    bool preview = false;
    bool sheet = false;
    std::string previewText;             // the label's text: --preview-text, or a sample of the font's letters
    std::vector<uint16_t> previewCodes;  // its letters the font holds, sorted, each once
    PreviewFont font;

    bool wanted() const { return preview || sheet; }
    // Reads what the pictures show of the finished font: every descriptor,
    // the stored bitmaps of the letters they draw.
    Failure read(const FontModel& model);
};

// What the run's pictures need before the walk, from the options and the
// sorted letters of the font.
FontPictures picturesFor(const Params& p, const std::vector<uint16_t>& letters);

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
                        std::FILE* file);

// Draws the wanted pictures of the font read from its model and
// writes each as a PNG into its output, --preview first; `missing` gets the
// preview's letters the font lacks. Why it failed, or an empty text.
std::string drawPictures(const Params& p, const FontPictures& pictures, const WalkReport& report, const FlashBytes& flash,
                         const std::vector<std::FILE*>& files, std::vector<uint32_t>& missing);

// A few lines of the font's own letters, the most common first: the Latin
// pangram when the font has every letter of it, then the letters of GB 2312
// in its order, then the others by code.
std::string sampleText(const std::vector<uint16_t>& letters);

// The sheet's caption: font and face, size, depth, hinting, metrics, form,
// letter count and `flashBytes`, the bytes of the font's data as `flashWhere` says.
std::vector<std::string> sheetCaption(const Params& p, const WalkReport& report, int64_t flashBytes,
                                      const std::string& flashWhere);

}  // namespace glyphsmith
