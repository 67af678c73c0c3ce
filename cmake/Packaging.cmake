# What `cmake --install` and CPack put in place: bin/glyphsmith and the CMake
# package lib/cmake/glyphsmith/ (find_package(glyphsmith) gives the imported
# glyphsmith::glyphsmith and glyphsmith_add_font). A project that takes this
# one in with add_subdirectory gets the same alias and function, no install.
include(CMakePackageConfigHelpers)

add_executable(glyphsmith::glyphsmith ALIAS glyphsmith)
include(${CMAKE_CURRENT_LIST_DIR}/GlyphsmithAddFont.cmake)

if(NOT glyphsmith_top_level)
  return()  # a firmware build installs and packages nothing of ours
endif()

set(glyphsmith_package_dir lib/cmake/glyphsmith)
install(TARGETS glyphsmith EXPORT glyphsmithTargets RUNTIME DESTINATION bin)
install(EXPORT glyphsmithTargets NAMESPACE glyphsmith:: DESTINATION ${glyphsmith_package_dir})
# The tool runs on the build machine, so a 32-bit cross build may use a 64-bit package.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/glyphsmithConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES
    ${CMAKE_CURRENT_LIST_DIR}/glyphsmithConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/glyphsmithConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/GlyphsmithAddFont.cmake
    ${CMAKE_CURRENT_LIST_DIR}/GlyphsmithAddFontOptions.cmake
  DESTINATION ${glyphsmith_package_dir})

# Debian's place for a package's copyright statement.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/glyphsmith)

# `cpack -G DEB` in the build tree: the same files under /usr.
set(CPACK_PACKAGE_NAME glyphsmith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TrueType/OpenType to LVGL bitmap-font C source converter")
set(CPACK_PACKAGE_CONTACT "glyphsmith developers <glyphsmith@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# dpkg-shlibdeps names the libraries the binary links: libfreetype6 and libc6.
# HarfBuzz, which the kerning loads when a run needs it, it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The installed binary without its symbol table and debug sections.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libharfbuzz0b")
include(CPack)
