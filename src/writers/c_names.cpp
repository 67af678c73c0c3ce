#include "writers/c_names.h"

namespace {

bool isIdentifierByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string cIdentifierFor(const std::string& name) {
    if (name.empty()) return "_";
    std::string identifier;
    identifier.reserve(name.size() + 1);
    if (name[0] >= '0' && name[0] <= '9') identifier += '_';
    for (char c : name) identifier += isIdentifierByte(static_cast<unsigned char>(c)) ? c : '_';
    return identifier;
}

std::string commentSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        if (isControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return safe;
}
