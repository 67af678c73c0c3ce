# glyphsmith_add_font(TARGET <target> NAME <name> FONT <file> [FALLBACK <file>...]
#                     SIZE <px> [TEXT <file>]
#                     [STRINGS <file or folder>...] [STRINGS_FROM <target>...]
#                     [FORM c|bin|binfont] [PREVIEW <file.png>] [SHEET <file.png>]
#                     [KEYWORD <value>]...)
#
# KEYWORD: each other option of glyphsmith's that a build can take has a
# keyword, listed in GlyphsmithAddFontOptions.cmake: BPP 4 passes --bpp 4,
# COMPRESS passes --compress, SETS gb2312 big5 passes --set gb2312 --set big5.
#
# Runs glyphsmith at build time into ${CMAKE_CURRENT_BINARY_DIR}/glyphsmith_fonts/
# and adds <name>.c to <target>; the font object is named <name>. The font is
# made again when a font, the text file or an interface source changes, or
# when the options change (they are kept in <name>.options, rewritten only
# when they differ). glyphsmith writes into glyphsmith_fonts/fresh/, and a
# file is copied over <name>.c (or <name>.bin) only when it differs, so an
# edit that changes no letter (a comment) leaves the font and its object as
# they were; <name>.stamp records the run.
# STRINGS passes files or folders to --strings; a folder's files of the source
# kinds are found again whenever the build starts. STRINGS_FROM passes the
# C/C++, JSON, XML and .po sources the targets have when this is called
# (relative ones taken from the target's folder; generator expressions and
# glyphsmith's own fonts left out).
# FORM bin also writes <name>.bin beside it and sets <name>_BIN to its path.
# With READ_FUNCTION <function> the .c stub reads the .bin through
# void <function>(uint32_t offset, uint32_t size, uint8_t * buf), which the
# target's own sources define, and builds with the target as FORM c does;
# without it the stub is one to finish by hand, so keep <target> out of the
# default build (EXCLUDE_FROM_ALL) or give READ_FUNCTION.
# Call it in the folder that defines <target>: the build rule lives there.
# FORM binfont writes LVGL's own binary font <name>.fnt in place of the .c (for
# lv_font_load / lv_binfont_create at run time), builds it with <target> and
# sets <name>_FNT to its path.
# glyphsmith runs with --quiet: only its warnings and errors reach the build log.
# PREVIEW and SHEET write glyphsmith's pictures of the font (--preview,
# --sheet) with the font, relative names taken from ${CMAKE_CURRENT_BINARY_DIR};
# their folders are made at configure time.
# LV_FALLBACK names the lv_font_t LVGL looks in, at run time, for the letters
# the font lacks (e.g. lv_font_montserrat_14). HEADER also writes <name>.h,
# which declares the font (and for FORM bin the .bin's size and CRC), and adds
# its folder to the target's include path.
# Relative file names are taken from ${CMAKE_CURRENT_SOURCE_DIR}. FONT and
# FALLBACK take <file>#N, face N of a collection; the build depends on <file>.
# The keywords that pass an option as written come from glyphsmith's option
# table, in GlyphsmithAddFontOptions.cmake; those below are passed by hand.
include(${CMAKE_CURRENT_LIST_DIR}/GlyphsmithAddFontOptions.cmake)

# The keywords of a list of KEYWORD:--option pairs.
function(_glyphsmith_keywords_of out_var pairs)
  set(keywords "")
  foreach(pair IN LISTS pairs)
    string(REGEX REPLACE ":.*" "" keyword "${pair}")
    list(APPEND keywords ${keyword})
  endforeach()
  set(${out_var} "${keywords}" PARENT_SCOPE)
endfunction()

