#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace glyphsmith {

// The console progress line: caption, 50 cells and a percentage, redrawn in
// place with a carriage return.
struct ProgressBar {
    char fillChar = '*';
    char emptyChar = ' ';
    int32_t total = 100;
    int32_t start = 0;
    char cells[51] = {};
    std::string caption;
    int32_t step = 0;
    std::FILE* out = stdout;
    int32_t flushedPercent = -1;

    void update(int32_t step, const char* caption = nullptr);
    void finish();

  private:
    void writeLine(int32_t percent);
};

}  // namespace glyphsmith
