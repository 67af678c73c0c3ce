#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Small helpers shared by the test programs.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// A fresh empty directory under the system's temporary folder, removed with
// everything in it when the object goes away.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

struct CommandResult {
    int exitStatus = -1;  // the process's exit status, or 128 + signal
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs `command` through /bin/sh with standard input from /dev/null.
CommandResult runCommand(const std::string& command);

// Quotes one word for /bin/sh.
std::string shellQuote(const std::string& word);

// Appends `code` to `text` as UTF-8.
void appendUtf8(std::string& text, uint32_t code);