function(glyphsmith_add_font)
  _glyphsmith_option_keywords()
  _glyphsmith_keywords_of(flag_keywords "${_glyphsmith_flags}")
  _glyphsmith_keywords_of(value_keywords "${_glyphsmith_values}")
  _glyphsmith_keywords_of(list_keywords "${_glyphsmith_lists}")
  cmake_parse_arguments(PARSE_ARGV 0 font "${flag_keywords}"
                        "TARGET;NAME;FONT;TEXT;FORM;PREVIEW;SHEET;${value_keywords}"
                        "FALLBACK;STRINGS;STRINGS_FROM;${list_keywords}")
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
  if(NOT font_FORM MATCHES "^(c|bin|binfont)$")
    message(FATAL_ERROR "${where}: FORM is c, bin or binfont, not ${font_FORM}")
  endif()
  foreach(bin_only LEVEL CACHE READ_FUNCTION)
    if(DEFINED font_${bin_only} AND NOT font_FORM STREQUAL "bin")
      message(FATAL_ERROR "${where}: ${bin_only} goes with FORM bin")
    endif()
  endforeach()
  if(DEFINED font_READ_FUNCTION AND NOT font_READ_FUNCTION MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${where}: READ_FUNCTION must be a C identifier, it names the firmware's read of the .bin")
  endif()
  foreach(keyword IN LISTS value_keywords)
    if(DEFINED _glyphsmith_choices_${keyword} AND DEFINED font_${keyword}
       AND NOT font_${keyword} IN_LIST _glyphsmith_choices_${keyword})
      message(FATAL_ERROR "${where}: ${keyword} is ${_glyphsmith_choices_${keyword}_in_words}, not ${font_${keyword}}")
    endif()
  endforeach()
  set(named_letters FALSE)
  foreach(keyword IN LISTS _glyphsmith_letter_sources ITEMS STRINGS_FROM)
    if(font_${keyword})
      set(named_letters TRUE)
    endif()
  endforeach()
  if(NOT named_letters)
    list(JOIN _glyphsmith_letter_sources ", " sources)
    message(FATAL_ERROR "${where}: no characters: give ${sources} or STRINGS_FROM")
  endif()

  set(inputs "")
  foreach(kind FONT FALLBACK TEXT)
    set(absolute "")
    foreach(file IN LISTS font_${kind})
      # <file>#N: face N of a collection, unless a file of that very name exists
      set(face "")
      if(NOT kind STREQUAL "TEXT" AND file MATCHES "^(.+)#([0-9]+)$")
        get_filename_component(whole "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS "${whole}")
          set(file "${CMAKE_MATCH_1}")
          set(face "#${CMAKE_MATCH_2}")
        endif()
      endif()
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND absolute "${file}${face}")
      list(APPEND inputs "${file}")
    endforeach()
    set(font_${kind} "${absolute}")
  endforeach()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/glyphsmith_fonts)
  file(MAKE_DIRECTORY ${out_dir}/fresh)
  set(base ${out_dir}/${font_NAME})
  set(fresh ${out_dir}/fresh/${font_NAME})
  _glyphsmith_string_sources(strings strings_inputs "${font_STRINGS}" "${font_STRINGS_FROM}" "${where}")
  list(APPEND inputs ${strings_inputs})
  # A build log gets only glyphsmith's warnings and errors, not its parameters and progress.
  set(args --quiet -t ${font_FONT})
  foreach(fallback IN LISTS font_FALLBACK)
    list(APPEND args --fallback ${fallback})
  endforeach()
  list(APPEND args -o ${fresh})
  if(font_TEXT)
    list(APPEND args -i ${font_TEXT})
  endif()
  set(pictures "")
  foreach(picture PREVIEW:--preview SHEET:--sheet)
    string(REPLACE ":" ";" picture ${picture})
    list(GET picture 0 keyword)
    list(GET picture 1 option)
    if(DEFINED font_${keyword})
      get_filename_component(file "${font_${keyword}}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
      get_filename_component(folder "${file}" DIRECTORY)
      file(MAKE_DIRECTORY ${folder})  # glyphsmith writes into a folder that is there
      list(APPEND args ${option} ${file})
      list(APPEND pictures ${file})
    endif()
  endforeach()
  foreach(source IN LISTS strings)
    list(APPEND args --strings ${source})
  endforeach()
  # The rest as written; glyphsmith itself checks the values and which forms and depths take them.
  foreach(pair IN LISTS _glyphsmith_flags _glyphsmith_values _glyphsmith_lists)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 keyword)
    list(GET pair 1 option)
    if(keyword IN_LIST flag_keywords)
      if(font_${keyword})
        list(APPEND args ${option})
      endif()
    elseif(keyword IN_LIST value_keywords)
      if(DEFINED font_${keyword})
        list(APPEND args ${option} ${font_${keyword}})
      endif()
    else()
      foreach(value IN LISTS font_${keyword})
        list(APPEND args ${option} ${value})
      endforeach()
    endif()
  endforeach()
  set(outputs ${base}.c)
  if(font_FORM STREQUAL "bin")
    list(APPEND args -b)
    list(APPEND outputs ${base}.bin)
    set(${font_NAME}_BIN ${base}.bin PARENT_SCOPE)
  elseif(font_FORM STREQUAL "binfont")
    list(APPEND args --binfont)
    set(outputs ${base}.fnt)
    set(${font_NAME}_FNT ${base}.fnt PARENT_SCOPE)
  else()
    list(APPEND args -c)
  endif()
  if(font_HEADER AND NOT font_FORM STREQUAL "binfont")
    list(APPEND outputs ${base}.h)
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

  # A tool rebuilt in this build writes the font again: the tool's target, or
  # the file of the tool a cross build makes for the build machine (HostTool.cmake).
  set(tool_dependency "")
  get_target_property(tool_imported glyphsmith::glyphsmith IMPORTED)
  get_target_property(tool_built_here glyphsmith::glyphsmith GLYPHSMITH_BUILT_HERE)
  if(NOT tool_imported)
    set(tool_dependency glyphsmith::glyphsmith)
  elseif(tool_built_here)
    set(tool_dependency $<TARGET_FILE:glyphsmith::glyphsmith>)
  endif()
  set(copies "")
  foreach(output IN LISTS outputs)
    get_filename_component(file_name ${output} NAME)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${out_dir}/fresh/${file_name} ${output})
  endforeach()
  # The stamp is the rule's output; the .c is its by-product, so it keeps its
  # time stamp when the new one is the same. A .bin is an output as well, for
  # a target that DEPENDS on ${<name>_BIN}: Makefile generators renew its time
  # stamp on every run (its bytes stay), Ninja keeps it.
  # A .fnt is an output in the same way, and there is no .c to compile.
  set(stamped ${base}.stamp)
  set(byproducts ${base}.c ${pictures})
  if(font_FORM STREQUAL "bin")
    list(APPEND stamped ${base}.bin)
  elseif(font_FORM STREQUAL "binfont")
    list(APPEND stamped ${base}.fnt)
    set(byproducts ${pictures})
  endif()
  if(font_HEADER AND NOT font_FORM STREQUAL "binfont")
    list(APPEND byproducts ${base}.h)
    target_include_directories(${font_TARGET} PRIVATE ${out_dir})
  endif()
  add_custom_command(
    OUTPUT ${stamped}
    BYPRODUCTS ${byproducts}
    COMMAND glyphsmith::glyphsmith ${args}
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E touch ${base}.stamp
    DEPENDS ${inputs} ${options_file} ${tool_dependency}
    COMMENT "glyphsmith: writing font ${font_NAME} (${font_FORM})"
    VERBATIM)
  add_custom_target(${font_TARGET}_glyphsmith_${font_NAME} DEPENDS ${base}.stamp)
  add_dependencies(${font_TARGET} ${font_TARGET}_glyphsmith_${font_NAME})
  if(NOT font_FORM STREQUAL "binfont")
    target_sources(${font_TARGET} PRIVATE ${base}.c)
  endif()
