// A collection's face chosen with FONT#N, --faces, and --hinting, as a user
// runs them: exit status, console lines and outputs.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

// Runs glyphsmith on single fonts and on collections to check how a face is chosen, listed and
// reported. Most tests build a command line, run it in a temporary folder through runIn, and
// compare the console text and the files left behind with what is expected. For --faces the
// expected list is read from the same font through FreeType, so it follows the installed file; a
// few lines of the Noto list are also pinned by hand. The hinting test compares outputs with each
// other instead of with stored bytes.
const std::string kTool = GS_GLYPHSMITH;
const std::string kDejaVu = GS_DEJAVU_SANS;
const std::string kNotoCjk = GS_NOTO_CJK;
const std::string kCollection = GS_FONT_COLLECTION;  // WenQuanYi Micro Hei: 2 faces

// `args` is shell text, so font paths need shellQuote from the caller. That matters for FONT#N
// too, since a # that starts a word would begin a shell comment.
CommandResult runIn(const TempDir& dir, const std::string& args) {
    return runCommand("cd " + shellQuote(dir.path) + " && " + shellQuote(kTool) + " " + args);
}

// Hidden files are listed as well, so a stray temporary file shows up in a comparison. The names
// are sorted because readdir promises no order. A folder that cannot be opened gives an empty
// list, the same as an empty folder.
std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return names;
    while (dirent* entry = ::readdir(folder))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// A last line without its newline still counts, but a closing newline adds no empty line: "a\nb"
