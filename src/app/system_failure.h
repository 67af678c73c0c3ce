#pragma once
#include <stdexcept>
#include <string>

namespace glyphsmith {

// "WHAT PATH: REASON", the reason from errno: the error a failed file-system call on `path` is thrown as.
std::runtime_error systemFailure(const std::string& what, const std::string& path);

}  // namespace glyphsmith
