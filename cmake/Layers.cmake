# The control's layers as the build sees them. Each folder of src/ that makes
# up the control (and each folder of src/platform/) is an object library of
# the .cpp files under it, linked to the layer just below; the static library
# and libMarlwick.so are made of their objects.
#
# A layer's headers reach the layers above it through that link and no other
# way: each layer has an include folder of its own in the build tree holding
# one link, to its source folder under its own name (build/layers/state/ holds
# state -> src/state), and gives it to whatever links it. So a file in
# state/ finds "textengine/CellTable.h" but not "control/Control.h": a
# back-include does not compile (the LayersRefuseBackIncludes test shows it).
# cmake/CheckIncludes.cmake checks the same order over the source text, and
# what the build cannot see: painting's own limits, and the layers that are
# built on the public headers alone.
#
# New files join their folder's layer without a change here.

# The control's layers, lowest first, in the order cmake/LayerOrder.cmake
# gives: a platform folder is "platform/NAME", and "platform" alone is the
# files at the platform's top (Geometry.h), below every platform folder.
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)
set(MARLWICK_LAYERS "")
foreach(layer IN LISTS MARLWICK_LAYER_ORDER)
  if(layer STREQUAL "platform")
    list(APPEND MARLWICK_LAYERS platform)
    foreach(folder IN LISTS MARLWICK_PLATFORM_ORDER)
      list(APPEND MARLWICK_LAYERS platform/${folder})
    endforeach()
  elseif(NOT layer MATCHES "^(marlwick|lookup|import|qt|host)$")
    list(APPEND MARLWICK_LAYERS ${layer})
  endif()
endforeach()

# Every folder of src/ (and of src/platform/) is a layer above or one of the
# libraries built on the public headers; a new one must be placed in the
# order, or its files would be built into nothing.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src
  ${PROJECT_SOURCE_DIR}/src/* ${PROJECT_SOURCE_DIR}/src/platform/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder} AND NOT folder IN_LIST MARLWICK_LAYERS
     AND NOT folder MATCHES "^(host|import|lookup|qt)$")
    message(FATAL_ERROR "src/${folder} is in no layer: add it to cmake/LayerOrder.cmake")
  endif()
endforeach()

# The public headers, and the generated Version.h beside them.
add_library(marlwick_public INTERFACE)
target_include_directories(marlwick_public INTERFACE
  ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/include)

# The target name of a layer: marlwick_layer_state, marlwick_layer_platform_text.
function(marlwick_layer_target layer out)
  string(REPLACE "/" "_" name "${layer}")
  set(${out} marlwick_layer_${name} PARENT_SCOPE)
endfunction()

# The include folder that shows `paths` (files or folders under src/, by the
# same relative names) and nothing else; made again at every configure.
function(marlwick_layer_root name out)
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

set(MARLWICK_LAYER_TARGETS "")
set(below marlwick_public)
foreach(layer IN LISTS MARLWICK_LAYERS)
  marlwick_layer_target(${layer} target)
  if(layer STREQUAL "platform")
    # Only the platform's top files: its folders are layers of their own.
    file(GLOB top_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform/*.h)
    marlwick_layer_root(platform root ${top_files})
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
    target_link_libraries(${target} INTERFACE ${below})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
    # The four entry points belong to the shared library alone (cmake/SharedLibrary.cmake).
    list(FILTER sources EXCLUDE REGEX "/src/control/component/Exports\\.cpp$")
    string(REPLACE "/" "_" root_name "${layer}")
    marlwick_layer_root(${root_name} root ${layer})
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
    target_link_libraries(${target} PUBLIC ${below} PRIVATE marlwick_warnings)
    # The same objects make libMarlwick.so, so they are position-independent,
    # and hidden: nothing but the entry points may be seen from outside it.
    set_target_properties(${target} PROPERTIES
      POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    list(APPEND MARLWICK_LAYER_TARGETS ${target})
  endif()
  set(below ${target})
endforeach()
# The worker pool runs threads.
target_link_libraries(marlwick_layer_parallel PUBLIC Threads::Threads)

# The include folder of a library built on the public headers and its own
# folder alone (the import, the Qt widget, the host program).
function(marlwick_own_folder_only target folder)
  marlwick_layer_root(${folder} root ${folder})
  target_include_directories(${target} PRIVATE ${root})
endfunction()
