#include "app/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace glyphsmith {

namespace {

// A process started without a console or with a handle closed has no valid
// handle behind the descriptor (-1, or -2 for "no console").
bool lacksHandle(int fd) { return _get_osfhandle(fd) < 0; }

}  // namespace

// Console text goes out in binary mode, LF line ends as on Linux, so what
// glyphsmith prints is the same bytes on both.
bool openMissingStandardStreams() {
    struct Stream {
        std::FILE* file;
        int fd;
        const char* mode;
    };
    for (const Stream& stream : {Stream{stdin, 0, "rb"}, Stream{stdout, 1, "wb"}, Stream{stderr, 2, "wb"}}) {
        if (lacksHandle(stream.fd) && !std::freopen("NUL", stream.mode, stream.file)) return false;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}

}  // namespace glyphsmith
