#include "writers/run_deflate.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

namespace glyphsmith {

// A Huffman code as deflate sends it.
struct DeflateCode {
    uint32_t bits = 0;  // bit-reversed: deflate sends a code's first bit first, into the low end of a byte
    uint8_t length = 0;
};

// Deflate's bits, least significant first, into memory known to be large
// enough, with 8 bytes to spare at its end.
struct DeflateBits {
    uint8_t* at;
    uint64_t pending = 0;
    int count = 0;  // bits pending, below 8 between calls

    // Up to 32 bits at once.
    void put(uint32_t value, int bits) {
        pending |= uint64_t(value) << count;
        count += bits;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(at, &pending, 8);
#else
        for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(pending >> (8 * i));
#endif
        at += count >> 3;
        pending >>= count & ~7;
        count &= 7;
    }
    void put(const DeflateCode& code) { put(code.bits, code.length); }
    void toByte() {
        if (count > 0) *at++ = static_cast<uint8_t>(pending);
        pending = 0;
        count = 0;
    }
};

namespace {

constexpr int kEndOfBlock = 256;
constexpr int kLiteralLengthSymbols = 286;  // 0..255 bytes, 256 the end, 257..285 the lengths
constexpr size_t kShortestRun = 3, kLongestRun = 258;
constexpr int kLengthCodes = 29;
constexpr uint16_t kLengthBase[kLengthCodes] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtraBits[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which a dynamic block's header gives the code lengths' own code lengths.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr int kLongestCode = 15, kLongestCodeLengthCode = 7;

// Which of the 29 length codes each run length takes.
struct LengthCodes {
    uint8_t of[kLongestRun + 1] = {};
    constexpr LengthCodes() {
        for (int code = 0; code < kLengthCodes; ++code) {
            int end = code + 1 < kLengthCodes ? kLengthBase[code + 1] : int(kLongestRun) + 1;
            for (int length = kLengthBase[code]; length < end; ++length) of[length] = static_cast<uint8_t>(code);
        }
    }
};
constexpr LengthCodes kLengthCodeOf;


// Huffman code lengths of at most `longest` bits for the symbols that occur
// (each symbol's count); two symbols at least get a code, so the code is
// complete, as inflaters want. Where Huffman's tree is too deep, the counts
// are halved until it fits.
std::vector<uint8_t> codeLengths(std::vector<uint64_t> counts, int longest) {
    size_t used = size_t(std::count_if(counts.begin(), counts.end(), [](uint64_t c) { return c != 0; }));
    for (size_t s = 0; used < 2 && s < counts.size(); ++s)
        if (counts[s] == 0) {
            counts[s] = 1;
            ++used;
        }
    std::vector<uint8_t> lengths(counts.size(), 0);
    for (;;) {
        // Leaves first, then each parent after its two children.
        std::vector<int32_t> symbolOf, parent;
        using Node = std::pair<uint64_t, int32_t>;  // weight, node
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> lightest;
        for (size_t s = 0; s < counts.size(); ++s)
            if (counts[s] != 0) {
                lightest.push({counts[s], static_cast<int32_t>(symbolOf.size())});
                symbolOf.push_back(static_cast<int32_t>(s));
                parent.push_back(-1);
            }
        while (lightest.size() > 1) {
            Node a = lightest.top();
            lightest.pop();
            Node b = lightest.top();
            lightest.pop();
            auto joined = static_cast<int32_t>(parent.size());
            parent.push_back(-1);
            parent[size_t(a.second)] = parent[size_t(b.second)] = joined;
            lightest.push({a.first + b.first, joined});
        }
        std::vector<int32_t> depth(parent.size(), 0);
        for (size_t node = parent.size() - 1; node-- > 0;) depth[node] = depth[size_t(parent[node])] + 1;
        int32_t deepest = 0;
        for (size_t leaf = 0; leaf < symbolOf.size(); ++leaf) deepest = std::max(deepest, depth[leaf]);
        if (deepest <= longest) {
            for (size_t leaf = 0; leaf < symbolOf.size(); ++leaf)
                lengths[size_t(symbolOf[leaf])] = static_cast<uint8_t>(depth[leaf]);
            return lengths;
        }
        for (uint64_t& c : counts)
            if (c != 0) c = (c + 1) / 2;
    }
}

// The canonical codes of RFC 1951 3.2.2 for these lengths.
std::vector<DeflateCode> canonicalCodes(const std::vector<uint8_t>& lengths) {
    uint32_t ofLength[kLongestCode + 1] = {}, next[kLongestCode + 1] = {};
    for (uint8_t length : lengths)
        if (length != 0) ++ofLength[length];
    for (int bits = 1, code = 0; bits <= kLongestCode; ++bits) {
        code = (code + int(ofLength[bits - 1])) << 1;
        next[bits] = uint32_t(code);
    }
    std::vector<DeflateCode> codes(lengths.size());
    for (size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] == 0) continue;
        uint32_t code = next[lengths[s]]++, reversed = 0;
        for (int bit = 0; bit < lengths[s]; ++bit) reversed |= ((code >> bit) & 1u) << (lengths[s] - 1 - bit);
        codes[s] = {reversed, lengths[s]};
    }
    return codes;
}

// Whether p[1], p[2] and p[3] are p[0].
bool repeatsThree(const uint8_t* p) {
    uint32_t four;
    std::memcpy(&four, p, 4);
    return four == (four & 0xFFu) * 0x01010101u;  // in either byte order
}

// How many of the first `most` bytes at `p` are `value`.
size_t runOf(const uint8_t* p, size_t most, uint8_t value) {
    size_t n = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint64_t all = value * 0x0101010101010101ull;
    for (; n + 8 <= most; n += 8) {
        uint64_t word;
        std::memcpy(&word, p + n, 8);
        if (uint64_t differs = word ^ all) return n + size_t(__builtin_ctzll(differs)) / 8;
    }
#endif
    while (n < most && p[n] == value) ++n;
    return n;
}

// A run of the symbols `lengths` sends, in the code-length alphabet: 0 to 15
// as they are, 16 the last one again 3 to 6 times, 17 and 18 zeros 3 to 10
// and 11 to 138 times; each symbol with the value of its extra bits.
void codeLengthRun(uint8_t length, size_t run, std::vector<std::pair<uint8_t, uint8_t>>& symbols) {
    if (length == 0) {
        for (; run >= 11; run -= std::min<size_t>(run, 138)) symbols.push_back({18, uint8_t(std::min<size_t>(run, 138) - 11)});
        if (run >= 3) {
            symbols.push_back({17, uint8_t(run - 3)});
            run = 0;
        }
    } else {
        symbols.push_back({length, 0});
        for (--run; run >= 3; run -= std::min<size_t>(run, 6)) symbols.push_back({16, uint8_t(std::min<size_t>(run, 6) - 3)});
    }
    for (; run > 0; --run) symbols.push_back({length, 0});
}

}  // namespace

