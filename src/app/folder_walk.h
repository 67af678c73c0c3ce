#pragma once
#include <functional>
#include <string>

namespace glyphsmith {

// Receives a file of the walk: its path as shown (the folder's path joined
// with the names below it, which may be longer than the system's path
// limit) and a descriptor open for reading it, closed after the call.
using WalkedFile = std::function<void(const std::string& path, int fd)>;

// The deepest a folder walk goes below the folder it starts in: each level
// holds a descriptor open, and a tree this deep is no interface's sources.
constexpr int kDeepestFolder = 256;

// Walks `folder` through its subfolders in sorted order, each entry reached
// relative to the folder that holds it (so a tree deeper than the system's
// path limit is walked whole), and hands every regular file for which
// `wanted(name)` holds to `visit`. Symbolic links inside it are not
// followed, other entries are left alone. Throws, naming the entry, when one
// cannot be looked at, a folder cannot be listed or a wanted file cannot be
// opened, and when the tree goes deeper than kDeepestFolder.
void walkFolder(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                const WalkedFile& visit);

}  // namespace glyphsmith
