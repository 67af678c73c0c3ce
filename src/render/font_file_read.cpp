/*
 * Fills a FontBytes from a path: a regular file is mapped when it can be, anything else is read to
 * its end into growing memory.
 */
#include <cerrno>
#include <cstring>

#include "render/font_bytes.h"
#include "render/font_file_io.h"

namespace glyphsmith {

namespace {

// Takes the reason from errno, so call it before anything else can change that.
std::string readFailure(const std::string& path) {
    return "cannot read the font file " + path + ": " + std::strerror(errno);
}

}  // namespace

bool readFontFile(const std::string& path, FontBytes& bytes, Failure& failure) {
    fontio::OpenFile file;
    size_t regularBytes = 0;
    switch (fontio::openFontFile(path, file, regularBytes)) {
        case fontio::Opened::Failed:
            failure = readFailure(path);
            return false;
        case fontio::Opened::Directory:
            failure = "the font file " + path + " is a directory";
            return false;
        case fontio::Opened::Done:
            break;
    }
    // An empty regular file also has length 0 here and goes on to the loop, whose first read ends
    // it.
    if (regularBytes > 0 && fontio::mapWhole(file, regularBytes, bytes)) return true;
    // A regular file fits the first reservation; a pipe or a file that grows gets more room as it comes.
    if (regularBytes > 0) bytes.reserve(regularBytes + 1);
    for (;;) {
        // With no room left the read would ask for 0 bytes and return 0, which would pass for the
        // end of the file.
        if (bytes.size == bytes.capacity) bytes.reserve(bytes.size + 1);
        int64_t got = fontio::readSome(file, bytes.data + bytes.size, bytes.capacity - bytes.size);
        if (got < 0) {
            failure = readFailure(path);
            return false;
        }
        if (got == 0) return true;
        bytes.size += static_cast<size_t>(got);
    }
}

}  // namespace glyphsmith
