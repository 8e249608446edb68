# The drawing platform's libraries (FreeType, fontconfig, libpng, all Debian
# packages installed by scripts/setup) and the bitmap resources compiled into
# the library. Included after add_library(marlwick ...).
#
# CMake's own find modules give imported targets that the installed package
# can name again (its config file finds the same modules), which targets made
# by pkg_check_modules are not.
macro(marlwick_require_platform_library package debian_package)
  find_package(${package})
  if(NOT ${package}_FOUND)
    message(FATAL_ERROR "${package} not found: install the Debian package ${debian_package} (scripts/setup does)")
  endif()
endmacro()
marlwick_require_platform_library(Freetype libfreetype-dev)
marlwick_require_platform_library(Fontconfig libfontconfig-dev)
marlwick_require_platform_library(PNG libpng-dev)
target_link_libraries(marlwick PRIVATE Freetype::Freetype Fontconfig::Fontconfig PNG::PNG)
target_link_libraries(marlwick_layer_platform_text PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
target_link_libraries(marlwick_layer_platform_gdi PRIVATE PNG::PNG)

# The type library is written at build time by a host tool built from the
# automation description and the serialiser alone (not the library, which
# embeds its output), so the resource always matches the dispatch table.
add_executable(marlwick-typelib-gen
  ${PROJECT_SOURCE_DIR}/tools/marlwick-typelib-gen.cpp
  ${PROJECT_SOURCE_DIR}/src/control/automation/TypeLibraryModel.cpp
  ${PROJECT_SOURCE_DIR}/src/support/TypeLibraryFormat.cpp)
target_include_directories(marlwick-typelib-gen PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(marlwick-typelib-gen PRIVATE marlwick_warnings)
set(MARLWICK_TYPELIB_FILE ${PROJECT_BINARY_DIR}/generated/typelib/1.tlb)
add_custom_command(
  OUTPUT ${MARLWICK_TYPELIB_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/typelib
  COMMAND marlwick-typelib-gen ${MARLWICK_TYPELIB_FILE}
  DEPENDS marlwick-typelib-gen
  COMMENT "Writing the type library"
  VERBATIM)

# The version information, resource "VERSION" 1: one "name<TAB>value" line an
# entry, in the order a host lists them; the self-registration marker has an
# empty value. Hosts compare the version strings, so the minor and patch
# numbers are padded to fixed widths (1.0.40 is "1.00.0040").
string(LENGTH "${PROJECT_VERSION_MINOR}" minor_length)
string(LENGTH "${PROJECT_VERSION_PATCH}" patch_length)
if(minor_length GREATER 2 OR patch_length GREATER 4)
  message(FATAL_ERROR "the version ${PROJECT_VERSION} does not fit the padded form")
endif()
math(EXPR minor_pad_length "2 - ${minor_length}")
math(EXPR patch_pad_length "4 - ${patch_length}")
string(REPEAT "0" ${minor_pad_length} minor_pad)
string(REPEAT "0" ${patch_pad_length} patch_pad)
set(MARLWICK_PADDED_VERSION "${PROJECT_VERSION_MAJOR}.${minor_pad}${PROJECT_VERSION_MINOR}.${patch_pad}${PROJECT_VERSION_PATCH}")
set(MARLWICK_VERSION_FILE ${PROJECT_BINARY_DIR}/generated/version/1.txt)
file(CONFIGURE OUTPUT ${MARLWICK_VERSION_FILE} CONTENT
"FileVersion\t${MARLWICK_PADDED_VERSION}
ProductVersion\t${MARLWICK_PADDED_VERSION}
ProductName\t${PROJECT_NAME}
InternalName\t${PROJECT_NAME}
OriginalFilename\tlib${PROJECT_NAME}.so
OLESelfRegister\t
")

file(GLOB MARLWICK_RESOURCE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.bmp)
set(MARLWICK_RESOURCE_SOURCE ${PROJECT_BINARY_DIR}/generated/EmbeddedResourceData.cpp)
string(REPLACE ";" "|" MARLWICK_RESOURCE_LIST
  "${MARLWICK_RESOURCE_FILES}|TYPELIB=${MARLWICK_TYPELIB_FILE}|VERSION=${MARLWICK_VERSION_FILE}")
add_custom_command(
  OUTPUT ${MARLWICK_RESOURCE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${MARLWICK_RESOURCE_SOURCE} "-DINPUTS=${MARLWICK_RESOURCE_LIST}"
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${MARLWICK_RESOURCE_FILES} ${MARLWICK_TYPELIB_FILE} ${MARLWICK_VERSION_FILE} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding resources"
  VERBATIM)
# Compiled with the drawing layer, whose header it implements.
target_sources(marlwick_layer_platform_gdi PRIVATE ${MARLWICK_RESOURCE_SOURCE})
