# Cross build for 32-bit ARM with hardware floating point (Debian armhf) with
# crossbuild-essential-armhf, the :armhf library packages and qemu-arm-static:
#   cmake -S . -B build-armhf -G Ninja --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake
set(VORBEK_CROSS_TRIPLE arm-linux-gnueabihf)
set(VORBEK_CROSS_PROCESSOR arm)
set(VORBEK_CROSS_QEMU qemu-arm-static)
# Under qemu-arm, SDL's OpenGL renderers (Mesa's llvmpipe) sample a linearly
# filtered texture wrongly (the whole window one colour); SDL's software
# renderer and the arm64 build show the same frames right. Emulated windows
# use the software renderer.
set(VORBEK_CROSS_EMULATOR_ENVIRONMENT SDL_RENDER_DRIVER=software)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
