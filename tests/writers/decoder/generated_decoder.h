/* The generated decoder of a compressed font (__user_font_unpack), built
 * from glyphsmith's own text by write_decoder_c. */
#ifndef GLYPHSMITH_GENERATED_DECODER_H
#define GLYPHSMITH_GENERATED_DECODER_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the `size` stored bytes at `in` unpacked into out; 0 on damaged data or a box `room` bytes do not hold. */
int generated_unpack(const uint8_t * in, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                     uint8_t * out, uint32_t stride, uint32_t room);
/* The same, built to read the stored bytes one or two at a time, as on cores without unaligned word loads. */
int generated_unpack_byte_reads(const uint8_t * in, uint32_t size, uint32_t box_w, uint32_t box_h, uint8_t bpp,
                                uint8_t * out, uint32_t stride, uint32_t room);

#ifdef __cplusplus
}
#endif
#endif
