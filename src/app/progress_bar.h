#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace glyphsmith {

// How the progress line reaches standard output.
enum class ProgressShown {
    Redrawn,    // a terminal: redrawn in place for every letter
    FinalLine,  // a pipe, a file, a build log: only the last line, once, when the bar finishes
    Hidden,     // --quiet: nothing at all
};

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
    ProgressShown shown = ProgressShown::Redrawn;
    int32_t lastPercent = -1;  // of the last update, -1 before the first

    void update(int32_t step, const char* caption = nullptr);
    void finish();

  private:
    void writeLine(int32_t percent, const char* ending);

    // What `cells` were last drawn for: most letters move neither figure nor cell.
    int32_t cellsPercent = -1;
    char cellsFill = 0, cellsEmpty = 0;
};

}  // namespace glyphsmith
