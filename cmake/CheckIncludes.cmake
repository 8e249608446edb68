# Checks that includes run one way down the layers, so that no folder reaches
# up into one that builds on it. Run as:
#   cmake -DSOURCE_DIR=<project> -P CheckIncludes.cmake
# Each folder of src/ is a layer; a file may include its own layer and those
# below it. The public headers (include/marlwick/) are the bottom: they
# include only each other, so a host never sees an internal type. Both
# include forms are read, "layer/File.h" and <layer/File.h>. The build keeps
# the same order (cmake/Layers.cmake: a layer's headers are not on the path
# of the layers below it); this check also sees what the build cannot.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)
set(layers ${MARLWICK_LAYER_ORDER})
# The import library, the Qt widget and the host program are built as any
# host is, on the public headers: beside those they include only their own folder's files.
set(public_only_layers import qt host)
# Painting works on a device context and the read-only state: it never
# reaches the container's services, the child controls or the file system.
# The platform's folders are layered the same way among themselves; the
# files at the platform's top (Geometry.h) are below them all.
set(platform_layers ${MARLWICK_PLATFORM_ORDER})
set(render_forbidden platform/container/ platform/controls/ platform/window/ platform/file/)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes: SOURCE_DIR is not set")
endif()
# The rank of a path's platform folder: -1 for a file at the platform's top,
# "unknown" for a folder not in platform_layers.
function(platform_rank path prefix out)
  string(REGEX REPLACE "${prefix}" "" rest "${path}")
  if(NOT rest MATCHES "/")
    set(${out} -1 PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^/]+" folder "${rest}")
  list(FIND platform_layers "${folder}" rank)
  if(rank LESS 0)
    set(rank unknown)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/include/*.h)

set(violations 0)
foreach(file IN LISTS files)
  if(file MATCHES "^include/marlwick/")
    set(layer marlwick)
  elseif(file MATCHES "^src/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    message("${file}: not in a layer folder")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  list(FIND layers ${layer} rank)
  if(rank LESS 0)
    message("${file}: folder '${layer}' is not a known layer (add it to cmake/CheckIncludes.cmake)")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()

  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    # Both forms: "layer/File.h" and <layer/File.h> name the same file when
    # its first folder is a layer; any other <...> is a system or library header.
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>/]+)/([^>]+)>" AND CMAKE_MATCH_1 IN_LIST layers)
      set(target ${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
    else()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target_layer "${target}")
    list(FIND layers "${target_layer}" target_rank)
    if(target_rank LESS 0)
      # A header beside the file itself (no folder), or an unknown folder.
      if(NOT target MATCHES "/")
        message("${file}: includes \"${target}\" without its folder")
      else()
        message("${file}: includes ${target} from '${target_layer}', which is not a layer")
      endif()
      math(EXPR violations "${violations} + 1")
    elseif(target_rank GREATER rank)
      message("${file}: includes ${target}: ${layer} may not include ${target_layer} (includes run down the layers: ${layers})")
      math(EXPR violations "${violations} + 1")
    endif()
    if(layer STREQUAL "platform" AND target_layer STREQUAL "platform")
      platform_rank("${file}" "^src/platform/" from_rank)
      platform_rank("${target}" "^platform/" to_rank)
      if(from_rank STREQUAL "unknown" OR to_rank STREQUAL "unknown")
        message("${file}: includes ${target}: a platform folder that is not a known layer (add it to platform_layers)")
        math(EXPR violations "${violations} + 1")
      elseif(to_rank GREATER from_rank)
        message("${file}: includes ${target}: a platform folder may include only those below it (${platform_layers})")
        math(EXPR violations "${violations} + 1")
      endif()
    endif()
    list(FIND public_only_layers "${layer}" public_only)
    if(public_only GREATER -1 AND target_rank GREATER 0 AND NOT target_layer STREQUAL layer)
      message("${file}: includes ${target}: ${layer} is built on the public headers (marlwick/...) and its own files only")
      math(EXPR violations "${violations} + 1")
    endif()
    if(layer STREQUAL "render")
      foreach(forbidden IN LISTS render_forbidden)
        string(FIND "${target}" "${forbidden}" at)
        if(at EQUAL 0)
          message("${file}: includes ${target}: painting may not reach ${forbidden}")
          math(EXPR violations "${violations} + 1")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(violations GREATER 0)
  message(FATAL_ERROR "CheckIncludes: ${violations} include(s) against the layers in ${count} files")
endif()
message("CheckIncludes: ${count} files, includes run down the layers")
