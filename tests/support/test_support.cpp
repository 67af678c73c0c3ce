/*
 * Reads and writes whole files, makes throwaway directories, runs shell commands and encodes UTF-8
 * for the tests. runCommand joins several of these: it sends a command's two output streams to
 * files in a TempDir, reads them back and lets the directory go on return. File and directory
 * failures throw, while a command's own failure comes back in exitStatus.
 */
#include "test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    // An empty file sets the failbit of content here, which does no harm: str() still gives an
    // empty string.
    content << in.rdbuf();
    return content.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glyphsmith-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern itself becomes the directory's name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    // rm cannot empty a directory that a test has made unwritable, so the owner's rights are
    // restored first.
    std::string command = "chmod -R u+rwx " + shellQuote(path) + " 2>/dev/null; rm -rf " + shellQuote(path);
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path.c_str());
}

std::string shellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // A quote cannot stand inside single quotes: a'b becomes 'a'\''b'.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

CommandResult runCommand(const std::string& command) {
    TempDir scratch;
    std::string outPath = scratch.file("out"), errPath = scratch.file("err");
    // The parentheses make the redirections cover a whole list such as "a; b", not just its last
    // command.
    std::string full = "( " + command + " ) </dev/null >" + shellQuote(outPath) + " 2>" + shellQuote(errPath);
    int status = std::system(full.c_str());
    CommandResult result;
    if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    else if (status != -1 && WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
    result.out = readFileBytes(outPath);
    result.err = readFileBytes(errPath);
    return result;
}

// U+4E2D takes the three-byte branch and gives E4 B8 AD.
void appendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (code >> 18)));
        text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}
