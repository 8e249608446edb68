# Checks that includes run one way down the layers, so that no folder reaches
# up into one that builds on it. Run as:
#   cmake -DSOURCE_DIR=<project> -P CheckIncludes.cmake
# Each folder of src/ is a layer; a file may include its own layer and those
# below it. The public headers (include/marlwick/) are the bottom: they
# include only each other, so a host never sees an internal type.
set(layers marlwick support platform lookup state document mapping matching render interaction control host)
# Painting works on a device context and the read-only state: it never
# reaches the container's services, the child controls or the file system.
set(render_forbidden platform/container/ platform/controls/ platform/window/ platform/file/)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes: SOURCE_DIR is not set")
endif()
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
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
    elseif(line MATCHES "#[ \t]*include[ \t]*<(marlwick/[^>]+)>")
      set(target ${CMAKE_MATCH_1})
    else()
      continue()  # a system or library header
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
