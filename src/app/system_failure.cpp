/*
 * Returns the error without throwing it; errno must still be the failed call's.
 */
#include "app/system_failure.h"

#include <cerrno>
#include <cstring>

namespace glyphsmith {

std::runtime_error systemFailure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace glyphsmith
