#pragma once
#include <string>

namespace glyphsmith {

// Checks and names around the files a run replaces.

// Throws a one-line reason when `directory` (an output path prefix such as
// "./" or "out/") does not name an existing directory.
void requireOutputDirectory(const std::string& directory);

// Throws when `target` exists but cannot be replaced by a new file: it is a
// directory, or an immutable or append-only file.
void requireReplaceable(const std::string& target);

// Throws when `target` exists and is the very file `input` names (`role`
// says what the input is, "font file" or "character text").
void requireNotTheInput(const std::string& target, const std::string& input, const char* role);

// The folder part of `path` with its separator ("out/" of "out/font.c"), ""
// for a bare name.
std::string folderOf(const std::string& path);

// A name in `target`'s folder made of `target`'s file name and `suffix`,
// with the file name shortened when the whole would be longer than the
// folder allows, so the name fits whenever the target's own name does.
std::string nameBeside(const std::string& target, const std::string& suffix);

}  // namespace glyphsmith
