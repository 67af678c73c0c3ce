#pragma once
#include <ostream>
#include <string>
#include <utility>

namespace glyphsmith {

// Why something failed, as one line that names what failed and why; empty
// when nothing did. The one failure every library below src/app hands back,
// beside its value or in its place; none of them prints it: the reporter in
// src/app does.
struct Failure {
    std::string why;

    Failure() = default;
    Failure(std::string reason) : why(std::move(reason)) {}  // NOLINT: a reason is a failure
    Failure(const char* reason) : why(reason) {}             // NOLINT

    bool failed() const { return !why.empty(); }
    bool empty() const { return why.empty(); }  // nothing failed
    explicit operator bool() const { return failed(); }
    operator const std::string&() const { return why; }  // NOLINT: the line as it is printed
    const char* c_str() const { return why.c_str(); }
};

inline bool operator==(const Failure& a, const std::string& b) { return a.why == b; }
inline bool operator==(const Failure& a, const char* b) { return a.why == b; }
inline bool operator!=(const Failure& a, const std::string& b) { return a.why != b; }
inline bool operator!=(const Failure& a, const char* b) { return a.why != b; }
inline std::ostream& operator<<(std::ostream& out, const Failure& failure) { return out << failure.why; }

}  // namespace glyphsmith
