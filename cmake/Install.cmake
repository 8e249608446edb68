# Install rules: the static library with its public headers, a CMake package
# (find_package(marlwick) gives marlwick::marlwick, marlwick::lookup and
# marlwick::import; the component qt gives marlwick::qt, the Qt widget, when
# it was built) and a pkg-config file for each of the control, the import and
# the widget; libMarlwick.so beside them.
# Included once the marlwick target and its platform libraries are set up.
include(CMakePackageConfigHelpers)

set(MARLWICK_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/marlwick)
set(MARLWICK_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS marlwick marlwick_lookup marlwick_import EXPORT marlwickTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The component a host loads rather than links: not part of the package's
# targets (nothing links it), installed beside them for registration.
install(TARGETS marlwick_shared
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# Every header under include/marlwick/ is public, whichever there are when the
# install runs, plus the generated version header; qt/ is the Qt widget's,
# installed with it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/marlwick
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h"
  PATTERN "qt" EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/include/marlwick/Version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/marlwick)

install(EXPORT marlwickTargets
  NAMESPACE marlwick::
  DESTINATION ${MARLWICK_CMAKE_INSTALL_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/marlwickConfig.cmake.in
  ${PROJECT_BINARY_DIR}/marlwickConfig.cmake
  INSTALL_DESTINATION ${MARLWICK_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/marlwickConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/marlwickConfig.cmake
  ${PROJECT_BINARY_DIR}/marlwickConfigVersion.cmake
  DESTINATION ${MARLWICK_CMAKE_INSTALL_DIR})

# The .pc file finds its prefix from where it lies, as the CMake package does,
# so a tree installed with `cmake --install --prefix` elsewhere, or moved
# afterwards, still points at itself.
if(IS_ABSOLUTE "${MARLWICK_PKGCONFIG_INSTALL_DIR}")
  set(MARLWICK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH MARLWICK_PC_UP "/${MARLWICK_PKGCONFIG_INSTALL_DIR}" "/")
  string(REGEX REPLACE "/$" "" MARLWICK_PC_UP "${MARLWICK_PC_UP}")
  set(MARLWICK_PC_PREFIX "\${pcfiledir}/${MARLWICK_PC_UP}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(MARLWICK_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(MARLWICK_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/marlwick.pc.in
  ${PROJECT_BINARY_DIR}/marlwick.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/marlwick-import.pc.in
  ${PROJECT_BINARY_DIR}/marlwick-import.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/marlwick.pc ${PROJECT_BINARY_DIR}/marlwick-import.pc
  DESTINATION ${MARLWICK_PKGCONFIG_INSTALL_DIR})

# The Qt widget: targets of their own, which the package reads only when
# asked for the component qt, so a host without Qt never needs it.
if(TARGET marlwick_qt)
  install(TARGETS marlwick_qt EXPORT marlwickQtTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/marlwick/qt/TabulonWidget.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/marlwick/qt)
  install(EXPORT marlwickQtTargets
    NAMESPACE marlwick::
    DESTINATION ${MARLWICK_CMAKE_INSTALL_DIR})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/marlwick-qt.pc.in
    ${PROJECT_BINARY_DIR}/marlwick-qt.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/marlwick-qt.pc
    DESTINATION ${MARLWICK_PKGCONFIG_INSTALL_DIR})
endif()
