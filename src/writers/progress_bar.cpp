#include "writers/progress_bar.h"

#include <cstring>

namespace glyphsmith {

void ProgressBar::update(int32_t newStep, const char* newCaption) {
    step = newStep;
    if (newCaption && newCaption != caption.c_str()) caption = newCaption;

    const int64_t divisor = static_cast<int64_t>(total) - start;
    // Only a misused bar has no steps at all; show it as complete rather than divide by zero.
    const int32_t percent =
        divisor == 0 ? 100 : static_cast<int32_t>(static_cast<int64_t>(step) * 100 / divisor);
    const int32_t half = percent / 2;
    for (int32_t k = 0; k < 50; ++k) cells[k] = k <= half ? fillChar : emptyChar;
    cells[50] = '\0';

    std::fprintf(out, "%s[%-50s][%d%%]       \r", caption.c_str(), cells, percent);
    // Every redraw is written; the console is pushed only when the figure moves.
    if (percent != flushedPercent) std::fflush(out);
    flushedPercent = percent;
}

void ProgressBar::finish() {
    std::fputc('\n', out);
    std::fflush(out);
    std::memset(cells, 0, sizeof cells);
    std::string().swap(caption);
}

}  // namespace glyphsmith
