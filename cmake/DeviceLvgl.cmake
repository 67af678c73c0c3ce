# Real LVGL cross-built for the Cortex-M4 of the device tests (QEMU
# mps2-an386), once per release that cmake/RealLvgl.cmake unpacked, when
# arm-none-eabi-gcc (gcc-arm-none-eabi) is there: an external project
# (tests/device/lvgl_m4) builds real-lvgl/lib-m4/liblvgl-V.a from the
# release's sources with real-lvgl/conf-m4-V/lv_conf.h.
#
# The device conf draws as the build machine's does (the same colour depth,
# so the pictures compare byte for byte) with a heap that leaves most of the
# core's 4 MiB of RAM to the program, no operating system, and for LVGL 8 a
# clock from a counter (tests/device/device_tick.c; LVGL 9 takes its clock
# from the program, lv_tick_set_cb).
#
# Sets GS_DEVICE_LVGL_DIR and GS_DEVICE_LVGL_TARGETS; include after RealLvgl.cmake.

set(GS_DEVICE_LVGL_DIR ${GS_REAL_LVGL_DIR})
set(GS_DEVICE_LVGL_TARGETS "")
find_program(GS_ARM_GCC arm-none-eabi-gcc)
if(NOT GS_ARM_GCC OR NOT gs_found_versions)
  return()
endif()

include(ExternalProject)
set(gs_device_settings ${GS_LVGL_SHARED_SETTINGS} "${GS_LVGL_MEM_SIZE_PATTERN}|LV_MEM_SIZE (1024U * 1024U)")
set(gs_device_settings_8
  "LV_TICK_CUSTOM 0|LV_TICK_CUSTOM 1"
  "LV_TICK_CUSTOM_INCLUDE \"Arduino\\.h\"|LV_TICK_CUSTOM_INCLUDE \"device_tick.h\""
  "LV_TICK_CUSTOM_SYS_TIME_EXPR \\(millis\\(\\)\\)|LV_TICK_CUSTOM_SYS_TIME_EXPR (device_tick_ms())")
foreach(version ${gs_found_versions})
  set(settings ${gs_device_settings})
  if(version MATCHES "^8\\.")
    list(APPEND settings ${gs_device_settings_8})
  endif()
  gs_write_lvgl_conf(${version} ${GS_REAL_LVGL_DIR}/conf-m4-${version} ${settings})
  string(REPLACE "." "_" suffix ${version})
  set(target device_lvgl_${suffix})
  ExternalProject_Add(${target}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/device/lvgl_m4
    PREFIX ${GS_REAL_LVGL_DIR}/m4-build-${version}
    BINARY_DIR ${GS_REAL_LVGL_DIR}/m4-build-${version}/build
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/tests/device/toolchain-m4.cmake
               -DLVGL_VERSION=${version} -DLVGL_TREE=${GS_REAL_LVGL_DIR}/lvgl-${version}
               -DLVGL_CONF_DIR=${GS_REAL_LVGL_DIR}/conf-m4-${version} -DOUTPUT_DIR=${GS_REAL_LVGL_DIR}/lib-m4
    INSTALL_COMMAND ""
    # the inner build sees a changed conf or source and does nothing otherwise
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${GS_REAL_LVGL_DIR}/lib-m4/liblvgl-${version}.a)
  list(APPEND GS_DEVICE_LVGL_TARGETS ${target})
endforeach()
