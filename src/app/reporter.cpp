/*
 * Writes report lines to standard error behind a prefix for their level. Both printers drop notes
 * while notesShown is false and flush standard output before they write; one formats into a string
 * first, the other passes its text on unformatted.
 */
#include "app/reporter.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace glyphsmith {

namespace {

bool notesShown = true;

const char* prefixOf(Level level) {
    switch (level) {
        case Level::Note: return "glyphsmith: note: ";
        case Level::Warning: return "glyphsmith: warning: ";
        case Level::Error: break;
    }
    return "glyphsmith: error: ";
}

}  // namespace

void showNotes(bool shown) { notesShown = shown; }

// The whole line goes out in one write, as one line should.
void reportLine(Level level, const char* format, ...) {
    if (level == Level::Note && !notesShown) return;
    va_list arguments, again;
    va_start(arguments, format);
    // The measuring pass uses up `arguments`, so the writing pass needs its own copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string line = prefixOf(level);
    const size_t prefix = line.size();
    // The extra byte takes vsnprintf's terminating null, which the line feed then replaces. A
    // negative length counts as 0, leaving just the prefix and the line feed.
    line.resize(prefix + static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(&line[prefix], line.size() - prefix, format, again);
    va_end(again);
    line.back() = '\n';
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
}

void reportFixedLine(Level level, const char* line) {
    if (level == Level::Note && !notesShown) return;
    std::fflush(stdout);
    std::fputs(prefixOf(level), stderr);
    std::fputs(line, stderr);
    std::fputs("\n", stderr);
}

}  // namespace glyphsmith
