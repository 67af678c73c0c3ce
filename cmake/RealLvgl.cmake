# Real LVGL releases for the tests that compile generated fonts against LVGL
# itself. LVGL_SOURCES names a folder holding lvgl-V.tar.xz archives or their
# unpacked trees lvgl-V/ (a .tar.gz or .zip of the release does as well);
# each version found there is unpacked into
# ${CMAKE_BINARY_DIR}/real-lvgl/lvgl-V/, given an lv_conf.h of ours in
# real-lvgl/conf-V/ and built as real-lvgl/lib/liblvgl-V.a.
#
# Sets GS_REAL_LVGL_TARGETS (the library targets) and adds GS_REAL_LVGL_DIR,
# GS_REAL_LVGL_VERSIONS and GS_HARNESS_CFLAGS to GS_TEST_DEFINITIONS.

set(LVGL_SOURCES "" CACHE PATH "Folder with LVGL release archives lvgl-V.tar.xz or unpacked trees lvgl-V/")
set(GS_REAL_LVGL_KNOWN_VERSIONS 8.3.11 9.2.2 9.5.0 9.6.0-dev)
set(GS_REAL_LVGL_DIR ${CMAKE_BINARY_DIR}/real-lvgl)

# The project's compile options without its warnings: the sanitizer flags in a
# sanitizer build, nothing otherwise. LVGL and the C programs the tests build
# against it get the same.
get_property(GS_REAL_LVGL_OPTIONS DIRECTORY PROPERTY COMPILE_OPTIONS)
list(FILTER GS_REAL_LVGL_OPTIONS EXCLUDE REGEX "^-W")

