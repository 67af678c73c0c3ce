// Where the bits of --compress go, and what other streams of the same pixels
// would weigh: reads the glyphs of a plain trimmed C font (`-c --trim`), parses
// each one as compressGlyph does (the model's bytes must equal compressGlyph's)
// and prints
//   - the stored bits by kind: token codes, run lengths, literal values, the
//     last byte's pad; the literal values, literals in a row and run lengths;
//   - the entropy of each part under a few contexts (what an ideal static code
//     of the same tokens would take) and how often a literal equals a
//     neighbour the runs do not look at;
//   - the bytes of variants of the stream, each glyph kept raw where its
//     variant does not shrink it, as the tool does: other exp-Golomb orders;
//     one Huffman code of token kinds, short run lengths and literal values
//     (read by one 8-bit peek), per context;
//   - three such codes trained on the first font, weighed on every font named.
// With STREAM_PROTO_OUT=FILE.c it also writes the first 1,000 glyphs in
// today's stream and in the code by the previous token and the pixel above
// (STREAM_PROTO_CODE=left: the pixel on the left) with its tables, for
// bench/joint_code_cost.sh, which counts the decoders' instructions.
//
//   stream_budget FONT.c [OTHER.c...]
//   glyphsmith -t DroidSansFallbackFull.ttf --zHanCom --size 16 --bpp 4 -c --trim -o han16 && stream_budget han16.c
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "writers/glyph_compression.h"
#include "writers/packed_bits.h"

using namespace glyphsmith;

namespace {

struct Glyph {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> stored;  // the plain bitmap, one bit stream
    std::vector<uint8_t> px;      // one byte a pixel
};

std::string withoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i);
            if (i == std::string::npos) break;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The glyphs of glyph_dsc[] with their bytes of glyph_bitmap[].
bool readFont(const char* path, int32_t& bpp, std::vector<Glyph>& glyphs) {
    std::ifstream file(path);
    std::stringstream all;
    all << file.rdbuf();
    const std::string text = withoutComments(all.str());
    const std::size_t bitmapAt = text.find("glyph_bitmap[] = {");
    const std::size_t dscAt = text.find("glyph_dsc[] = {");
    const std::size_t bppAt = text.find(".bpp = ");
    if (bitmapAt == std::string::npos || dscAt == std::string::npos || bppAt == std::string::npos) return false;
    bpp = std::atoi(text.c_str() + bppAt + 7);
    std::vector<uint8_t> bytes;
    for (std::size_t i = bitmapAt, end = text.find("};", bitmapAt); i < end; ++i)
        if (text.compare(i, 2, "0x") == 0) {
            bytes.push_back(static_cast<uint8_t>(std::strtoul(text.c_str() + i, nullptr, 16)));
            i += 3;
        }
    std::vector<std::array<long, 3>> dsc;  // bitmap index, w, h
    for (std::size_t i = text.find(".bitmap_index", dscAt), end = text.find("};", dscAt); i < end;
         i = text.find(".bitmap_index", i + 1)) {
        const long index = std::atol(text.c_str() + text.find('=', i) + 1);
        const long h = std::atol(text.c_str() + text.find('=', text.find(".box_h", i)) + 1);
        const long w = std::atol(text.c_str() + text.find('=', text.find(".box_w", i)) + 1);
        dsc.push_back({index, w, h});
    }
    for (const auto& d : dsc) {
        Glyph g;
        g.w = static_cast<int32_t>(d[1]);
        g.h = static_cast<int32_t>(d[2]);
        const std::size_t length = (static_cast<std::size_t>(g.w * g.h) * static_cast<std::size_t>(bpp) + 7) / 8;
        if (g.w * g.h == 0) continue;
        if (static_cast<std::size_t>(d[0]) + length > bytes.size()) return false;
        g.stored.assign(bytes.begin() + d[0], bytes.begin() + d[0] + static_cast<long>(length));
        for (int32_t i = 0; i < g.w * g.h; ++i) g.px.push_back(static_cast<uint8_t>(pixelAt(g.stored.data(), i, bpp)));
        glyphs.push_back(std::move(g));
    }
    return !glyphs.empty();
}

enum Kind { Literal, AboveRun, LeftRun };

struct Token {
    Kind kind;
    uint32_t value;   // literal: the pixel; run: its length
    uint32_t above;   // the pixel above the token's first pixel (0 above the first row)
    uint32_t left;    // the pixel left of it (0 left of a row)
    Kind previous;    // the token before (Literal at the start)
    int32_t x, y;     // where it starts
};

