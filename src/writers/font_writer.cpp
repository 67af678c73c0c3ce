/*
 * Drives one font run: the form is picked, asked whether it can hold the font, given a model built
 * from the glyph stream, and then its serialiser stores that model. An optional reader sees the
 * same finished model, either beside the serialiser or after it. Both failures end up in the
 * report of the walk.
 */
#include "writers/font_writer.h"

#include <exception>
#include <new>
#include <thread>

#include "writers/array_font_writer.h"
#include "writers/bin_level0_writer.h"
#include "writers/bin_level1_writer.h"
#include "writers/font_model.h"
#include "writers/lvgl_binary_font.h"

namespace glyphsmith {

void tellWritten(FontFiles& files, std::FILE* file) {
    WrittenSoFar& soFar = files.soFar;
    // Counts from the last call, not from the start.
    if (!files.written || soFar.bytes - soFar.toldAt < kWrittenToldEvery) return;
    soFar.toldAt = soFar.bytes;
    files.written(file);
}

const FontForm& fontFormFor(OutputForm form, BinLevel level) {
    if (form == OutputForm::Array) return arrayForm();
    if (form == OutputForm::LvglBinary) return lvglBinaryForm();
    return level == BinLevel::Level0 ? binLevel0Form() : binLevel1Form();
}

WalkReport writeFont(const FontForm& form, const FontFiles& given, const FontFacts& facts,
                     const std::vector<uint32_t>& letters, const GlyphStream& glyphs, const WalkProgress& progress,
                     const ModelReader& reader) {
    if (Failure why = form.refusal(facts, letters)) return stoppedBefore(why);
    // The hook called during the walk and the serialiser share this one copy, so the serialiser
    // goes on from the state the walk left.
    FontFiles files = given;
    ModelGrowth grown;
    if (form.appendDuringWalk)
        grown = [&form, &files](FontModel& model) { form.appendDuringWalk(model, files); };
    FontModel model = buildFontModel(facts, form.layout(facts), letters, glyphs, progress, form.fits(facts), grown);
    if (model.walk.failure) return model.walk;
    if (!reader.read) {
        if (Failure why = form.serialise(model, files)) model.walk.failure = why;
        return model.walk;
    }
    Failure readFailure;
    auto read = [&] {
        try {
            readFailure = reader.read(model);
        } catch (const std::bad_alloc&) {
            // Only running out of memory becomes a failure here; other exceptions pass on to the
            // caller.
            readFailure = "out of memory while drawing the pictures of the font";
        }
    };
    Failure stored;
    if (reader.alongside) {
        // The serialiser gets the new thread: this one is running already, and the reader has more to do.
        std::exception_ptr thrown;
        std::thread storing([&] {
            try {
                stored = form.serialise(model, files);
                if (!stored && reader.serialised) reader.serialised();
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // carried over and thrown again after the join.
                thrown = std::current_exception();
            }
        });
        try {
            read();
        } catch (...) {
            // The thread uses this function's locals, and destroying a thread not yet joined ends
            // the program.
            storing.join();
            throw;
        }
        storing.join();
        if (thrown) std::rethrow_exception(thrown);
    } else {
        stored = form.serialise(model, files);
        if (!stored) read();
    }
    // When both fail, the serialiser's reason is the one reported.
    model.walk.failure = stored ? stored : readFailure;
    return model.walk;
}

}  // namespace glyphsmith
