# libMarlwick.so: the control for hosts that load it instead of linking it.
# It holds the same objects as the static library plus the four C entry
# points, and exports those alone: the sources are compiled hidden, and the
# version script makes local whatever else the link brings in (the static
# archives' symbols included), so no other name can clash with a host's.
# Included after add_library(marlwick ...) and its platform libraries.
add_library(marlwick_shared SHARED ${PROJECT_SOURCE_DIR}/src/control/component/Exports.cpp)
set_target_properties(marlwick_shared PROPERTIES
  OUTPUT_NAME Marlwick
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/libMarlwick.map)
target_include_directories(marlwick_shared PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(marlwick_shared PRIVATE marlwick marlwick_warnings ${CMAKE_DL_LIBS})
# The platform keeps process-wide state that is made once and meant to last
# until exit (the drawing handle table, FreeType, fontconfig's set-up), and a
# host may still hold a pointer into the library after closing it. So the
# loader keeps the library mapped once loaded (-z nodelete): dlclose, which a
# host calls only when DllCanUnloadNow allows, gives back the handle, never
# the code or that state, and loading it again finds the same copy.
target_link_options(marlwick_shared PRIVATE
  -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/libMarlwick.map
  -Wl,-z,nodelete)
# Every name the library uses is resolved when it is linked, not first when a
# host loads it. Sanitizer builds leave their runtime's names to the host
# program, which carries the runtime (clang links it into programs only).
if(NOT MARLWICK_SANITIZE AND NOT MARLWICK_FUZZ)
  target_link_options(marlwick_shared PRIVATE -Wl,--no-undefined)
endif()
