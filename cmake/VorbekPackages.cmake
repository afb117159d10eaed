# Debian packages: `cpack -G DEB` in a build folder makes one package per
# install component. Library dependencies are read from the binaries
# (dpkg-shlibdeps); the development package names the -dev packages its static
# archives and shapes.pc need (the C++ runtime too, for a C program linking them).
set(CPACK_PACKAGE_NAME vorbek)
set(CPACK_PACKAGE_VENDOR "vorbek")
set(CPACK_PACKAGE_CONTACT "vorbek maintainers <vorbek@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Slideshow and immediate-mode 2D drawing library over OpenVG")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development Program)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(VORBEK_RUNTIME_PACKAGE libshapes${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VORBEK_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "Immediate-mode 2D drawing library over OpenVG: shared libraries\n libshapes and the software platform under it (OpenVG 1.1 with VGU, EGL 1.4,\n OpenGL ES 1.1), rendering with Anti-Grain Geometry into memory, shown in an\n SDL2 window or headless.")
# A shlibs file in the runtime package lets packages built against it depend on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libshapes-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "${VORBEK_RUNTIME_PACKAGE} (= ${PROJECT_VERSION}), libagg-dev, libsdl2-dev, libjpeg-dev, libstdc++-12-dev | libstdc++-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Immediate-mode 2D drawing library over OpenVG: development files\n Headers (shapes.h, VG/openvg.h, VG/vgu.h, EGL/egl.h, GLES/gl.h, bcm_host.h),\n static archives, shapes.pc and the CMake package (find_package(shapes)).")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME vorbek1v15)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "Full-screen slideshow with balloons and a scrolling banner\n Shows JPEG pictures one after another while coloured balloons fly over them\n and a banner text scrolls along the bottom. Sample pictures are in\n /usr/share/vorbek1v15/samples.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "${VORBEK_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")
# dpkg-shlibdeps finds the program's own libraries in the build folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/shapes ${PROJECT_BINARY_DIR}/platform)

include(CPack)
