# glyphsmith taken in with add_subdirectory by a cross build (a firmware
# configured with its SDK's tool chain file): the tool runs on the build
# machine, so it is built for it, not for the firmware's target. An external
# project configures this source tree again with the build machine's
# compilers and no tool chain file and builds the tool alone; the imported
# executable `glyphsmith` (and its alias glyphsmith::glyphsmith) points at
# it, so glyphsmith_add_font works as in any other build. FreeType and a C++17
# compiler are needed on the build machine, not in the SDK.
include(ExternalProject)

set(GLYPHSMITH_HOST_C_COMPILER cc CACHE STRING "The build machine's C compiler for the glyphsmith tool")
set(GLYPHSMITH_HOST_CXX_COMPILER c++ CACHE STRING "The build machine's C++ compiler for the glyphsmith tool")

set(glyphsmith_host_dir ${CMAKE_CURRENT_BINARY_DIR}/host-tool)
set(glyphsmith_host_suffix "")
if(CMAKE_HOST_WIN32)
  set(glyphsmith_host_suffix .exe)
endif()
set(glyphsmith_host_tool ${glyphsmith_host_dir}/build/glyphsmith${glyphsmith_host_suffix})
ExternalProject_Add(glyphsmith_host_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  PREFIX ${glyphsmith_host_dir}
  BINARY_DIR ${glyphsmith_host_dir}/build
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DGLYPHSMITH_TESTS=OFF -DGLYPHSMITH_BENCH=OFF
             -DCMAKE_C_COMPILER=${GLYPHSMITH_HOST_C_COMPILER} -DCMAKE_CXX_COMPILER=${GLYPHSMITH_HOST_CXX_COMPILER}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target glyphsmith
  INSTALL_COMMAND ""
  # the inner build relinks the tool only when its sources changed
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${glyphsmith_host_tool})

add_executable(glyphsmith IMPORTED GLOBAL)
set_target_properties(glyphsmith PROPERTIES IMPORTED_LOCATION ${glyphsmith_host_tool} GLYPHSMITH_BUILT_HERE ON)
add_dependencies(glyphsmith glyphsmith_host_build)
add_executable(glyphsmith::glyphsmith ALIAS glyphsmith)
include(${CMAKE_CURRENT_LIST_DIR}/GlyphsmithAddFont.cmake)
