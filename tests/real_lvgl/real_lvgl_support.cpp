/*
 * Reads which LVGL releases the build holds and composes the shell commands that build C programs
 * against one of them. The list comes from a compile-time macro, not from a look at the disk.
 * Neither command builder checks its version, so the tests ask isLvglBuilt first and skip if it
 * says no.
 */
#include "real_lvgl_support.h"

#include <sstream>

const std::vector<std::string> kLvglVersions = {"8.3.11", "9.2.2", "9.5.0", "9.6.0-dev"};

// GoogleTest parameter names allow only letters, digits and underscores.
std::string versionInName(const std::string& version) {
    std::string name = version;
    for (char& c : name)
        if (c == '.' || c == '-') c = '_';
    return name;
}

std::vector<std::string> builtLvglVersions() {
    std::vector<std::string> versions;
    std::istringstream list(GS_REAL_LVGL_VERSIONS);
    // Empty items are dropped, so an empty list gives no versions; order is kept, as one test
    // takes the front entry.
    for (std::string version; std::getline(list, version, ';');)
        if (!version.empty()) versions.push_back(version);
    return versions;
}

bool isLvglBuilt(const std::string& version) {
    for (const std::string& built : builtLvglVersions())
        if (built == version) return true;
    return false;
}

std::string lvglMissingMessage(const std::string& version) {
    return "real LVGL " + version + " not found: set LVGL_SOURCES to a folder with lvgl-" + version +
           ".tar.xz or lvgl-" + version + "/";
}

CommandResult buildWithLvgl(const std::string& version, const std::string& output,
                            const std::vector<std::string>& sources, const std::string& cflags) {
    // Assignments before sh reach that command alone; quoting keeps a flag list with spaces one
    // value.
    std::string command = "GS_REAL_LVGL_DIR=" + shellQuote(GS_REAL_LVGL_DIR) +
                          " GS_HARNESS_CFLAGS=" + shellQuote(GS_HARNESS_CFLAGS) + " CFLAGS=" + shellQuote(cflags) +
                          " sh " + shellQuote(std::string(GS_SOURCE_DIR) + "/tests/real_lvgl/build_with_lvgl.sh") +
                          " " + shellQuote(version) + " " + shellQuote(output);
    for (const std::string& source : sources) command += " " + shellQuote(source);
    return runCommand(command);
}

CommandResult compileStrict(const std::string& version, const std::string& compiler, const std::string& source,
                            const std::string& flags) {
    // `flags` stays unquoted so the shell splits it: "-mthumb -Os" arrives as two arguments, "" as
    // none.
    return runCommand("GS_REAL_LVGL_DIR=" + shellQuote(GS_REAL_LVGL_DIR) + " sh " +
                      shellQuote(std::string(GS_SOURCE_DIR) + "/tests/real_lvgl/compile_strict.sh") + " " +
                      shellQuote(version) + " " + shellQuote(compiler) + " " + shellQuote(source) + " " + flags);
}
