# find_package(glyphsmith): the installed tool as glyphsmith::glyphsmith and
# glyphsmith_add_font, which runs it from a firmware project's build.
include(${CMAKE_CURRENT_LIST_DIR}/glyphsmithTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/GlyphsmithAddFont.cmake)
