/*
 * joint_code_cost: the instructions a glyph of two decoders of the same
 * 4 bpp glyphs into A8 rows (LVGL 9's draw buffer), on a core under QEMU
 * (bench/joint_code_cost.sh): glyphsmith's generated --compress decoder
 * (generated_decoder.c) on today's stream, or (-DJOINT) a decoder of the
 * joint-code variant bench/stream_budget writes (STREAM_PROTO_OUT): one
 * Huffman code of token kinds, run lengths up to 8 and literal values per
 * context (the previous token's kind and whether the pixel above is 0, full
 * or between; with -DJOINT_LEFT the pixel on the left, which the decoder
 * holds), read by one 8-bit peek into a table of 256 entries (code
 * length << 8 | symbol; symbols 0-15 a literal, 16-23 an above-run of 1-8,
 * 24 a longer one, 25-32 a left-run of 1-8, 33 a longer one; a longer run's
 * length less 9 follows in exp-Golomb code of order 0). Only to count: the
 * joint decoder is a prototype, not glyphsmith's.
 *
 * Each glyph is unpacked between mark_bitmap_begin and mark_bitmap_end
 * (counted by bench/trace_marks.c); prints "glyphs N checksum C", the
 * checksum (FNV-1a) of every A8 box in turn, equal for the two builds.
 */
#include <stdint.h>
#include <stdio.h>

#include "generated_decoder.h"

extern const uint16_t proto_table[];
extern const uint32_t proto_count;
extern const uint8_t proto_w[], proto_h[];
extern const uint32_t today_offset[], joint_offset[];
extern const uint8_t today_bytes[], joint_bytes[];

#define MARK(name) void __attribute__((noinline)) name(void) { __asm__ volatile("" ::: "memory"); }
MARK(mark_bitmap_begin)
MARK(mark_bitmap_end)

#ifdef JOINT
#if defined(__GNUC__) && (!defined(__arm__) || defined(__ARM_FEATURE_CLZ))
#define CLZ(v) ((uint32_t)__builtin_clz(v))
#else
static uint32_t clz_soft(uint32_t v) { uint32_t n = 0; while(!(v & 0x80000000u)) { v <<= 1; n++; } return n; }
#define CLZ(v) clz_soft(v)
#endif

/* the generated decoder's refill, as it is */
#if !defined(__arm__) || defined(__ARM_FEATURE_UNALIGNED)
#define REFILL() do { if(avail <= 24u) { \
    if(end - in >= 4) { \
        look |= ((uint32_t)in[0] << 24 | (uint32_t)in[1] << 16 | (uint32_t)in[2] << 8 | in[3]) >> avail; \
        in += (32u - avail) >> 3; \
        avail += (32u - avail) & ~7u; \
    } else while(avail <= 24u && in < end) { look |= (uint32_t)*in++ << (24u - avail); avail += 8u; } } } while(0)
#else
#define REFILL() do { if(avail <= 16u && end - in >= 2) { look |= ((uint32_t)in[0] << 8 | in[1]) << (16u - avail); \
    in += 2; avail += 16u; } while(avail <= 24u && in < end) { look |= (uint32_t)*in++ << (24u - avail); avail += 8u; } } while(0)
#endif

/* the table offset of the pixel above's class: 0, full (255 in A8), between */
static const uint16_t above_class[256] = {
    0, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512,
    512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 512, 256,
};

/* the class of the pixel on the left as a table offset, kept only where it chooses the table */
#ifdef JOINT_LEFT
#define SET_LEFT(offset) (left = (offset))
#else
#define SET_LEFT(offset) ((void)0)
#endif

/* A8 rows `stride` apart, 4 bpp; 0 on damaged data. Table offsets: after a literal 0, an above-run 768, a
 * left-run 1536; within, the class of the pixel above: 0 at 0, full at 256, between at 512. */
