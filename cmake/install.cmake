# Installs the header, both libraries, a CMake package and a pkg-config file,
# so a program outside the tree builds with find_package(ravelin) or pkg-config.
include(CMakePackageConfigHelpers)

# ravelin.h includes ravelin_detail.h from its own folder, so both go together.
install(FILES ${CMAKE_SOURCE_DIR}/runtime/include/ravelin.h
              ${CMAKE_SOURCE_DIR}/runtime/include/ravelin_detail.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS ravelin ravelin_main EXPORT ravelinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT ravelinTargets NAMESPACE ravelin::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ravelin)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ravelinConfig.cmake.in
  ${CMAKE_BINARY_DIR}/ravelinConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ravelin)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ravelinConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ravelinConfig.cmake ${CMAKE_BINARY_DIR}/ravelinConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ravelin)

# The .pc file finds its prefix from where it lies, so an install with
# `cmake --install --prefix` elsewhere stays usable.
file(RELATIVE_PATH RAVELIN_PC_TO_PREFIX
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_SOURCE_DIR}/cmake/ravelin.pc.in ${CMAKE_BINARY_DIR}/ravelin.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ravelin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
