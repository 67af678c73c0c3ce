# The Cortex-M4 of QEMU's mps2-an386 machine, for the device tests' LVGL
# library (tests/device/lvgl_m4): arm-none-eabi-gcc (gcc-arm-none-eabi),
# Thumb-2, soft floating point, small code, sections the link can drop.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_C_FLAGS_INIT "-mthumb -mcpu=cortex-m4 -Os -ffunction-sections -fdata-sections")
