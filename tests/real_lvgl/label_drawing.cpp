/*
 * Turns a generated font into a drawn label by compiling it with draw_label.c, running the program
 * and reading back what it printed and painted. drawLabel goes through stub preparation (only for
 * a font with a .bin), build, run and read-back in that order; a command that exits nonzero ends
 * it early, with drawn still false and the messages in log. parseFigures fills the map that
 * figure() and area() search later.
 */
#include "label_drawing.h"

#include <filesystem>
#include <sstream>

#include "real_lvgl_support.h"
#include "test_support.h"

namespace {

const std::string kRealLvgl = std::string(GS_SOURCE_DIR) + "/tests/real_lvgl";
const std::string kStandIns = std::string(GS_SOURCE_DIR) + "/tests/lvgl";

// The first word of a line is the key and the numbers after it are the value: "label 10 12 90 30"
// gives figures["label"] = {10, 12, 90, 30}. Reading stops at the first word that is not a number,
// and a repeated name keeps its last line.
std::map<std::string, std::vector<long long>> parseFigures(const std::string& out) {
    std::map<std::string, std::vector<long long>> figures;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<long long> numbers;
        long long number = 0;
        while (words >> number) numbers.push_back(number);
        if (!name.empty()) figures[name] = numbers;
    }
    return figures;
}

}  // namespace

long long LabelDrawing::figure(const std::string& name) const {
    auto found = figures.find(name);
    // A name printed without numbers counts as missing too.
    return found == figures.end() || found->second.empty() ? -1 : found->second[0];
}

PixelArea LabelDrawing::area(const std::string& name) const {
    auto found = figures.find(name);
    // Any count but four gives the default area, whose -1 corners make empty() true.
    if (found == figures.end() || found->second.size() != 4) return {};
    const std::vector<long long>& n = found->second;
    return {n[0], n[1], n[2], n[3]};
}

std::string realLvglPictureDir() {
    std::string dir = std::string(GS_BINARY_DIR) + "/real-lvgl-pictures";
    std::filesystem::create_directories(dir);  // whichever test runs first writes into it
    return dir;
}

LabelDrawing drawLabel(const std::string& version, const GeneratedFont& font, const std::string& textFile,
                       const std::string& workDir, const std::string& name, const std::string& options) {
    LabelDrawing drawing;
    std::string source = font.source;
    // A binary-form font is compiled from the prepared stub, while its .bin reaches the program
    // only at run time, through -b.
    if (!font.bin.empty()) {
        source = workDir + "/" + name + "_stub.c";
        CommandResult prepared =
            runCommand("sh " + shellQuote(kStandIns + "/prepare_bin_stub.sh") + " " + shellQuote(font.source) + " " +
                       shellQuote(source));
        if (prepared.exitStatus != 0) {
            drawing.log = "preparing the stub failed: " + prepared.err;
            return drawing;
        }
    }
    std::string program = workDir + "/" + name;
    CommandResult built = buildWithLvgl(version, program,
                                        {kRealLvgl + "/draw_label.c", kRealLvgl + "/memory_display.c",
                                         kRealLvgl + "/harness_input.c", kStandIns + "/bin_source.c", source},
                                        "-DFONT_OBJECT=" + font.object);
    drawing.log = built.err;
    if (built.exitStatus != 0) return drawing;

    std::filesystem::create_directories(realLvglPictureDir());
    std::string pgm = realLvglPictureDir() + "/" + name + ".pgm";
    std::string command = shellQuote(program) + " -f " + shellQuote(textFile);
    if (!font.bin.empty()) command += " -b " + shellQuote(font.bin);
    // Left unquoted so that the shell splits one string into several words.
    if (!options.empty()) command += " " + options;
    CommandResult drawn = runCommand(command + " " + shellQuote(pgm));
    drawing.log += drawn.out + drawn.err;
    if (drawn.exitStatus != 0) {
        drawing.log += "draw_label exited with " + std::to_string(drawn.exitStatus) + "\n";
        return drawing;
    }
    drawing.figures = parseFigures(drawn.out);
    drawing.picture = readPgm(pgm);
    drawing.pngPath = realLvglPictureDir() + "/" + name + ".png";
    writePng(drawing.pngPath, drawing.picture, 3);
    // Set last, so every early return above leaves it false.
    drawing.drawn = true;
    return drawing;
}
