#pragma once
#include <cstdio>
#include <string>

#include "render/font_renderer.h"

using namespace glyphsmith;

// What one writer call produced: both files' bytes and the console text.
struct WriterRun {
    bool wrote = false;
    std::string c;
    std::string bin;
    std::string out;
    std::string err;
    std::string error;  // what() of an exception, empty when none was thrown
};

enum class WriterKind { Array, BinLevel0, BinLevel1 };

// Runs one writer on `text` with the renderer set to `size` and `bpp`.
WriterRun runWriter(WriterKind kind, const std::string& fontPath, const std::string& text, uint32_t size,
                    int32_t bpp, const std::string& objectName = "myFont");

// The little-endian unsigned number of `bytes` bytes at `offset`.
uint32_t readLittleEndian(const std::string& data, size_t offset, int bytes);
