# Shared part of the Debian cross toolchains: the including file sets
# VORBEK_CROSS_TRIPLE (the GNU triple), VORBEK_CROSS_PROCESSOR, VORBEK_CROSS_QEMU
# and optionally VORBEK_CROSS_EMULATOR_ENVIRONMENT.
# Compilers come from crossbuild-essential-<arch>, libraries from the multiarch
# packages (<package>:<arch>), and the built programs run under qemu-user-static,
# which is how ctest runs the test suite on an x86-64 machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VORBEK_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${VORBEK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VORBEK_CROSS_TRIPLE}-g++)

# Multiarch: the target's headers and libraries live in the ordinary /usr tree
# under the triple's folders, so the search stays on the host root but never
# picks a host program's library or a host package file.
set(CMAKE_LIBRARY_ARCHITECTURE ${VORBEK_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${VORBEK_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads only the target's .pc files.
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config CACHE FILEPATH "pkg-config")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${VORBEK_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# ctest (and test discovery) start every target program through qemu. Its
# loader prefix is the root: the loader and libc there come from the same
# multiarch libc6:<arch> package as every other library the program loads
# (found through /etc/ld.so.cache). The cross sysroot /usr/<triple> holds a
# libc of another build; mixing its loader with the multiarch libc hangs the
# first thread start.
# VORBEK_CROSS_EMULATOR_ENVIRONMENT, when set, are NAME=value words the
# emulated programs get in their environment.
find_program(VORBEK_QEMU ${VORBEK_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORBEK_QEMU} -L /)
if(VORBEK_CROSS_EMULATOR_ENVIRONMENT)
  find_program(VORBEK_ENV env REQUIRED)
  list(PREPEND CMAKE_CROSSCOMPILING_EMULATOR ${VORBEK_ENV} ${VORBEK_CROSS_EMULATOR_ENVIRONMENT})
endif()
