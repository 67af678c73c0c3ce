#include "app/character_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::runtime_error readFailure(const std::string& path) {
    return std::runtime_error("cannot read the character text " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string readCharacterText(const std::string& path) {
    if (path.empty()) return {};
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw readFailure(path);
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0) throw readFailure(path);
    if (S_ISDIR(info.st_mode)) throw std::runtime_error("the character text " + path + " is a directory");
    if (info.st_size >= INT64_C(0x80000000))
        throw std::runtime_error("the character text " + path + " is 2 GiB or larger; the limit is 2,147,483,647 bytes");
    std::string text;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        text.append(chunk, got);
        if (text.size() >= 0x80000000u)
            throw std::runtime_error("the character text " + path + " is 2 GiB or larger; the limit is 2,147,483,647 bytes");
    }
    if (std::ferror(file.get())) throw readFailure(path);
    return text;
}
