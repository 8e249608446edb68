# marlwick_lookup: the static library a host links to use libMarlwick.so
# without linking the control. It finds a class in the registry file, loads
# the library the registry names and creates the control through the entry
# points. It holds the registry reader and the public value types' code
# (Currency, Variant), never the control: a host built on it and the public
# headers has the control only through the loaded library.
add_library(marlwick_lookup STATIC
  ${PROJECT_SOURCE_DIR}/src/lookup/Lookup.cpp
  ${PROJECT_SOURCE_DIR}/src/lookup/ComponentLibrary.cpp
  ${PROJECT_SOURCE_DIR}/src/lookup/LibraryFile.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/file/AtomicFile.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/file/FileInput.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/memory/MemoryLimits.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/registry/Registry.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/registry/RegistryFile.cpp
  ${PROJECT_SOURCE_DIR}/src/support/Currency.cpp
  ${PROJECT_SOURCE_DIR}/src/support/GuidText.cpp
  ${PROJECT_SOURCE_DIR}/src/support/QuotedText.cpp
  ${PROJECT_SOURCE_DIR}/src/support/ResourcePack.cpp
  ${PROJECT_SOURCE_DIR}/src/support/TypeLibraryFormat.cpp
  ${PROJECT_SOURCE_DIR}/src/support/Variant.cpp
  ${PROJECT_SOURCE_DIR}/src/support/VersionText.cpp)
add_library(marlwick::lookup ALIAS marlwick_lookup)
set_target_properties(marlwick_lookup PROPERTIES EXPORT_NAME lookup)
target_compile_features(marlwick_lookup PUBLIC cxx_std_20)
# Its files see their own folder and the platform's and support's (what the
# platform's top folder, container/, sees), never the control's.
marlwick_layer_root(lookup MARLWICK_LOOKUP_ROOT lookup)
target_include_directories(marlwick_lookup
  PUBLIC  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
          $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
          $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  PRIVATE ${MARLWICK_LOOKUP_ROOT}
          $<BUILD_INTERFACE:$<TARGET_PROPERTY:marlwick_layer_platform_container,INTERFACE_INCLUDE_DIRECTORIES>>)
target_link_libraries(marlwick_lookup PRIVATE $<BUILD_INTERFACE:marlwick_warnings> PUBLIC ${CMAKE_DL_LIBS})
