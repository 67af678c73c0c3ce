#pragma once

namespace glyphsmith {

// How much a line of the run's report weighs: a note tells, a warning warns
// of output that may not be what was meant, an error ends the run.
enum class Level { Note, Warning, Error };

// The one printer of glyphsmith's report: "glyphsmith: note|warning|error: "
// and the line formatted as printf does, on standard error. Standard output
// is flushed first, so on one console the two streams keep their order. The
// libraries below src/app print nothing; what they fail with reaches the user
// through here.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void reportLine(Level level, const char* format, ...);

// Whether notes are printed: --quiet leaves only warnings and errors. Set
// once, when the command line is read; notes are printed until then.
void showNotes(bool shown);

// The same for a fixed line, written without allocating (memory may be short).
void reportFixedLine(Level level, const char* line);

}  // namespace glyphsmith
