# What `cmake --install` puts where, in three components that are also the
# three Debian packages:
#   Runtime      the shared libraries (libshapes1)
#   Development  headers, static archives, the link names, shapes.pc and the
#                CMake package (libshapes-dev)
#   Program      the slideshow and its sample pictures (vorbek1v15)
include(CMakePackageConfigHelpers)

set(VORBEK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/shapes)

# The shared libraries find each other where they are installed.
set_target_properties(shapes_shared vcplatform_shared PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS shapes_shared vcplatform_shared EXPORT shapesTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/shapes ${CMAKE_INSTALL_INCLUDEDIR}/vcplatform)

# The installed static archives: each library's objects linked into one object
# whose hidden symbols are then made local, so that in a static link too only
# the C interface is seen and a user's global of the same name as an internal
# one (check, oglinit, the display record) cannot take its place. The build
# tree's archives keep their internals visible for the tests.
function(vorbek_installed_archive target)
  set(folder ${PROJECT_BINARY_DIR}/installed-archives)
  set(object ${folder}/${target}.o)
  set(archive ${folder}/lib${target}.a)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_LINKER} -r -o ${object} --whole-archive $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_OBJCOPY} --localize-hidden ${object}
    COMMAND ${CMAKE_AR} rcs ${archive} ${object}
    DEPENDS ${target}
    COMMENT "Making lib${target}.a for installation, internal symbols local"
    VERBATIM)
  add_custom_target(${target}_installed_archive ALL DEPENDS ${archive})
  install(FILES ${archive} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
endfunction()
vorbek_installed_archive(shapes)
vorbek_installed_archive(vcplatform)
install(FILES ${PROJECT_SOURCE_DIR}/shapes/shapes.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/shapes COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vcplatform COMPONENT Development)

# pkg-config. The .pc file finds its prefix from its own place, so the tree can
# be installed anywhere. `--libs` links the shared libraries; `--static --libs`
# adds what the static archives need, the C++ runtime included, so that a C
# program links them too.
file(RELATIVE_PATH PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(${PROJECT_SOURCE_DIR}/shapes.pc.in ${PROJECT_BINARY_DIR}/shapes.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/shapes.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# find_package(shapes): the imported targets shapes::shapes (which brings
# shapes::vcplatform, the OpenVG, VGU, EGL, OpenGL ES and host calls).
install(EXPORT shapesTargets NAMESPACE shapes:: DESTINATION ${VORBEK_CMAKE_DIR}
  COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/shapesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/shapesConfig.cmake INSTALL_DESTINATION ${VORBEK_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/shapesConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/shapesConfig.cmake ${PROJECT_BINARY_DIR}/shapesConfigVersion.cmake
  DESTINATION ${VORBEK_CMAKE_DIR} COMPONENT Development)

# The program, and the sample pictures it shows from their folder.
install(TARGETS vorbek1v15 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Program)
file(GLOB VORBEK_SAMPLE_PICTURES ${PROJECT_SOURCE_DIR}/samples/*.jpg)
install(FILES ${VORBEK_SAMPLE_PICTURES}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vorbek1v15/samples COMPONENT Program)

# The Debian packages, when this is the project being built (not a subproject).
if(PROJECT_IS_TOP_LEVEL)
  include(VorbekPackages)
endif()
