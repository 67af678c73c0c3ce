/*
 * Paints a laid-out label at 1:1 and enlarges the result for inspection. drawLabel sends each
 * placed letter to drawGlyph or drawPlaceholder, both of which test every pixel against the clip
 * area before writing it. magnifyLabel repeats each pixel as a square block and mixes the marks in
 * afterwards, taking their places from the same layout, which must therefore be the one the label
 * was drawn from.
 */
#include "writers/label_picture.h"

#include <algorithm>

namespace glyphsmith {

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kGrid{160, 160, 160};
const Rgb kLineBox{40, 160, 60};
const Rgb kBaseLine{40, 90, 230};

bool inClip(const ClipArea& clip, int32_t x, int32_t y) {
    return x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2;
}

// The magnified label's marks: the pixel grid faint, then each line's box and its base line.
void markLines(Picture& big, const PreviewFont& font, const LabelLayout& layout, int32_t scale) {
    // Tints the first row and column of each magnified pixel.
    for (int32_t y = 0; y < big.height; ++y)
        for (int32_t x = 0; x < big.width; ++x)
            if (x % scale == 0 || y % scale == 0) big.mix(x, y, kGrid, 48);
    for (int32_t top = 0; top < layout.height; top += font.lineHeight) {
        int32_t y1 = top * scale, y2 = (top + font.lineHeight) * scale - 1;
        for (int32_t x = 0; x < big.width; ++x) {
            big.mix(x, y1, kLineBox, 200);
            big.mix(x, y2, kLineBox, 200);
        }
        for (int32_t y = y1; y <= y2; ++y) {
            big.mix(0, y, kLineBox, 200);
            big.mix(big.width - 1, y, kLineBox, 200);
        }
        // The base line runs along the top of the first row below it.
        int32_t baseY = (top + font.lineHeight - font.baseLine) * scale;
        // With a base line of 0 the mark would fall one row below the box, so it is held at y2: at
        // line height 20 and scale 4, 80 becomes 79.
        for (int32_t x = 0; x < big.width; ++x) big.mix(x, std::min(baseY, y2), kBaseLine, 200);
    }
}

}  // namespace

void drawGlyph(Picture& picture, const PreviewFont& font, const PreviewGlyph& glyph, int32_t penX, int32_t lineTop,
               Rgb ink, const ClipArea& clip) {
    int32_t left = penX + glyph.ofsX;
    int32_t top = lineTop + (font.lineHeight - font.baseLine) - glyph.rows - glyph.ofsY;
    for (int32_t y = 0; y < glyph.rows; ++y)
        for (int32_t x = 0; x < glyph.boxWidth; ++x) {
            int32_t px = left + x, py = top + y;
            if (!inClip(clip, px, py)) continue;
            if (glyph.colour) {
                // LVGL draws a colour glyph as an image: its own colours, whatever the label's.
                const uint8_t* pixel = glyph.bytes.empty() ? nullptr : &glyph.bytes[(size_t(y) * size_t(glyph.boxWidth) + size_t(x)) * 4];
                if (pixel) picture.mix(px, py, Rgb{pixel[2], pixel[1], pixel[0]}, pixel[3]);
                continue;
            }
            picture.mix(px, py, ink, coverageAt(glyph, font.bpp, x, y));
        }
}

void drawPlaceholder(Picture& picture, const PreviewFont& font, int32_t penX, int32_t lineTop, Rgb ink,
                     const ClipArea& clip) {
    if (font.lineHeight / 2 == 0) return;  // LVGL draws nothing for a box of no width
    // The right edge is inclusive: line height 20 gives an advance of 12 and columns penX to penX
    // + 11.
    int32_t x1 = penX, x2 = penX + placeholderAdvance(font) - 1;
    int32_t y1 = lineTop, y2 = lineTop + font.lineHeight - 1;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            if ((x == x1 || x == x2 || y == y1 || y == y2) && inClip(clip, x, y)) picture.set(x, y, ink);
}

Picture drawLabel(const PreviewFont& font, const LabelLayout& layout) {
    // The picture needs at least one pixel, but the clip keeps the true size: at width 0 its right
    // edge is -1 and nothing is drawn.
    Picture picture(std::max(1, layout.width), std::max(1, layout.height));
    // The label clips what it draws to its own area.
    ClipArea clip{0, 0, layout.width - 1, layout.height - 1};
    for (const PlacedLetter& letter : layout.letters) {
        if (letter.glyph != nullptr)
            drawGlyph(picture, font, *letter.glyph, letter.penX, letter.lineTop, kBlack, clip);
        else
            drawPlaceholder(picture, font, letter.penX, letter.lineTop, kBlack, clip);
    }
    return picture;
}

Picture magnifyLabel(const Picture& label, const PreviewFont& font, const LabelLayout& layout, int32_t scale) {
    // Also keeps a scale of 0 from reaching the divisions below.
    if (scale <= 1) return label;
    Picture big(label.width * scale, label.height * scale);
    for (int32_t y = 0; y < big.height; ++y) {
        const uint8_t* source = label.at(0, y / scale);
        uint8_t* row = big.at(0, y);
        // At scale 4 the columns 4 to 7 all copy the three bytes of source pixel 1.
        for (int32_t x = 0; x < big.width; ++x) std::copy_n(source + (x / scale) * 3, 3, row + x * 3);
    }
    if (scale >= kMarkedScale && layout.width > 0) markLines(big, font, layout, scale);
    return big;
}

}  // namespace glyphsmith