# Copies or unpacks version `version` from `sources` into the build tree, once;
# sets `found_var` to whether the version is there.
function(gs_unpack_lvgl sources version found_var)
  set(tree ${GS_REAL_LVGL_DIR}/lvgl-${version})
  set(origin_tree ${sources}/lvgl-${version})
  set(origin "")
  if(EXISTS ${origin_tree}/lvgl.h)
    set(origin ${origin_tree})
  else()
    foreach(extension tar.xz tar.gz zip)
      if(NOT origin AND EXISTS ${sources}/lvgl-${version}.${extension})
        set(origin ${sources}/lvgl-${version}.${extension})
      endif()
    endforeach()
  endif()
  if(NOT origin)
    set(${found_var} FALSE PARENT_SCOPE)
    return()
  endif()
  # The stamp names what the tree came from; a different origin unpacks anew.
  set(stamp ${GS_REAL_LVGL_DIR}/lvgl-${version}.origin)
  set(previous "")
  if(EXISTS ${stamp} AND EXISTS ${tree}/lvgl.h)
    file(READ ${stamp} previous)
  endif()
  if(NOT previous STREQUAL origin)
    message(STATUS "Real LVGL ${version}: taking ${origin}")
    set(staging ${GS_REAL_LVGL_DIR}/staging-${version})
    file(REMOVE_RECURSE ${tree} ${staging})
    if(origin STREQUAL origin_tree)
      file(COPY ${origin_tree} DESTINATION ${staging})
    else()
      file(ARCHIVE_EXTRACT INPUT ${origin} DESTINATION ${staging})
    endif()
    # The tree is the one top folder holding lvgl.h, whatever the archive named it.
    file(GLOB top_headers ${staging}/*/lvgl.h)
    list(LENGTH top_headers top_count)
    if(NOT top_count EQUAL 1)
      message(FATAL_ERROR "${origin} does not hold one top folder with lvgl.h")
    endif()
    get_filename_component(unpacked ${top_headers} DIRECTORY)
    file(RENAME ${unpacked} ${tree})
    file(REMOVE_RECURSE ${staging})
    file(WRITE ${stamp} "${origin}")
  endif()
  set(${found_var} TRUE PARENT_SCOPE)
endfunction()

# Writes `out_dir`/lv_conf.h from the version's template, enabled, with each
# setting of ARGN ("PATTERN|REPLACEMENT": `#define PATTERN` becomes
# `#define REPLACEMENT`, the template must have it) and everything else as the
# template has it.
function(gs_write_lvgl_conf version out_dir)
  set(tree ${GS_REAL_LVGL_DIR}/lvgl-${version})
  file(READ ${tree}/lv_conf_template.h conf)
  string(FIND "${conf}" "#if 0" first_if)
  if(first_if LESS 0)
    message(FATAL_ERROR "lvgl-${version}/lv_conf_template.h has no #if 0 to enable it")
  endif()
  string(SUBSTRING "${conf}" 0 ${first_if} head)
  math(EXPR rest_start "${first_if} + 5")
  string(SUBSTRING "${conf}" ${rest_start} -1 rest)
  set(conf "${head}#if 1${rest}")
  foreach(setting IN LISTS ARGN)
    string(REPLACE "|" ";" setting "${setting}")
    list(GET setting 0 pattern)
    list(GET setting 1 replacement)
    if(NOT conf MATCHES "#define ${pattern}")
      message(FATAL_ERROR "lvgl-${version}/lv_conf_template.h has no line matching #define ${pattern}")
    endif()
    string(REGEX REPLACE "#define ${pattern}" "#define ${replacement}" conf "${conf}")
  endforeach()
  set(out ${out_dir}/lv_conf.h)
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  # Rewritten only when it changes, so LVGL is not rebuilt on every configure.
  if(NOT old STREQUAL conf)
    file(WRITE ${out} "${conf}")
  endif()
endfunction()

# The heap's size as the templates write it: in brackets up to 9.5, a bare
# number from 9.6.
set(GS_LVGL_MEM_SIZE_PATTERN "LV_MEM_SIZE [(0-9][0-9U *]*\\)?")

# The build machine's settings: 32-bit colour, a 4 MiB heap, LVGL's decoder of
# compressed fonts on (for --binfont --compress; no generated C font uses
# LVGL's compressed format, so no other test sees it), and the image fonts
# that LVGL 8 and 9.2 draw colour glyphs through (an alpha glyph never takes
# that way). The device's take the same colour, the decoder and the image fonts too.
set(GS_LVGL_SHARED_SETTINGS "LV_COLOR_DEPTH [0-9]+|LV_COLOR_DEPTH 32" "LV_USE_FONT_COMPRESSED 0|LV_USE_FONT_COMPRESSED 1"
    "LV_USE_IMGFONT 0|LV_USE_IMGFONT 1")
set(GS_LVGL_HOST_SETTINGS ${GS_LVGL_SHARED_SETTINGS} "${GS_LVGL_MEM_SIZE_PATTERN}|LV_MEM_SIZE (4U * 1024U * 1024U)")

# The static library real_lvgl_V_V_V from every .c under the tree's src/, with
# the lv_conf.h of conf-V; a VARIANT (third argument, such as "recipe-") builds
# real_lvgl_recipe_V_V_V with conf-recipe-V as lib/liblvgl-recipe-V.a.
function(gs_add_lvgl_library version target_var)
  set(variant "${ARGV2}")
  set(tree ${GS_REAL_LVGL_DIR}/lvgl-${version})
  string(REPLACE "." "_" suffix ${variant}${version})
  string(REPLACE "-" "_" suffix ${suffix})
  set(target real_lvgl_${suffix})
  file(GLOB_RECURSE sources ${tree}/src/*.c)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PRIVATE ${GS_REAL_LVGL_DIR}/conf-${variant}${version} ${tree})
  target_compile_definitions(${target} PRIVATE LV_CONF_INCLUDE_SIMPLE)
  # LVGL is not the code under test: its own warnings are silenced, and it is
  # optimised even in a debug build, the sanitizers kept.
  set(lvgl_options -w -O2 ${GS_REAL_LVGL_OPTIONS})
  if(GS_REAL_LVGL_OPTIONS MATCHES "-fsanitize=[^;]*undefined")
    # LVGL 8.3's own decoder of compressed fonts shifts a negative value
    # (lv_font_fmt_txt.c, bits_write): LVGL's fault, on every font it decodes.
    list(APPEND lvgl_options -fno-sanitize=shift-base)
  endif()
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${lvgl_options})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME lvgl-${variant}${version}
    ARCHIVE_OUTPUT_DIRECTORY ${GS_REAL_LVGL_DIR}/lib)
  set(${target_var} ${target} PARENT_SCOPE)
endfunction()

set(gs_lvgl_sources "${LVGL_SOURCES}")
if(NOT gs_lvgl_sources)
  set(gs_lvgl_sources "$ENV{LVGL_SOURCES}")
endif()

set(GS_REAL_LVGL_TARGETS "")
set(gs_found_versions "")
if(gs_lvgl_sources)
  get_filename_component(gs_lvgl_sources "${gs_lvgl_sources}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  foreach(version ${GS_REAL_LVGL_KNOWN_VERSIONS})
    gs_unpack_lvgl(${gs_lvgl_sources} ${version} found)
    if(found)
      gs_write_lvgl_conf(${version} ${GS_REAL_LVGL_DIR}/conf-${version} ${GS_LVGL_HOST_SETTINGS})
      # For compiling only: a font with colour glyphs must stop with its #error here.
      gs_write_lvgl_conf(${version} ${GS_REAL_LVGL_DIR}/conf-${version}-no-imgfont ${GS_LVGL_SHARED_SETTINGS}
                         "LV_USE_IMGFONT 1|LV_USE_IMGFONT 0")
      gs_add_lvgl_library(${version} target)
      list(APPEND GS_REAL_LVGL_TARGETS ${target})
      list(APPEND gs_found_versions ${version})
    endif()
  endforeach()
endif()

# The lv_conf.h settings the README's recipes give ("#define NAME VALUE" lines
# of the block after "<!-- recipe binfont: lv_conf.h -->"), as settings of
# gs_write_lvgl_conf; empty when README.md has no such block.
function(gs_readme_lvgl_settings out_var)
  set(settings "")
  file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
  string(FIND "${readme}" "<!-- recipe binfont: lv_conf.h -->" at)
  if(at GREATER -1)
    string(SUBSTRING "${readme}" ${at} -1 rest)
    string(FIND "${rest}" "```c\n" open)
    math(EXPR open "${open} + 5")
    string(SUBSTRING "${rest}" ${open} -1 rest)
    string(FIND "${rest}" "\n```" close)
    string(SUBSTRING "${rest}" 0 ${close} block)
    # the comments go first: a ';' in one would split CMake's list
    string(REGEX REPLACE "/\\*[^*]*\\*/" "" block "${block}")
    string(REGEX MATCHALL "#define [A-Z0-9_]+ [^\n]*" defines "${block}")
    foreach(define IN LISTS defines)
      string(REGEX REPLACE "#define ([A-Z0-9_]+) ([^\n]*)" "\\1" name "${define}")
      string(REGEX REPLACE "#define ([A-Z0-9_]+) ([^\n]*)" "\\2" value "${define}")
      string(REGEX REPLACE " +$" "" value "${value}")
      list(APPEND settings "${name} [^\n]*|${name} ${value}")
    endforeach()
  endif()
  set(${out_var} "${settings}" PARENT_SCOPE)
endfunction()

# The README's recipes are built against the newest LVGL 9 release found, configured
# as the README's lv_conf.h lines say (the file-system driver and its letter,
# the heap, compressed fonts), so the test shows those settings are enough.
set(GS_RECIPE_LVGL_VERSION "")
foreach(version IN LISTS gs_found_versions)
  if(version MATCHES "^9\\.[0-9]+\\.[0-9]+$")  # a release, not a development tree
    set(GS_RECIPE_LVGL_VERSION ${version})
  endif()
endforeach()
gs_readme_lvgl_settings(gs_readme_settings)
if(GS_RECIPE_LVGL_VERSION AND gs_readme_settings)
  gs_write_lvgl_conf(${GS_RECIPE_LVGL_VERSION} ${GS_REAL_LVGL_DIR}/conf-recipe-${GS_RECIPE_LVGL_VERSION}
                     ${GS_LVGL_SHARED_SETTINGS} ${gs_readme_settings})
  gs_add_lvgl_library(${GS_RECIPE_LVGL_VERSION} target recipe-)
  list(APPEND GS_REAL_LVGL_TARGETS ${target})
  # configure again when the README's settings change
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
endif()

if(gs_found_versions)
  message(STATUS "Real LVGL versions for the tests: ${gs_found_versions}")
else()
  message(STATUS "Real LVGL: none found (set LVGL_SOURCES); the real-LVGL tests will skip")
endif()

list(JOIN GS_REAL_LVGL_OPTIONS " " gs_harness_cflags)

# The semicolons of the version list survive into the C string only escaped.
string(REPLACE ";" "\\\;" gs_found_list "${gs_found_versions}")
list(APPEND GS_TEST_DEFINITIONS
  GS_REAL_LVGL_DIR="${GS_REAL_LVGL_DIR}"
  "GS_REAL_LVGL_VERSIONS=\"${gs_found_list}\""
  "GS_HARNESS_CFLAGS=\"${gs_harness_cflags}\""
  "GS_RECIPE_LVGL_VERSION=\"${GS_RECIPE_LVGL_VERSION}\"")