// and "a\nb\n" both give two lines, and empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The faces as FreeType itself counts and names them.
std::vector<std::string> facesByFreeType(const std::string& path) {
    std::vector<std::string> lines;
    FT_Library library;
    FT_Init_FreeType(&library);
    // The number of faces is known only once a face is open, so the loop starts with room for one
    // and takes the real count from num_faces. For a collection of 2 faces, opening face 0 raises
    // count to 2 and face 1 follows.
    FT_Long count = 1;
    for (FT_Long i = 0; i < count; ++i) {
        FT_Face face;
        // Without a face there is nothing to release, so the loop just stops. The list then comes
        // out short and the caller's comparison shows it.
        if (FT_New_Face(library, path.c_str(), i, &face) != 0) break;
        count = face->num_faces;
        lines.push_back("#" + std::to_string(i) + " " + face->family_name + ", " + face->style_name + ", " +
                        std::to_string(face->num_glyphs) + " glyphs");
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return lines;
}

TEST(FontFaces, FacesListsEveryFaceAndEndsTheRun) {
    TempDir dir;
    for (const std::string& font : {kNotoCjk, kCollection, kDejaVu}) {
        // x is no font in the empty folder, and --ascii asks for a conversion. Status 0 with
        // nothing on standard error shows that --faces ends the run before either is acted on.
        CommandResult r = runIn(dir, "--faces " + shellQuote(font) + " -t x --ascii");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(linesOf(r.out), facesByFreeType(font)) << r.out;
    }
    CommandResult noto = runIn(dir, "--faces " + shellQuote(kNotoCjk));
    std::vector<std::string> lines = linesOf(noto.out);
    // An assertion, not an expectation, because the lines below index up to lines[4].
    ASSERT_GE(lines.size(), 5u) << noto.out;
    EXPECT_EQ(lines[0], "#0 Noto Sans CJK JP, Regular, 65535 glyphs");
    EXPECT_EQ(lines[2], "#2 Noto Sans CJK SC, Regular, 65535 glyphs");
    EXPECT_EQ(lines[4], "#4 Noto Sans CJK HK, Regular, 65535 glyphs");
    EXPECT_TRUE(listDirectory(dir.path).empty());
}

TEST(FontFaces, FacesOfAFontThatDoesNotOpenIsOneLine) {
    TempDir dir;
    writeFileBytes(dir.file("junk.ttc"), "not a font at all");
    struct Case {
        std::string font;
        std::string err;
    } cases[] = {
        {dir.file("missing.ttc"), "glyphsmith: error: cannot read the font file " + dir.file("missing.ttc") +
                                      ": No such file or directory\n"},
        {dir.file("junk.ttc"), "glyphsmith: error: FreeType cannot open the font file " + dir.file("junk.ttc") + "\n"},
    };
    for (const Case& c : cases) {
        CommandResult r = runIn(dir, "--faces " + shellQuote(c.font));
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // --faces without a font is a command line error, with status 2 and its message on standard
    // output. The unreadable files above give status 1 and report on standard error.
    CommandResult missing = runIn(dir, "--faces");
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.out, "param error: \"--faces\" Can not find a font file\n");
}

// A face the file does not have: one line naming the file and its faces, no
// output, the old one kept; for -t and every fallback alike.
TEST(FontFaces, AMissingFaceFailsBeforeAnythingIsWritten) {
    // Faces count from 0, so #10 is the first number past the end of 10 faces and #1 the first
    // past a single face. In the second row a valid fallback comes before the bad one, so checking
    // only the first fallback would not be enough.
    struct Case {
        std::string fonts;
        std::string err;
    } cases[] = {
        {"-t " + shellQuote(kNotoCjk + "#12"), kNotoCjk + " has 10 faces (0 to 9); there is no face 12"},
        {"-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(kCollection + "#1") + " --fallback " +
             shellQuote(kNotoCjk + "#10"),
         kNotoCjk + " has 10 faces (0 to 9); there is no face 10"},
        {"-t " + shellQuote(kDejaVu + "#1"), kDejaVu + " has 1 face (0); there is no face 1"},
    };
    for (const Case& c : cases) {
        for (const char* form : {"-c", "-b"}) {
            TempDir dir;
            writeFileBytes(dir.file("font.c"), "old");
            CommandResult r = runIn(dir, c.fonts + " --symbols A中 -o font " + form);
            EXPECT_EQ(r.exitStatus, 1) << c.fonts;
            EXPECT_EQ(r.err, "glyphsmith: error: " + c.err + "\n");
            // That message belongs to a font file that does not open. Here the file opens and only
            // the face is missing, so the user must not be sent looking for a bad path.
            EXPECT_EQ(r.out.find("can not open font file"), std::string::npos) << r.out;
            EXPECT_EQ(readFileBytes(dir.file("font.c")), "old");
            // The exact listing also rules out a new font.bin in the -b run and any temporary file
            // left by the failure.
            EXPECT_EQ(listDirectory(dir.path), std::vector<std::string>{"font.c"});
        }
    }
}

// f#1 names the file f#1 when there is one, not face 1 of f.
TEST(FontFaces, AnExistingNameWithAMarkIsTakenAsItIs) {
    TempDir dir;
    // The two links lead to fonts that differ in one visible way: DejaVu Sans lacks 中 and the
    // collection has it. If f#1 were read as face 1 of f, the missing-letter warning checked below
    // would not appear.
    ASSERT_EQ(::symlink(kDejaVu.c_str(), dir.file("f#1").c_str()), 0);
    ASSERT_EQ(::symlink(kCollection.c_str(), dir.file("f").c_str()), 0);
    CommandResult asIs = runIn(dir, "-t 'f#1' --symbols A中 -o as_is");
    EXPECT_EQ(asIs.exitStatus, 0) << asIs.err;
    EXPECT_NE(asIs.err.find("the font has no glyph for 1 letter (U+4E2D)"), std::string::npos)
        << "DejaVu Sans has no Han letter: " << asIs.err;
    // No file is called f#0, so here the mark does select a face of f. Empty standard error also
    // means that a face named outright brings no note about the collection.
    CommandResult face = runIn(dir, "-t 'f#0' --symbols A中 -o face");
    EXPECT_EQ(face.exitStatus, 0) << face.err;
    EXPECT_EQ(face.err, "") << "face 0 of WenQuanYi Micro Hei has both";
    std::string faceText = readFileBytes(dir.file("face.c"));
    EXPECT_NE(faceText.find(": f#0\n"), std::string::npos) << "the comment names the face";
    std::string asIsText = readFileBytes(dir.file("as_is.c"));
    EXPECT_NE(asIsText.find(": f#1\n"), std::string::npos);
}

// The generated file names a chosen face in its comments; a plain name as it always did.
TEST(FontFaces, CommentsNameTheFace) {
    TempDir dir;
    CommandResult r = runIn(dir, "-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(kNotoCjk + "#2") +
                                     " --symbols A骨 -o font");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The console note gives the fallback's full path with its face, while the comments in the
    // generated file give only the base name.
    EXPECT_NE(r.err.find("taken from the fallback font " + kNotoCjk + "#2\n"), std::string::npos) << r.err;
    std::string text = readFileBytes(dir.file("font.c"));
    EXPECT_NE(text.find("\n//fallback font: NotoSansCJK-Regular.ttc#2\n"), std::string::npos);
    EXPECT_NE(text.find(": DejaVuSans.ttf\n"), std::string::npos);
}

// --hinting font is what no option gives, byte for byte; the other modes differ from it.
TEST(FontFaces, HintingFontIsTheDefault) {
    for (const char* form : {"-c", "-b --level 0", "-b --level 1"}) {
        TempDir dir;
        std::string common = "-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(kNotoCjk + "#2") +
                             " --ascii --symbols 骨说边 --size 14 " + form + " -o ";
        // Each run writes the same name, out, into a folder of its own. The font object is named
        // after the output, so different names would make the C files differ whatever the hinting.
        for (const char* run : {"plain", "font", "light", "none"}) {
            ASSERT_EQ(::mkdir(dir.file(run).c_str(), 0755), 0);
            std::string hinting = std::string(run) == "plain" ? "" : std::string(" --hinting ") + run;
            CommandResult r = runIn(dir, common + run + "/out" + hinting);
            ASSERT_EQ(r.exitStatus, 0) << r.err;
        }
        // form[1] is the option letter: c for "-c", b for "-b --level 0". With -b the modes are
        // compared in the .bin, and the .c written beside it is checked separately for the
        // default.
        std::string ext = form[1] == 'c' ? "/out.c" : "/out.bin";
        std::string plain = readFileBytes(dir.file("plain" + ext));
        EXPECT_EQ(readFileBytes(dir.file("font" + ext)), plain) << form;
        EXPECT_EQ(readFileBytes(dir.file("font/out.c")), readFileBytes(dir.file("plain/out.c"))) << form;
        EXPECT_NE(readFileBytes(dir.file("light" + ext)), plain) << form;
        EXPECT_NE(readFileBytes(dir.file("none" + ext)), plain) << form;
    }
}

}  // namespace

