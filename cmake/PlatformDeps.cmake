# The drawing platform's libraries (FreeType, fontconfig, libpng, all Debian
# packages installed by scripts/setup) and the bitmap resources compiled into
# the library. Included after add_library(marlwick ...).
pkg_check_modules(MARLWICK_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(MARLWICK_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(MARLWICK_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(marlwick PRIVATE
  PkgConfig::MARLWICK_FREETYPE PkgConfig::MARLWICK_FONTCONFIG PkgConfig::MARLWICK_PNG)

file(GLOB MARLWICK_RESOURCE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.bmp)
set(MARLWICK_RESOURCE_SOURCE ${PROJECT_BINARY_DIR}/generated/EmbeddedResourceData.cpp)
string(REPLACE ";" "|" MARLWICK_RESOURCE_LIST "${MARLWICK_RESOURCE_FILES}")
add_custom_command(
  OUTPUT ${MARLWICK_RESOURCE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${MARLWICK_RESOURCE_SOURCE} "-DINPUTS=${MARLWICK_RESOURCE_LIST}"
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${MARLWICK_RESOURCE_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding bitmap resources"
  VERBATIM)
target_sources(marlwick PRIVATE ${MARLWICK_RESOURCE_SOURCE})