// compressGlyph's greedy parse.
std::vector<Token> parse(const Glyph& g) {
    std::vector<Token> tokens;
    const std::size_t w = static_cast<std::size_t>(g.w), count = g.px.size();
    auto at = [&](std::size_t i) -> uint32_t { return g.px[i]; };
    auto above = [&](std::size_t i) -> uint32_t { return i >= w ? g.px[i - w] : 0u; };
    Kind previous = Literal;
    for (std::size_t i = 0; i < count;) {
        const std::size_t rowStart = i - i % w;
        const uint32_t left = i != rowStart ? at(i - 1) : 0u;
        Token t{Literal, 0, above(i), left, previous, static_cast<int32_t>(i % w), static_cast<int32_t>(i / w)};
        if (at(i) == above(i)) {
            std::size_t end = i + 1;
            while (end < count && at(end) == above(end)) ++end;
            t.kind = AboveRun;
            t.value = static_cast<uint32_t>(end - i);
            i = end;
        } else if (at(i) == left) {
            std::size_t end = i + 1, rowEnd = rowStart + w;
            for (;;) {
                const std::size_t stop = rowEnd < count ? rowEnd : count;
                while (end < stop && at(end) == at(end - 1) && at(end) != above(end)) ++end;
                if (end != rowEnd || end == count || at(end) != 0 || above(end) == 0) break;
                ++end;
                rowEnd += w;
            }
            t.kind = LeftRun;
            t.value = static_cast<uint32_t>(end - i);
            i = end;
        } else {
            t.value = at(i);
            ++i;
        }
        tokens.push_back(t);
        previous = t.kind;
    }
    return tokens;
}

uint32_t expGolombBits(uint32_t lengthMinusOne, int32_t order) {
    const uint32_t value = lengthMinusOne + (1u << order);
    const int32_t width = 31 - __builtin_clz(value);
    return static_cast<uint32_t>(2 * width - order + 1);
}

// A cost model: the bits of each token of today's parse (code, length, value).
uint32_t todayCode(const Token& t) {
    if (t.kind == Literal) return 1;
    return t.previous == Literal ? 2 : 1;
}

uint32_t todayBits(const Token& t, int32_t bpp) {
    if (t.kind == Literal) return 1 + (bpp > 1 ? static_cast<uint32_t>(bpp) : 0u);
    return todayCode(t) + expGolombBits(t.value - 1, t.kind == AboveRun ? 1 : 0);
}

// Huffman code lengths of `counts` (0 counts get no code), at most `limit` bits: codes cut to the limit, then the
// rarest ones below it lengthened until the lengths make a prefix code again (close to optimal for a mild limit).
std::vector<uint32_t> huffmanLengths(const std::vector<double>& counts, uint32_t limit) {
    const std::size_t n = counts.size();
    std::vector<uint32_t> lengths(n, 0);
    struct Node { double weight; int left, right; };
    std::vector<Node> nodes;
    std::vector<int> live;
    for (std::size_t i = 0; i < n; ++i)
        if (counts[i] > 0) {
            nodes.push_back({counts[i], -1 - static_cast<int>(i), 0});
            live.push_back(static_cast<int>(nodes.size()) - 1);
        }
    if (live.empty()) return lengths;
    if (live.size() == 1) { lengths[static_cast<std::size_t>(-1 - nodes[0].left)] = 1; return lengths; }
    while (live.size() > 1) {
        std::sort(live.begin(), live.end(), [&](int a, int b) { return nodes[a].weight > nodes[b].weight; });
        const int a = live.back(); live.pop_back();
        const int b = live.back(); live.pop_back();
        nodes.push_back({nodes[a].weight + nodes[b].weight, a, b});
        live.push_back(static_cast<int>(nodes.size()) - 1);
    }
    std::function<void(int, uint32_t)> walk = [&](int node, uint32_t depth) {
        if (nodes[node].left < 0) { lengths[static_cast<std::size_t>(-1 - nodes[node].left)] = depth; return; }
        walk(nodes[node].left, depth + 1);
        walk(nodes[node].right, depth + 1);
    };
    walk(live[0], 0);
    for (auto& l : lengths) if (l > limit) l = limit;
    auto kraft = [&] { double k = 0; for (auto l : lengths) if (l) k += std::ldexp(1.0, -static_cast<int>(l)); return k; };
    while (kraft() > 1.0 + 1e-12) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i)
            if (lengths[i] && lengths[i] < limit && (best == n || counts[i] < counts[best])) best = i;
        ++lengths[best];
    }
    return lengths;
}

