# Cross build for 32-bit ARM with hardware floating point (Debian armhf) with
# crossbuild-essential-armhf, the :armhf library packages and qemu-arm-static:
#   cmake -S . -B build-armhf -G Ninja --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake
set(VORBEK_CROSS_TRIPLE arm-linux-gnueabihf)
set(VORBEK_CROSS_PROCESSOR arm)
set(VORBEK_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
