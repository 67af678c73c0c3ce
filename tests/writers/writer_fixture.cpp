#include "writer_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "charset/letter_list.h"
#include "writers/array_font_writer.h"
#include "writers/bin_font_writer.h"

using namespace glyphsmith;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string contentOf(std::FILE* file) {
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::string bytes(static_cast<size_t>(size), '\0');
    std::fseek(file, 0, SEEK_SET);
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("short read of a temporary file");
    return bytes;
}

}  // namespace

WriterRun runWriter(WriterKind kind, const std::string& fontPath, const std::string& text, uint32_t size,
                    int32_t bpp, const std::string& objectName) {
    FontRenderer renderer(fontPath);
    if (renderer.state != RendererState::Opened) throw std::runtime_error("test font did not open: " + fontPath);
    renderer.size = size;
    renderer.bpp = bpp;
    std::string sizeError;
    if (!renderer.applySize(sizeError)) throw std::runtime_error(sizeError);
    File cFile(std::tmpfile()), binFile(std::tmpfile());
    WriterRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        if (kind == WriterKind::Array)
            run.wrote = writeArrayFont(text, cFile.get(), renderer, objectName, kLevel0Flag);
        else
            run.wrote = writeBinFont(text, cFile.get(), binFile.get(), renderer, objectName,
                                     kind == WriterKind::BinLevel0 ? kLevel0Flag : kLevel1Flag);
    } catch (const std::exception& e) {
        run.error = e.what();
    }
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    run.c = contentOf(cFile.get());
    run.bin = contentOf(binFile.get());
    return run;
}

uint32_t readLittleEndian(const std::string& data, size_t offset, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(data.at(offset + i));
    return value;
}
