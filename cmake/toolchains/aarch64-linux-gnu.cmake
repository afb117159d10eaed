# Cross build for 64-bit ARM (Debian arm64) with crossbuild-essential-arm64,
# the :arm64 library packages and qemu-aarch64-static:
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
set(VORBEK_CROSS_TRIPLE aarch64-linux-gnu)
set(VORBEK_CROSS_PROCESSOR aarch64)
set(VORBEK_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