endfunction()

# The --strings arguments of STRINGS (files and folders, absolute) and
# STRINGS_FROM (the targets' interface sources) into `out_var`, the files the
# font depends on into `inputs_var`.
function(_glyphsmith_string_sources out_var inputs_var strings strings_from where)
  set(kinds c h cc cpp cxx hpp hh inc json xml po pot)
  set(sources "")
  set(inputs "")
  foreach(path IN LISTS strings)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources "${path}")
    if(IS_DIRECTORY "${path}")
      set(patterns "")
      foreach(kind IN LISTS kinds)
        list(APPEND patterns "${path}/*.${kind}")
      endforeach()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS LIST_DIRECTORIES false ${patterns})
      list(SORT found)
      list(APPEND inputs ${found})
    else()
      list(APPEND inputs "${path}")
    endif()
  endforeach()
  foreach(target IN LISTS strings_from)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "${where}: STRINGS_FROM ${target} is not a target")
    endif()
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS target_sources)
      if(source MATCHES "\\$<" OR source MATCHES "/glyphsmith_fonts/")
        continue()
      endif()
      get_filename_component(extension "${source}" LAST_EXT)
      string(TOLOWER "${extension}" extension)
      string(REGEX REPLACE "^\\." "" extension "${extension}")
      if(NOT extension IN_LIST kinds)
        continue()
      endif()
      get_filename_component(source "${source}" ABSOLUTE BASE_DIR ${target_dir})
      list(APPEND sources "${source}")
      list(APPEND inputs "${source}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  set(${out_var} "${sources}" PARENT_SCOPE)
  set(${inputs_var} "${inputs}" PARENT_SCOPE)
endfunction()
