/*
 * Lists a font file's faces by reading the file whole into memory and opening the faces one after
 * another with FreeType. Face 0 comes first because it carries the face count; each face is
 * summarised and closed before the next one opens, and the first failure ends the listing.
 */
#include "render/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/font_bytes.h"

namespace glyphsmith {

namespace {

struct FaceEngine {
    FT_Library library = nullptr;
    ~FaceEngine() {
        if (library) FT_Done_FreeType(library);
    }
};

// Face `index` of the bytes, or nullptr; the caller closes it.
FT_Face openFace(const FaceEngine& engine, const FontBytes& bytes, FT_Long index) {
    FT_Face face = nullptr;
    // FreeType reads the bytes in place without copying them, so they must outlive the face.
    if (FT_New_Memory_Face(engine.library, bytes.data, static_cast<FT_Long>(bytes.size), index, &face) != 0)
        return nullptr;
    return face;
}

FaceSummary summaryOf(FT_Face face, FT_Long index) {
    FaceSummary summary;
    summary.index = index;
    // FreeType leaves a name null when the font has none, and a std::string cannot be built from
    // null.
    summary.family = face->family_name ? face->family_name : "";
    summary.style = face->style_name ? face->style_name : "";
    summary.glyphs = face->num_glyphs;
    return summary;
}

}  // namespace

FaceList listFaces(const std::string& fontPath) {
    FaceList list;
    FontBytes bytes;
    if (!readFontFile(fontPath, bytes, list.failure)) return list;
    // Declared after the bytes, so the library is released before the memory it reads.
    FaceEngine engine;
    if (bytes.size == 0 || FT_Init_FreeType(&engine.library) != 0) {
        list.failure = "FreeType cannot open the font file " + fontPath;
        return list;
    }
    FT_Face first = openFace(engine, bytes, 0);
    if (!first) {
        list.failure = "FreeType cannot open the font file " + fontPath;
        return list;
    }
    FT_Long count = first->num_faces;
    list.faces.push_back(summaryOf(first, 0));
    FT_Done_Face(first);
    for (FT_Long index = 1; index < count; ++index) {
        FT_Face face = openFace(engine, bytes, index);
        if (!face) {
            // The faces summarised so far stay in the list beside the failure.
            list.failure = "FreeType cannot open face " + std::to_string(index) + " of the font file " + fontPath;
            return list;
        }
        list.faces.push_back(summaryOf(face, index));
        FT_Done_Face(face);
    }
    return list;
}

}  // namespace glyphsmith