namespace {

// A collection named without #N gets face 0, and one note says which; a face
// named, or a font of one face, gets none. The note says it once per font.
TEST(FontFaces, ACollectionWithoutAFaceNamesTheFaceTaken) {
    // One folder serves all the cases because only standard error is examined; a later run may
    // replace the earlier myFont.c.
    TempDir dir;
    struct Case {
        std::string fonts;
        std::string note;  // the line standard error holds, or "" for none
    };
    const std::string face0 = "face 0, Noto Sans CJK JP Regular, is taken; FONT#N takes face N, --faces FONT lists them\n";
    const Case cases[] = {
        {"-t " + shellQuote(kNotoCjk), "glyphsmith: note: " + kNotoCjk + " holds 10 faces and " + face0},
        {"-t " + shellQuote(kDejaVu) + " --fallback " + shellQuote(kCollection),
         "glyphsmith: note: " + kCollection + " holds 2 faces and face 0, "},
        {"-t " + shellQuote(kNotoCjk + "#0"), ""},
        {"-t " + shellQuote(kNotoCjk + "#2"), ""},
        {"-t " + shellQuote(kDejaVu), ""},
    };
    for (const Case& c : cases) {
        CommandResult r = runIn(dir, c.fonts + " --symbols A");
        ASSERT_EQ(r.exitStatus, 0) << c.fonts << r.err;
        // Counting the phrase catches a note printed twice, which a plain search for the text
        // would let through.
        size_t notes = 0;
        for (size_t at = r.err.find("faces and face 0"); at != std::string::npos; at = r.err.find("faces and face 0", at + 1))
            ++notes;
        EXPECT_EQ(notes, c.note.empty() ? 0u : 1u) << c.fonts << "\n" << r.err;
        if (!c.note.empty()) EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
        CommandResult quiet = runIn(dir, c.fonts + " --symbols A --quiet");
        EXPECT_EQ(quiet.err.find("faces and face 0"), std::string::npos) << "--quiet leaves only warnings and errors";
    }
}

}  // namespace
