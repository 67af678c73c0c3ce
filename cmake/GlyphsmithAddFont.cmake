# glyphsmith_add_font(TARGET <target> NAME <name> FONT <file> [FALLBACK <file>...]
#                     SIZE <px> [BPP 1|2|4|8] [METRICS box|font] [TEXT <file>] [ASCII]
#                     [COMMON_HAN] [ALL_HAN] [RANGES <list>...] [SYMBOLS <text>...]
#                     [FORM c|bin] [LEVEL 0|1] [CACHE <entries>] [READ_FUNCTION <name>]
#                     [COMPRESS])
#
# Runs glyphsmith at build time into ${CMAKE_CURRENT_BINARY_DIR}/glyphsmith_fonts/
# and adds <name>.c to <target>; the font object is named <name>. The font is
# written again when a font or the text file changes, or when the options
# change (they are kept in <name>.options, rewritten only when they differ).
# FORM bin also writes <name>.bin beside it and sets <name>_BIN to its path.
# With READ_FUNCTION <function> the .c stub reads the .bin through
# void <function>(uint32_t offset, uint32_t size, uint8_t * buf), which the
# target's own sources define, and builds with the target as FORM c does;
# without it the stub is one to finish by hand, so keep <target> out of the
# default build (EXCLUDE_FROM_ALL) or give READ_FUNCTION.
# Call it in the folder that defines <target>: the build rule lives there.
# Relative file names are taken from ${CMAKE_CURRENT_SOURCE_DIR}.
function(glyphsmith_add_font)
  cmake_parse_arguments(PARSE_ARGV 0 font "ASCII;COMMON_HAN;ALL_HAN;COMPRESS"
                        "TARGET;NAME;FONT;SIZE;BPP;METRICS;TEXT;FORM;LEVEL;CACHE;READ_FUNCTION" "FALLBACK;RANGES;SYMBOLS")
  set(where "glyphsmith_add_font(${font_NAME})")
  if(font_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${where}: unknown arguments ${font_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required TARGET NAME FONT SIZE)
    if(NOT DEFINED font_${required} OR font_${required} STREQUAL "")
      message(FATAL_ERROR "${where}: ${required} is required")
    endif()
  endforeach()
  if(NOT font_NAME MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${where}: NAME must be a C identifier, it names the lv_font_t object")
  endif()
  if(NOT TARGET ${font_TARGET})
    message(FATAL_ERROR "${where}: ${font_TARGET} is not a target")
  endif()
  get_target_property(target_dir ${font_TARGET} SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "${where}: call it in ${target_dir}, where ${font_TARGET} is defined")
  endif()
  if(NOT TARGET glyphsmith::glyphsmith)
    message(FATAL_ERROR "${where}: no glyphsmith::glyphsmith (find_package(glyphsmith) or add_subdirectory first)")
  endif()
  if(NOT font_FORM)
    set(font_FORM c)
  endif()
  if(NOT font_FORM MATCHES "^(c|bin)$")
    message(FATAL_ERROR "${where}: FORM is c or bin, not ${font_FORM}")
  endif()
  foreach(bin_only LEVEL CACHE READ_FUNCTION)
    if(DEFINED font_${bin_only} AND NOT font_FORM STREQUAL "bin")
      message(FATAL_ERROR "${where}: ${bin_only} goes with FORM bin")
    endif()
  endforeach()
  if(DEFINED font_READ_FUNCTION AND NOT font_READ_FUNCTION MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${where}: READ_FUNCTION must be a C identifier, it names the firmware's read of the .bin")
  endif()
  if(DEFINED font_METRICS AND NOT font_METRICS MATCHES "^(box|font)$")
    message(FATAL_ERROR "${where}: METRICS is box or font, not ${font_METRICS}")
  endif()
  if(NOT font_TEXT AND NOT font_ASCII AND NOT font_COMMON_HAN AND NOT font_ALL_HAN AND NOT font_RANGES
     AND NOT font_SYMBOLS)
    message(FATAL_ERROR "${where}: no characters: give TEXT, ASCII, COMMON_HAN, ALL_HAN, RANGES or SYMBOLS")
  endif()

  set(inputs "")
  foreach(kind FONT FALLBACK TEXT)
    set(absolute "")
    foreach(file IN LISTS font_${kind})
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND absolute "${file}")
    endforeach()
    set(font_${kind} "${absolute}")
    list(APPEND inputs ${absolute})
  endforeach()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/glyphsmith_fonts)
  file(MAKE_DIRECTORY ${out_dir})
  set(base ${out_dir}/${font_NAME})
  set(args -t ${font_FONT})
  foreach(fallback IN LISTS font_FALLBACK)
    list(APPEND args --fallback ${fallback})
  endforeach()
  list(APPEND args -o ${base} --size ${font_SIZE})
  if(font_BPP)
    list(APPEND args --bpp ${font_BPP})
  endif()
  if(DEFINED font_METRICS)
    list(APPEND args --metrics ${font_METRICS})
  endif()
  if(font_TEXT)
    list(APPEND args -i ${font_TEXT})
  endif()
  foreach(flag ASCII:--ascii COMMON_HAN:--zHanCom ALL_HAN:--zHanAll COMPRESS:--compress)
    string(REPLACE ":" ";" flag ${flag})
    list(GET flag 0 keyword)
    list(GET flag 1 option)
    if(font_${keyword})
      list(APPEND args ${option})
    endif()
  endforeach()
  foreach(ranges IN LISTS font_RANGES)
    list(APPEND args -r ${ranges})
  endforeach()
  foreach(symbols IN LISTS font_SYMBOLS)
    list(APPEND args --symbols ${symbols})
  endforeach()
  set(outputs ${base}.c)
  if(font_FORM STREQUAL "bin")
    list(APPEND args -b)
    if(DEFINED font_LEVEL)
      list(APPEND args --level ${font_LEVEL})
    endif()
    if(DEFINED font_CACHE)
      list(APPEND args --cache ${font_CACHE})
    endif()
    if(DEFINED font_READ_FUNCTION)
      list(APPEND args --read-function ${font_READ_FUNCTION})
    endif()
    list(APPEND outputs ${base}.bin)
    set(${font_NAME}_BIN ${base}.bin PARENT_SCOPE)
  else()
    list(APPEND args -c)
  endif()

  # A changed option changes this file, and the font depends on it.
  list(JOIN args "\n" options)
  set(options_file ${base}.options)
  set(old_options "")
  if(EXISTS ${options_file})
    file(READ ${options_file} old_options)
  endif()
  if(NOT old_options STREQUAL "${options}\n")
    file(WRITE ${options_file} "${options}\n")
  endif()

  set(tool_dependency "")
  get_target_property(tool_imported glyphsmith::glyphsmith IMPORTED)
  if(NOT tool_imported)
    set(tool_dependency glyphsmith::glyphsmith)  # a rebuilt tool writes the font again
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND glyphsmith::glyphsmith ${args}
    DEPENDS ${inputs} ${options_file} ${tool_dependency}
    COMMENT "glyphsmith: writing font ${font_NAME} (${font_FORM})"
    VERBATIM)
  target_sources(${font_TARGET} PRIVATE ${base}.c)
endfunction()