struct Totals {
    uint64_t bytes = 0;   // every glyph as stored (raw where the stream does not shrink it)
    uint64_t streamBits = 0;
    uint64_t rawGlyphs = 0;
};

// Stored bytes under a model: per glyph, its stream padded to a byte, or raw when that is not shorter.
Totals total(const std::vector<Glyph>& glyphs, const std::vector<std::vector<Token>>& parsed, int32_t bpp,
             const std::function<uint32_t(const Token&, int32_t)>& bits) {
    Totals t;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        uint64_t b = 0;
        for (const Token& token : parsed[k]) b += bits(token, bpp);
        const uint64_t bytes = (b + 7) / 8;
        if (bytes >= glyphs[k].stored.size()) { t.bytes += glyphs[k].stored.size(); ++t.rawGlyphs; }
        else { t.bytes += bytes; t.streamBits += b; }
    }
    return t;
}

void histogram(const char* title, const std::map<uint32_t, uint64_t>& counts, std::size_t maxRows) {
    uint64_t all = 0;
    for (const auto& [v, c] : counts) all += c;
    std::printf("%s (%llu):", title, static_cast<unsigned long long>(all));
    std::size_t row = 0;
    uint64_t rest = 0;
    for (const auto& [v, c] : counts) {
        if (row++ < maxRows) std::printf(" %u:%.1f%%", v, 100.0 * static_cast<double>(c) / static_cast<double>(all));
        else rest += c;
    }
    if (rest) std::printf(" more:%.1f%%", 100.0 * static_cast<double>(rest) / static_cast<double>(all));
    std::printf("\n");
}


// A joint code of token kinds, short run lengths and literal values, one Huffman code per context, trained on
// one font and weighed on any: per token its code, a longer run's remainder in exp-Golomb code of order 0.
struct JointCode {
    uint32_t contexts, cap, peek;
    std::function<uint32_t(const Token&)> contextOf;
    std::vector<std::vector<uint32_t>> lengths;
    uint32_t symbolOf(const Token& t) const {
        if (t.kind == Literal) return t.value;
        return (t.kind == AboveRun ? 16u : 17u + cap) + (t.value <= cap ? t.value - 1 : cap);
    }
    void train(const std::vector<std::vector<Token>>& parsed) {
        std::vector<std::vector<double>> counts(contexts, std::vector<double>(16 + 2 * (cap + 1), 0.0));
        std::vector<int> previousOf(contexts, -1);
        for (const auto& tokens : parsed)
            for (const Token& t : tokens) {
                counts[contextOf(t)][symbolOf(t)] += 1;
                previousOf[contextOf(t)] = t.previous;
            }
        // Every symbol that may follow keeps a code, so that another font's glyphs can be coded too (a run
        // never follows one of its own kind).
        for (uint32_t c = 0; c < contexts; ++c)
            for (uint32_t v = 0; v < counts[c].size(); ++v) {
                const bool above = v >= 16 && v < 17 + cap, left = v >= 17 + cap;
                if (!(above && previousOf[c] == AboveRun) && !(left && previousOf[c] == LeftRun)) counts[c][v] += 0.5;
            }
        lengths.clear();
        for (const auto& c : counts) lengths.push_back(huffmanLengths(c, peek));
    }
    uint32_t bits(const Token& t) const {
        uint32_t b = lengths[contextOf(t)][symbolOf(t)];
        if (t.kind != Literal && t.value > cap) b += expGolombBits(t.value - cap - 1, 0);
        return b;
    }
};

uint32_t aboveClass(uint32_t v, int32_t bpp) { return v == 0 ? 0u : v == (1u << bpp) - 1u ? 1u : 2u; }


// Canonical codes of `lengths` (0: none): code[v], most significant bit first.
std::vector<uint32_t> canonicalCodes(const std::vector<uint32_t>& lengths) {
    std::vector<uint32_t> order(lengths.size()), codes(lengths.size(), 0);
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return lengths[a] < lengths[b]; });
    uint32_t code = 0, length = 0;
    for (uint32_t v : order) {
        if (lengths[v] == 0) continue;
        code <<= lengths[v] - length;
        length = lengths[v];
        codes[v] = code++;
    }
    return codes;
}