static int joint_decode(const uint8_t * in, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t * out,
                        uint32_t stride) {
    const uint8_t * end = in + size;
    const uint8_t * from;
    uint8_t * p = out, * row_end = out + box_w, * stop;
    uint32_t rows = box_h, look = 0, avail = 0, e, len, sym, length, seg, v, zeros, kind;
#ifdef JOINT_LEFT
    uint32_t left = 0;
#endif
    const uint16_t * base = proto_table;
    const int32_t gap = (int32_t)stride - (int32_t)box_w;
    for(;;) {
        if(p == row_end) {
            if(--rows == 0) break;
            p += gap;
            row_end += stride;
            SET_LEFT(0u);
        }
        REFILL();
        for(;;) {  /* literals while the look-ahead holds a whole code and the row goes on */
#ifdef JOINT_LEFT
            e = base[left + (look >> 24)];
#else
            v = rows != box_h ? p[-(int32_t)stride] : 0u;
            e = base[above_class[v] + (look >> 24)];
#endif
            len = e >> 8;
            if(len > avail) return 0;
            look <<= len;
            avail -= len;
            sym = e & 0xffu;
            if(sym >= 16u) break;
            *p++ = (uint8_t)(sym * 17u);
            base = proto_table;
            SET_LEFT(sym == 0u ? 0u : sym == 15u ? 256u : 512u);
            if(p == row_end || avail < 8u) goto next;
        }
        if(sym < 25u) { kind = 1u; length = sym - 15u; base = proto_table + 768; }
        else { kind = 2u; length = sym - 24u; base = proto_table + 1536; }
        if(length == 9u) {  /* longer: exp-Golomb of order 0 */
            REFILL();
            if(look == 0) return 0;
            zeros = CLZ(look);
            if(zeros > 16u || 2u * zeros + 1u > avail) return 0;
            length = (look >> (31u - 2u * zeros)) - 1u + 9u;
            look <<= 2u * zeros + 1u;
            avail -= 2u * zeros + 1u;
        }
        v = kind == 2u && p != row_end - box_w ? p[-1] : 0u;
        if(length <= (uint32_t)(row_end - p)) {
            stop = p + length;
            if(kind == 2u || rows == box_h) do *p++ = (uint8_t)v; while(p != stop);
            else { from = p - stride; do *p++ = *from++; while(p != stop); }
            SET_LEFT(above_class[p[-1]]);
            continue;
        }
        for(;;) {
            seg = (uint32_t)(row_end - p);
            if(seg > length) seg = length;
            stop = p + seg;
            length -= seg;
            if(kind == 2u || rows == box_h) do *p++ = (uint8_t)v; while(p != stop);
            else { from = p - stride; do *p++ = *from++; while(p != stop); }
            if(length == 0) break;
            if(--rows == 0) return 0;
            p += gap;
            row_end += stride;
            v = 0;
        }
        SET_LEFT(above_class[p[-1]]);
    next:;
    }
    return 1;
}
#endif

static uint8_t box[4096];

int main(void)
{
    uint32_t hash = 2166136261u, i, k, failed = 0;
    mark_bitmap_begin();
    mark_bitmap_end();
    for(i = 0; i < proto_count; i++) {
        uint32_t w = proto_w[i], h = proto_h[i];
        int ok;
        mark_bitmap_begin();
#ifdef JOINT
        ok = joint_decode(joint_bytes + joint_offset[i], joint_offset[i + 1] - joint_offset[i], w, h, box, w);
#else
        ok = generated_unpack(today_bytes + today_offset[i], today_offset[i + 1] - today_offset[i], w, h, 4, box, w,
                              sizeof box);
#endif
        mark_bitmap_end();
        failed += !ok;
        for(k = 0; k < w * h; k++) {
            hash ^= box[k];
            hash *= 16777619u;
        }
    }
    printf("glyphs %lu failed %lu checksum %08lx\n", (unsigned long)proto_count, (unsigned long)failed, (unsigned long)hash);
    printf("done\n");
    return failed != 0;
}
