/* The settings screen's texts. 注释不算 */
#include <stddef.h>

#define SCREEN_TITLE "设置"

const char *const screen_texts[] = {
    SCREEN_TITLE,
    "温度 %d\xE2\x84\x83",   /* ℃ as escaped UTF-8 bytes */
    u8"亮度",
};
const size_t screen_text_count = sizeof screen_texts / sizeof screen_texts[0];