namespace {

constexpr size_t kBlockBytes = size_t(1) << 16;  // of input a block takes: its tokens stay in the cache

// One block of Huffman codes of its own for `tokens` (and the block's end), their counts given.
void writeBlock(const uint16_t* tokens, size_t tokenCount, std::vector<uint64_t> counts, DeflateBits& bits) {
    counts[kEndOfBlock] = 1;
    // Every symbol keeps its code, so a run length the block never uses has one (of no bits) too;
    // only the lengths sent stop at the last one used.
    const std::vector<uint8_t> allLengths = codeLengths(counts, kLongestCode);
    size_t literalCodes = kLiteralLengthSymbols;
    while (literalCodes > 257 && allLengths[literalCodes - 1] == 0) --literalCodes;
    std::vector<uint8_t> lengths(allLengths.begin(), allLengths.begin() + std::ptrdiff_t(literalCodes));
    // Every run is at distance 1: one distance code, of one bit.
    std::vector<uint8_t> sent = lengths;
    sent.push_back(1);
    std::vector<std::pair<uint8_t, uint8_t>> lengthSymbols;
    for (size_t i = 0; i < sent.size();) {
        size_t run = 1;
        while (i + run < sent.size() && sent[i + run] == sent[i]) ++run;
        codeLengthRun(sent[i], run, lengthSymbols);
        i += run;
    }
    std::vector<uint64_t> lengthCounts(19, 0);
    for (const auto& symbol : lengthSymbols) ++lengthCounts[symbol.first];
    std::vector<uint8_t> lengthLengths = codeLengths(lengthCounts, kLongestCodeLengthCode);
    int orderCount = 19;
    while (orderCount > 4 && lengthLengths[kCodeLengthOrder[orderCount - 1]] == 0) --orderCount;
    std::vector<DeflateCode> codes = canonicalCodes(allLengths), lengthCodes = canonicalCodes(lengthLengths);

    bits.put(0, 1);  // not the final block: RunDeflate::finish writes that
    bits.put(2, 2);  // Huffman codes of the block's own
    bits.put(uint32_t(literalCodes - 257), 5);
    bits.put(0, 5);  // one distance code
    bits.put(uint32_t(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i) bits.put(lengthLengths[kCodeLengthOrder[i]], 3);
    static constexpr int kExtraBitsOf[3] = {2, 3, 7};  // of 16, 17, 18
    for (const auto& symbol : lengthSymbols) {
        bits.put(lengthCodes[symbol.first]);
        if (symbol.first >= 16) bits.put(symbol.second, kExtraBitsOf[symbol.first - 16]);
    }
    // Each token's bits: a byte's code, or a run's length code, extra bits and distance code (0, one bit).
    DeflateCode tokenCodes[256 + kLongestRun + 1];
    std::copy_n(codes.begin(), 256, tokenCodes);
    for (size_t run = kShortestRun; run <= kLongestRun; ++run) {
        int code = kLengthCodeOf.of[run];
        const DeflateCode& length = codes[size_t(257 + code)];
        uint32_t extra = uint32_t(run - kLengthBase[code]);
        tokenCodes[256 + run] = {length.bits | (extra << length.length),
                                 static_cast<uint8_t>(length.length + kLengthExtraBits[code] + 1)};
    }
    for (size_t t = 0; t < tokenCount; ++t) bits.put(tokenCodes[tokens[t]]);
    bits.put(codes[kEndOfBlock]);
}

}  // namespace

RunDeflate::RunDeflate(DeflateBytes& bytes) : out(bytes), used(bytes.size()) {}

void RunDeflate::add(const uint8_t* bytes, size_t size, size_t from) {
    for (size_t i = from; i < size;) {
        size_t end = std::min(size, i + kBlockBytes), tokenCount = 0;
        if (tokens.size() < end - i) tokens.resize(end - i);
        // Four tables of counts in turn, so that a byte repeated waits on no count of its own.
        uint32_t countsOf[4][kLiteralLengthSymbols] = {};
        while (i < end) {
            // One test whether the next three bytes repeat the one before: among literals, a branch rarely taken.
            if (i > 0 && i + 2 < end && repeatsThree(bytes + i - 1)) {
                size_t run = runOf(bytes + i, std::min(kLongestRun, end - i), bytes[i - 1]);
                tokens[tokenCount++] = static_cast<uint16_t>(256 + run);
                ++countsOf[0][257 + kLengthCodeOf.of[run]];
                i += run;
                continue;
            }
            tokens[tokenCount] = bytes[i];
            ++countsOf[tokenCount & 3][bytes[i]];
            ++tokenCount;
            ++i;
        }
        std::vector<uint64_t> counts(kLiteralLengthSymbols, 0);
        for (size_t s = 0; s < counts.size(); ++s)
            counts[s] = uint64_t(countsOf[0][s]) + countsOf[1][s] + countsOf[2][s] + countsOf[3][s];
        // At most 15 + 5 + 1 bits a token; the block's header and end fit in 512 bytes, with 8 to spare.
        DeflateBits bits = room(tokenCount * 3 + 512 + 8);
        writeBlock(tokens.data(), tokenCount, std::move(counts), bits);
        keep(bits);
    }
}

void RunDeflate::finish(bool last) {
    DeflateBits bits = room(16);
    if (last) {
        bits.put(1 | (1 << 1), 3);  // a final block of the fixed codes, holding only its end (seven 0 bits)
        bits.put(0, 7);
    } else {
        bits.put(0, 3);  // an empty stored block, not final: its length starts on a byte
        bits.toByte();
        for (uint8_t byte : {0x00, 0x00, 0xFF, 0xFF}) *bits.at++ = byte;
    }
    bits.toByte();
    keep(bits);
    out.resize(used);
}

DeflateBits RunDeflate::room(size_t bytes) {
    if (out.size() < used + bytes) out.resize(std::max(used + bytes, out.size() * 2));
    return DeflateBits{out.data() + used, pending, pendingBits};
}

void RunDeflate::keep(const DeflateBits& bits) {
    used = size_t(bits.at - out.data());
    pending = bits.pending;
    pendingBits = bits.count;
}

void runDeflate(const uint8_t* bytes, size_t size, bool last, std::string& out) {
    DeflateBytes deflated;
    RunDeflate deflate(deflated);
    deflate.add(bytes, size);
    deflate.finish(last);
    out.append(reinterpret_cast<const char*>(deflated.data()), deflated.size());
}

}  // namespace glyphsmith
