#pragma once
#include <string>
#include <vector>

#include "test_support.h"

// The real LVGL releases the build tree holds (cmake/RealLvgl.cmake), for the
// tests that build C programs against them.

// The releases the tests run against, oldest first; each test skips those the
// tree lacks. The newest, LVGL's master before 9.6, moved its headers under
// include/lvgl/ and added the cap and x heights to lv_font_t.
extern const std::vector<std::string> kLvglVersions;

// A version as a test name's part: "9.6.0-dev" gives "9_6_0_dev".
std::string versionInName(const std::string& version);

// The versions built in this tree, e.g. {"8.3.11", "9.2.2", "9.5.0"}.
std::vector<std::string> builtLvglVersions();
bool isLvglBuilt(const std::string& version);

// The one line a test skips with when `version` is not built.
std::string lvglMissingMessage(const std::string& version);

// Builds `output` from `sources` against LVGL `version` with
// tests/real_lvgl/build_with_lvgl.sh, `cflags` added to the compile and this
// build's sanitizer flags to compile and link.
CommandResult buildWithLvgl(const std::string& version, const std::string& output,
                            const std::vector<std::string>& sources, const std::string& cflags = "");

// Compiles one generated `source` as it is against LVGL `version` with
// tests/real_lvgl/compile_strict.sh: -std=c99 -Wall -Wextra -Werror, `flags`
// (words for the shell) added. Exit status 0 when it compiles cleanly.
CommandResult compileStrict(const std::string& version, const std::string& compiler, const std::string& source,
                            const std::string& flags = "");