struct BitSink {
    std::vector<uint8_t> bytes;
    uint32_t used = 0;  // bits
    void put(uint32_t value, uint32_t count) {
        for (uint32_t k = count; k-- > 0;) {
            if (used % 8 == 0) bytes.push_back(0);
            if (value >> k & 1u) bytes.back() |= static_cast<uint8_t>(0x80u >> (used % 8));
            ++used;
        }
    }
};

// For the decoder prototype's instruction count: the first `limit` glyphs that both codings shrink, today's
// stream and the joint code's, and the joint code's tables (per context 256 entries, code length << 8 | symbol).
bool writePrototypeData(const char* path, const std::vector<Glyph>& glyphs, const std::vector<std::vector<Token>>& parsed,
                        int32_t bpp, const JointCode& code, std::size_t limit) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return false;
    std::vector<std::vector<uint32_t>> codes;
    for (const auto& l : code.lengths) codes.push_back(canonicalCodes(l));
    std::fprintf(out, "#include <stdint.h>\nconst uint16_t proto_table[%u] = {\n", code.contexts * 256);
    for (uint32_t c = 0; c < code.contexts; ++c) {
        std::vector<uint32_t> entry(256, 15u << 8);  // no code: a length no look-ahead holds
        for (uint32_t v = 0; v < code.lengths[c].size(); ++v) {
            const uint32_t l = code.lengths[c][v];
            if (l == 0) continue;
            for (uint32_t e = codes[c][v] << (8 - l); e < (codes[c][v] + 1) << (8 - l); ++e) entry[e] = l << 8 | v;
        }
        for (uint32_t e = 0; e < 256; ++e) std::fprintf(out, "%u,%s", entry[e], e % 16 == 15 ? "\n" : "");
    }
    std::fprintf(out, "};\n");
    std::vector<std::size_t> chosen;
    std::vector<std::vector<uint8_t>> today, joint;
    for (std::size_t k = 0; k < glyphs.size() && chosen.size() < limit; ++k) {
        const Glyph& g = glyphs[k];
        CompressedGlyph c = compressGlyph(g.stored.data(), static_cast<int32_t>(g.stored.size()), g.w, g.h, bpp);
        BitSink sink;
        for (const Token& t : parsed[k]) {
            const uint32_t ctx = code.contextOf(t), sym = code.symbolOf(t);
            sink.put(codes[ctx][sym], code.lengths[ctx][sym]);
            if (t.kind != Literal && t.value > code.cap) {
                const uint32_t value = t.value - code.cap - 1 + 1;
                const uint32_t width = 31 - static_cast<uint32_t>(__builtin_clz(value));
                sink.put(0, width);
                sink.put(value, width + 1);
            }
        }
        if (c.raw || sink.bytes.size() >= g.stored.size()) continue;
        chosen.push_back(k);
        today.push_back(c.bytes);
        joint.push_back(sink.bytes);
    }
    auto array = [&](const char* name, const std::vector<std::vector<uint8_t>>& streams) {
        std::fprintf(out, "const uint32_t %s_offset[%zu] = {", name, streams.size() + 1);
        std::size_t at = 0;
        for (const auto& st : streams) { std::fprintf(out, "%zu,", at); at += st.size(); }
        std::fprintf(out, "%zu};\nconst uint8_t %s_bytes[%zu] = {\n", at, name, at);
        std::size_t n = 0;
        for (const auto& st : streams)
            for (uint8_t b : st) std::fprintf(out, "%u,%s", b, ++n % 32 == 0 ? "\n" : "");
        std::fprintf(out, "};\n");
    };
    std::fprintf(out, "const uint32_t proto_count = %zu;\nconst uint8_t proto_w[] = {", chosen.size());
    for (std::size_t k : chosen) std::fprintf(out, "%d,", glyphs[k].w);
    std::fprintf(out, "};\nconst uint8_t proto_h[] = {");
    for (std::size_t k : chosen) std::fprintf(out, "%d,", glyphs[k].h);
    std::fprintf(out, "};\n");
    array("today", today);
    array("joint", joint);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stream_budget FONT.c [OTHER.c...] (plain -c --trim fonts of one depth)\n");
        return 2;
    }
    int32_t bpp = 0;
    std::vector<Glyph> glyphs;
    if (!readFont(argv[1], bpp, glyphs)) {
        std::fprintf(stderr, "stream_budget: %s is no plain C font of glyphsmith\n", argv[1]);
        return 1;
    }
    std::vector<std::vector<Token>> parsed;
    uint64_t toolBytes = 0, rawBytes = 0;
    for (const Glyph& g : glyphs) {
        parsed.push_back(parse(g));
        toolBytes += compressGlyph(g.stored.data(), static_cast<int32_t>(g.stored.size()), g.w, g.h, bpp).bytes.size();
        rawBytes += g.stored.size();
    }
    const Totals today = total(glyphs, parsed, bpp, todayBits);
    std::printf("%zu glyphs at %d bpp: raw %llu bytes; compressGlyph %llu bytes; this model of it %llu bytes (%llu raw glyphs)\n",
                glyphs.size(), bpp, static_cast<unsigned long long>(rawBytes), static_cast<unsigned long long>(toolBytes),
                static_cast<unsigned long long>(today.bytes), static_cast<unsigned long long>(today.rawGlyphs));
    if (today.bytes != toolBytes) {
        std::fprintf(stderr, "stream_budget: the model's bytes differ from compressGlyph's\n");
        return 1;
    }

    // The bit budget of the coded glyphs.
    uint64_t codeBits = 0, aboveBits = 0, leftBits = 0, literalBits = 0, literals = 0, aboveRuns = 0, leftRuns = 0;
    uint64_t padBits = 0, pixels = 0;
    std::map<uint32_t, uint64_t> literalValues, aboveLengths, leftLengths, literalRunLengths;
    std::map<uint32_t, uint64_t> literalAfter[3];
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        uint64_t b = 0;
        for (const Token& t : parsed[k]) b += todayBits(t, bpp);
        if ((b + 7) / 8 >= glyphs[k].stored.size()) continue;
        padBits += (b + 7) / 8 * 8 - b;
        pixels += glyphs[k].px.size();
        uint32_t literalRun = 0;
        for (const Token& t : parsed[k]) {
            codeBits += todayCode(t);
            if (t.kind == Literal) {
                ++literals;
                ++literalRun;
                literalBits += todayBits(t, bpp) - 1;
                ++literalValues[t.value];
                ++literalAfter[t.previous][t.value];
                continue;
            }
            if (literalRun) ++literalRunLengths[literalRun];
            literalRun = 0;
            const uint32_t lengthBits = todayBits(t, bpp) - todayCode(t);
            if (t.kind == AboveRun) { aboveBits += lengthBits; ++aboveRuns; ++aboveLengths[t.value]; }
            else { leftBits += lengthBits; ++leftRuns; ++leftLengths[t.value]; }
        }
        if (literalRun) ++literalRunLengths[literalRun];
    }
    const double all = static_cast<double>(today.streamBits + padBits);
    auto share = [&](uint64_t v) { return 100.0 * static_cast<double>(v) / all; };
    std::printf("coded glyphs: %llu pixels, %.0f bits (%.1f a glyph)\n", static_cast<unsigned long long>(pixels), all,
                all / static_cast<double>(glyphs.size() - today.rawGlyphs));
    std::printf("  token codes   %10llu bits %5.1f%%  (%llu literals, %llu above-runs, %llu left-runs)\n",
                static_cast<unsigned long long>(codeBits), share(codeBits), static_cast<unsigned long long>(literals),
                static_cast<unsigned long long>(aboveRuns), static_cast<unsigned long long>(leftRuns));
    std::printf("  literal values%10llu bits %5.1f%%\n", static_cast<unsigned long long>(literalBits), share(literalBits));
    std::printf("  above lengths %10llu bits %5.1f%%\n", static_cast<unsigned long long>(aboveBits), share(aboveBits));
    std::printf("  left lengths  %10llu bits %5.1f%%\n", static_cast<unsigned long long>(leftBits), share(leftBits));
    std::printf("  pad to a byte %10llu bits %5.1f%%\n", static_cast<unsigned long long>(padBits), share(padBits));
    histogram("literal values", literalValues, 16);
    histogram("literal values after a literal", literalAfter[Literal], 16);
    histogram("literal values after an above-run", literalAfter[AboveRun], 16);
    histogram("literal values after a left-run", literalAfter[LeftRun], 16);
    histogram("literals in a row", literalRunLengths, 12);
    histogram("above-run lengths", aboveLengths, 20);
    histogram("left-run lengths", leftLengths, 20);

    // Ideal static codes of today's parse (lower bounds): the entropy of each part under a context.
    auto entropyBits = [](const std::map<uint64_t, std::map<uint32_t, uint64_t>>& byContext) {
        double bits = 0;
        for (const auto& [ctx, counts] : byContext) {
            uint64_t n = 0;
            for (const auto& [v, c] : counts) n += c;
            for (const auto& [v, c] : counts) bits -= static_cast<double>(c) * std::log2(static_cast<double>(c) / static_cast<double>(n));
        }
        return bits;
    };
    using Table = std::map<uint64_t, std::map<uint32_t, uint64_t>>;
    Table kindAfter, vNone, vPrev, vAbove, vLeft, vAboveLeft, vDeltaAbove, vDeltaLeft, vMed, vAboveLeftPrev, vAboveBucket;
    Table aboveLen, leftLen, aboveLenPrev;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const Glyph& g = glyphs[k];
        uint64_t b = 0;
        for (const Token& t : parsed[k]) b += todayBits(t, bpp);
        if ((b + 7) / 8 >= g.stored.size()) continue;
        for (const Token& t : parsed[k]) {
            ++kindAfter[t.previous][t.kind];
            if (t.kind == AboveRun) { ++aboveLen[0][t.value]; ++aboveLenPrev[t.previous][t.value]; }
            if (t.kind == LeftRun) ++leftLen[0][t.value];
            if (t.kind != Literal) continue;
            const uint32_t v = t.value, a = t.above, l = t.left;
            const std::size_t i = static_cast<std::size_t>(t.y) * static_cast<std::size_t>(g.w) + static_cast<std::size_t>(t.x);
            const uint32_t al = t.x > 0 && t.y > 0 ? g.px[i - static_cast<std::size_t>(g.w) - 1] : 0u;
            const int32_t med = std::min<int32_t>(15, std::max<int32_t>(0, static_cast<int32_t>(a + l) - static_cast<int32_t>(al)));
            ++vNone[0][v];
            ++vPrev[t.previous][v];
            ++vAbove[a][v];
            ++vLeft[l][v];
            ++vAboveLeft[a * 16 + l][v];
            ++vAboveLeftPrev[(a * 16 + l) * 3 + t.previous][v];
            ++vDeltaAbove[0][(v - a) & 15u];
            ++vDeltaLeft[0][(v - l) & 15u];
            ++vMed[0][(v - static_cast<uint32_t>(med)) & 15u];
            ++vAboveBucket[(a >> 2) * 4 + (l >> 2)][v];
        }
    }
    std::printf("ideal static codes of today's parse (bits):\n");
    std::printf("  token kinds given the previous: %.0f (today %llu)\n", entropyBits(kindAfter), static_cast<unsigned long long>(codeBits));
    std::printf("  above lengths: %.0f, by previous %.0f (today %llu); left lengths: %.0f (today %llu)\n", entropyBits(aboveLen),
                entropyBits(aboveLenPrev), static_cast<unsigned long long>(aboveBits), entropyBits(leftLen),
                static_cast<unsigned long long>(leftBits));
    std::printf("  literal values: plain %.0f, by previous token %.0f, by above %.0f, by left %.0f, by above and left %.0f,"
                " by above, left and previous %.0f, by above/4 and left/4 %.0f; v-above %.0f, v-left %.0f, v-MED %.0f (today %llu)\n",
                entropyBits(vNone), entropyBits(vPrev), entropyBits(vAbove), entropyBits(vLeft), entropyBits(vAboveLeft),
                entropyBits(vAboveLeftPrev), entropyBits(vAboveBucket), entropyBits(vDeltaAbove), entropyBits(vDeltaLeft),
                entropyBits(vMed), static_cast<unsigned long long>(literalBits));

    // How often a literal equals a neighbour the two runs do not look at.
    {
        uint64_t n = 0, nw = 0, ne = 0, ww = 0, nn = 0, ne2 = 0, any = 0;
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            const Glyph& g = glyphs[k];
            const std::size_t w = static_cast<std::size_t>(g.w);
            auto px = [&](int32_t x, int32_t y) -> uint32_t {
                return x < 0 || y < 0 || x >= g.w ? 0u : g.px[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
            };
            for (const Token& t : parsed[k]) {
                if (t.kind != Literal) continue;
                ++n;
                const uint32_t v = t.value;
                const bool a = v == px(t.x - 1, t.y - 1), b = v == px(t.x + 1, t.y - 1), c = v == px(t.x - 2, t.y),
                           d = v == px(t.x, t.y - 2), e = v == px(t.x + 2, t.y - 1);
                nw += a; ne += b; ww += c; nn += d; ne2 += e; any += a || b;
            }
        }
        auto pc = [&](uint64_t v) { return 100.0 * static_cast<double>(v) / static_cast<double>(n); };
        std::printf("literals equal to: above-left %.1f%%, above-right %.1f%%, either %.1f%%, two left %.1f%%, two above %.1f%%, above two right %.1f%%\n",
                    pc(nw), pc(ne), pc(any), pc(ww), pc(nn), pc(ne2));
    }

    // Variants of the same parse.
    auto report = [&](const char* name, const Totals& t) {
        std::printf("  %-72s %8llu bytes  %.4f of today  (%llu raw)\n", name, static_cast<unsigned long long>(t.bytes),
                    static_cast<double>(t.bytes) / static_cast<double>(today.bytes), static_cast<unsigned long long>(t.rawGlyphs));
    };
    std::printf("variants (same greedy parse):\n");
    for (int32_t ao = 0; ao <= 2; ++ao)
        for (int32_t lo = 0; lo <= 2; ++lo) {
            char name[96];
            std::snprintf(name, sizeof name, "exp-Golomb order %d above, %d left", ao, lo);
            report(name, total(glyphs, parsed, bpp, [&](const Token& t, int32_t b) {
                if (t.kind == Literal) return todayBits(t, b);
                return todayCode(t) + expGolombBits(t.value - 1, t.kind == AboveRun ? ao : lo);
            }));
        }
    // Joint codes read by one peek of `peek` bits: per context (the previous token, or none), a Huffman code
    // over the literal values and the run lengths up to `cap` (longer: an escape, then exp-Golomb of order 0
    // of the length minus cap+1), its longest code `peek` bits.
    auto joint = [&](bool byPrevious, uint32_t cap, uint32_t peek, bool codedLiterals) {
        const uint32_t symbols = 16 + 2 * (cap + 1);
        auto symbolOf = [&](const Token& t) -> uint32_t {
            if (t.kind == Literal) return codedLiterals ? t.value : 0u;
            const uint32_t base = t.kind == AboveRun ? 16u : 16u + cap + 1u;
            return base + (t.value <= cap ? t.value - 1 : cap);
        };
        std::vector<std::vector<double>> counts(3, std::vector<double>(symbols, 0.0));
        for (std::size_t k = 0; k < glyphs.size(); ++k)
            for (const Token& t : parsed[k]) counts[byPrevious ? t.previous : 0][symbolOf(t)] += 1;
        std::vector<std::vector<uint32_t>> lengths;
        for (const auto& c : counts) lengths.push_back(huffmanLengths(c, peek));
        return total(glyphs, parsed, bpp, [&, lengths](const Token& t, int32_t b) {
            const uint32_t sym = symbolOf(t);
            uint32_t bits = lengths[byPrevious ? t.previous : 0][sym];
            if (t.kind == Literal && !codedLiterals) bits += static_cast<uint32_t>(b);
            if (t.kind != Literal && t.value > cap) bits += expGolombBits(t.value - cap - 1, 0);
            return bits;
        });
    };
    for (bool byPrevious : {false, true})
        for (uint32_t cap : {4u, 8u, 16u})
            for (bool coded : {false, true}) {
                char name[128];
                std::snprintf(name, sizeof name, "one code%s: runs to %u, longest code 8, literals %s",
                              byPrevious ? " a previous kind" : "", cap, coded ? "in it" : "plain after a literal code");
                report(name, joint(byPrevious, cap, 8, coded));
            }
    report("one code a previous kind: runs to 16, longest code 16, literals in it", joint(true, 16, 16, true));
    // The same joint code with more context: the previous kind and a class of the pixel above (and left).
    auto jointBy = [&](uint32_t contexts, const std::function<uint32_t(const Token&)>& contextOf, uint32_t cap, uint32_t peek) {
        const uint32_t symbols = 16 + 2 * (cap + 1);
        auto symbolOf = [&](const Token& t) -> uint32_t {
            if (t.kind == Literal) return t.value;
            return (t.kind == AboveRun ? 16u : 17u + cap) + (t.value <= cap ? t.value - 1 : cap);
        };
        std::vector<std::vector<double>> counts(contexts, std::vector<double>(symbols, 0.0));
        for (std::size_t k = 0; k < glyphs.size(); ++k)
            for (const Token& t : parsed[k]) counts[contextOf(t)][symbolOf(t)] += 1;
        std::vector<std::vector<uint32_t>> lengths;
        for (const auto& c : counts) lengths.push_back(huffmanLengths(c, peek));
        return total(glyphs, parsed, bpp, [&, lengths](const Token& t, int32_t) {
            uint32_t bits = lengths[contextOf(t)][symbolOf(t)];
            if (t.kind != Literal && t.value > cap) bits += expGolombBits(t.value - cap - 1, 0);
            return bits;
        });
    };
    auto cls3 = [](uint32_t v) { return v == 0 ? 0u : v == 15 ? 1u : 2u; };
    report("joint, runs to 8, code 8: by previous and above 0/15/other",
           jointBy(9, [&](const Token& t) { return t.previous * 3 + cls3(t.above); }, 8, 8));
    report("joint, runs to 8, code 8: by previous and above/4",
           jointBy(12, [&](const Token& t) { return t.previous * 4 + (t.above >> 2); }, 8, 8));
    report("joint, runs to 8, code 8: by previous and above",
           jointBy(48, [&](const Token& t) { return t.previous * 16 + t.above; }, 8, 8));
    report("joint, runs to 8, code 8: by previous and left 0/15/other",
           jointBy(9, [&](const Token& t) { return t.previous * 3 + cls3(t.left); }, 8, 8));
    report("joint, runs to 8, code 8: by previous, above 0/15/other, left 0/15/other",
           jointBy(27, [&](const Token& t) { return t.previous * 9 + cls3(t.above) * 3 + cls3(t.left); }, 8, 8));
    report("joint, runs to 8, code 8: by above 0/15/other, left 0/15/other",
           jointBy(9, [&](const Token& t) { return cls3(t.above) * 3 + cls3(t.left); }, 8, 8));
    report("joint, runs to 8, code 8: by previous, above/4, left/4",
           jointBy(48, [&](const Token& t) { return t.previous * 16 + (t.above >> 2) * 4 + (t.left >> 2); }, 8, 8));
    report("joint, runs to 8, code 8: by previous, above, left",
           jointBy(768, [&](const Token& t) { return t.previous * 256 + t.above * 16 + t.left; }, 8, 8));

    // A code trained on the first font, weighed on it and on the others: does it carry over?
    std::vector<JointCode> codes = {
        {3, 8, 8, [](const Token& t) { return static_cast<uint32_t>(t.previous); }, {}},
        {9, 8, 8, [bpp](const Token& t) { return t.previous * 3u + aboveClass(t.above, bpp); }, {}},
        {27, 8, 8, [bpp](const Token& t) { return t.previous * 9u + aboveClass(t.above, bpp) * 3u + aboveClass(t.left, bpp); }, {}},
        {9, 8, 8, [bpp](const Token& t) { return t.previous * 3u + aboveClass(t.left, bpp); }, {}},
    };
    const char* codeNames[] = {"by previous", "by previous, above 0/top/other", "by previous, above and left 0/top/other",
                               "by previous, left 0/top/other"};
    for (auto& c : codes) c.train(parsed);
    std::printf("codes trained on %s (runs to 8, longest code 8):\n", argv[1]);
    for (int arg = 1; arg < argc; ++arg) {
        int32_t otherBpp = 0;
        std::vector<Glyph> other;
        if (!readFont(argv[arg], otherBpp, other) || otherBpp != bpp) {
            std::fprintf(stderr, "stream_budget: %s is no plain C font at %d bpp\n", argv[arg], bpp);
            return 1;
        }
        std::vector<std::vector<Token>> otherParsed;
        for (const Glyph& g : other) otherParsed.push_back(parse(g));
        const Totals base = total(other, otherParsed, bpp, todayBits);
        std::printf("  %s: %zu glyphs, today %llu bytes", argv[arg], other.size(), static_cast<unsigned long long>(base.bytes));
        for (std::size_t c = 0; c < codes.size(); ++c) {
            const Totals t = total(other, otherParsed, bpp, [&](const Token& token, int32_t) { return codes[c].bits(token); });
            std::printf("; %s %llu (%.4f)", codeNames[c], static_cast<unsigned long long>(t.bytes),
                        static_cast<double>(t.bytes) / static_cast<double>(base.bytes));
        }
        std::printf("\n");
    }
    if (const char* proto = std::getenv("STREAM_PROTO_OUT")) {
        // STREAM_PROTO_CODE=left: the code by the pixel on the left, else by the one above.
        const char* which = std::getenv("STREAM_PROTO_CODE");
        const bool byLeft = which != nullptr && std::strcmp(which, "left") == 0;
        if (!writePrototypeData(proto, glyphs, parsed, bpp, codes[byLeft ? 3 : 1], 1000)) return 1;
        std::printf("prototype data: %s\n", proto);
    }
    return 0;
}
