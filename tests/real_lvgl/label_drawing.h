#pragma once
#include <map>
#include <string>
#include <vector>

#include "grey_picture.h"

// One generated font as the tests hand it to LVGL.
struct GeneratedFont {
    std::string source;  // the generated .c
    std::string bin;     // its .bin for the binary forms, empty for -c
    std::string object;  // the lv_font_t object's name
};

struct PixelArea {
    long long x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool empty() const { return x1 < 0; }
    bool inside(const PixelArea& outer) const {
        return !empty() && x1 >= outer.x1 && y1 >= outer.y1 && x2 <= outer.x2 && y2 <= outer.y2;
    }
};

// What tests/real_lvgl/draw_label.c drew and printed.
struct LabelDrawing {
    bool drawn = false;
    std::string log;  // the build's and the program's messages, for failure output
    std::map<std::string, std::vector<long long>> figures;
    GreyPicture picture;
    std::string pngPath;

    long long figure(const std::string& name) const;  // first number of a figure line, -1 if missing
    PixelArea area(const std::string& name) const;    // an x1 y1 x2 y2 figure
};

// Builds draw_label.c with `font` against LVGL `version` in `workDir`, draws
// the UTF-8 text of `textFile` and keeps the picture as NAME.pgm and NAME.png
// (three times enlarged) in realLvglPictureDir(). `options` are more of
// draw_label's words, e.g. "-u" for underlined text.
LabelDrawing drawLabel(const std::string& version, const GeneratedFont& font, const std::string& textFile,
                       const std::string& workDir, const std::string& name, const std::string& options = "");

// Where the pictures stay for looking at: GS_BINARY_DIR/real-lvgl-pictures, made when missing.
std::string realLvglPictureDir();
