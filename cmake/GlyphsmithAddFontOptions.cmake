# The glyphsmith_add_font keywords that pass one glyphsmith option as written,
# in the order of glyphsmith's option table, which this file is written from
# (scripts/refresh-golden.sh): edit the table, not this file. Each passes its
# option, as docs/options.md describes it; glyphsmith_add_font checks a
# choice's values, glyphsmith every other value:
#   [SIZE <value>] [BPP 1|2|4|8] [METRICS box|font] [HINTING font|light|none]
#   [KERNING font|none] [ASCII] [ALL_HAN] [COMMON_HAN] [SETS <value>...]
#   [RANGES <value>...] [SYMBOLS <value>...] [LEVEL 0|1] [CACHE <value>]
#   [READ_FUNCTION <value>] [LV_FALLBACK <value>] [HEADER] [COMPRESS] [TRIM]
#   [STRIDE 1|4|8|16|32|64] [ALIGN 1|4|8|16|32|64] [PREVIEW_TEXT <value>]
#   [PREVIEW_SCALE <value>] [COLOR_FORMAT argb8888|rgb565a8]
macro(_glyphsmith_option_keywords)
  set(_glyphsmith_flags ASCII:--ascii ALL_HAN:--zHanAll COMMON_HAN:--zHanCom HEADER:--header COMPRESS:--compress TRIM:--trim)
  set(_glyphsmith_values SIZE:--size BPP:--bpp METRICS:--metrics HINTING:--hinting KERNING:--kerning LEVEL:--level CACHE:--cache READ_FUNCTION:--read-function LV_FALLBACK:--lv-fallback STRIDE:--stride ALIGN:--align PREVIEW_TEXT:--preview-text PREVIEW_SCALE:--preview-scale COLOR_FORMAT:--color-format)
  set(_glyphsmith_lists SETS:--set RANGES:-r SYMBOLS:--symbols)
  set(_glyphsmith_choices_METRICS box font)
  set(_glyphsmith_choices_METRICS_in_words "box or font")
  set(_glyphsmith_choices_HINTING font light none)
  set(_glyphsmith_choices_HINTING_in_words "font, light or none")
  set(_glyphsmith_choices_KERNING font none)
  set(_glyphsmith_choices_KERNING_in_words "font or none")
  set(_glyphsmith_choices_COLOR_FORMAT argb8888 rgb565a8)
  set(_glyphsmith_choices_COLOR_FORMAT_in_words "argb8888 or rgb565a8")
  set(_glyphsmith_letter_sources TEXT ASCII ALL_HAN COMMON_HAN SETS RANGES SYMBOLS STRINGS)
endmacro()
