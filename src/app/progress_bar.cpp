#include "app/progress_bar.h"

#include <cstring>

namespace glyphsmith {

namespace {

// The blanks wipe what a longer caption left of the line before; the return goes back to its start.
const char kRedrawEnding[] = "       \r";

}  // namespace

// "CAPTION[CELLS][P%]" and its ending assembled by hand: the bar is redrawn
// for every letter, on the writer's thread, and printf's formatting would cost
// the walk more than the letter's own writing.
void ProgressBar::writeLine(int32_t percent, const char* ending) {
    char line[128];
    const size_t captionLength = std::strlen(caption.c_str());
    if (captionLength > 32 || percent < 0 || percent > 999) {
        std::fprintf(out, "%s[%-50s][%d%%]%s", caption.c_str(), cells, percent, ending);
        return;
    }
    char* at = line;
    std::memcpy(at, caption.c_str(), captionLength);
    at += captionLength;
    *at++ = '[';
    const size_t cellCount = std::strlen(cells);
    std::memcpy(at, cells, cellCount);
    at += cellCount;
    for (size_t pad = cellCount; pad < 50; ++pad) *at++ = ' ';
    *at++ = ']';
    *at++ = '[';
    if (percent >= 100) *at++ = static_cast<char>('0' + percent / 100);
    if (percent >= 10) *at++ = static_cast<char>('0' + percent / 10 % 10);
    *at++ = static_cast<char>('0' + percent % 10);
    *at++ = '%';
    *at++ = ']';
    const size_t endingLength = std::strlen(ending);
    std::memcpy(at, ending, endingLength);
    at += endingLength;
    std::fwrite(line, 1, static_cast<size_t>(at - line), out);
}

void ProgressBar::update(int32_t newStep, const char* newCaption) {
    step = newStep;
    if (newCaption && newCaption != caption.c_str()) caption = newCaption;

    const int64_t divisor = static_cast<int64_t>(total) - start;
    // Only a misused bar has no steps at all; show it as complete rather than divide by zero.
    const int32_t percent =
        divisor == 0 ? 100 : static_cast<int32_t>(static_cast<int64_t>(step) * 100 / divisor);
    if (percent != cellsPercent || fillChar != cellsFill || emptyChar != cellsEmpty) {
        const int32_t half = percent / 2;
        for (int32_t k = 0; k < 50; ++k) cells[k] = k <= half ? fillChar : emptyChar;
        cells[50] = '\0';
        cellsPercent = percent;
        cellsFill = fillChar;
        cellsEmpty = emptyChar;
    }
    lastPercent = percent;
    if (shown != ProgressShown::Redrawn) return;

    writeLine(percent, kRedrawEnding);
    // Every redraw is written; the console is pushed only when the figure moves.
    if (percent != flushedPercent) std::fflush(out);
    flushedPercent = percent;
}

void ProgressBar::finish() {
    if (shown == ProgressShown::Redrawn) std::fputc('\n', out);
    // Where nothing is redrawn the last line is all there is, without the blanks and the return that would wipe a redraw.
    if (shown == ProgressShown::FinalLine && lastPercent >= 0) writeLine(lastPercent, "\n");
    std::fflush(out);
    std::memset(cells, 0, sizeof cells);
    cellsPercent = -1;
    std::string().swap(caption);
}

}  // namespace glyphsmith
