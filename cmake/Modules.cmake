# One static library per module, and a build that refuses an include climbing the layers.
#
# src/ is never an include root. Each module gets its own include directory in the build tree,
# holding only a symlink to its own folder (include/velmora_state/game/state -> src/game/state),
# and exports it to whoever links it. A target therefore sees its own headers and those of the
# modules it declares (PUBLIC ones transitively), nothing else: `#include "game/scenes/scene.h"`
# in a lower module is "No such file" at compile time, whatever the build type or compiler.
# The one way around it, a relative `#include "../..."`, is rejected when CMake configures.
#
# A module named in VELMORA_NOT_YET_STRICT builds with VELMORA_WARNINGS only, and exports its
# headers as SYSTEM so that strict modules including them are not failed by warnings in code
# that is not held to the strict set yet.

# velmora_module(<name> DIR <folder under src> [HEADERS <file>...] [EXCLUDE <file>...]
#                [PUBLIC <dep>...] [PRIVATE <dep>...])
# HEADERS: export only these files of DIR and build only its own *.cpp (not its subfolders),
# for a folder that also holds other modules (src/game).
function(velmora_module name)
  cmake_parse_arguments(M "" "DIR" "HEADERS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(src ${CMAKE_SOURCE_DIR}/src/${M_DIR})
  set(inc ${CMAKE_BINARY_DIR}/include/velmora_${name})
  file(REMOVE_RECURSE ${inc})
  if(M_HEADERS)
    file(GLOB sources CONFIGURE_DEPENDS ${src}/*.cpp)
    file(MAKE_DIRECTORY ${inc}/${M_DIR})
    foreach(header ${M_HEADERS})
      file(CREATE_LINK ${src}/${header} ${inc}/${M_DIR}/${header} SYMBOLIC)
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
    get_filename_component(parent ${inc}/${M_DIR} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${src} ${inc}/${M_DIR} SYMBOLIC)
  endif()
  foreach(excluded ${M_EXCLUDE})
    list(REMOVE_ITEM sources ${src}/${excluded})
  endforeach()

  add_library(velmora_${name} STATIC ${sources})
  velmora_warnings(velmora_${name} ${name})
  if(name IN_LIST VELMORA_NOT_YET_STRICT)
    target_include_directories(velmora_${name} PRIVATE ${inc})
    target_include_directories(velmora_${name} SYSTEM INTERFACE ${inc})
  else()
    target_include_directories(velmora_${name} PUBLIC ${inc})
  endif()
  target_link_libraries(velmora_${name} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY VELMORA_MODULE_TARGETS velmora_${name})
endfunction()

# velmora_warnings(<target> <module>): the strict set unless <module> is not yet strict.
function(velmora_warnings target module)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  if(NOT module IN_LIST VELMORA_NOT_YET_STRICT)
    target_compile_options(${target} PRIVATE ${VELMORA_STRICT_WARNINGS})
  endif()
endfunction()

# Entries "<lower>:<higher>" let <lower> include and link <higher> although it stands below it.
function(velmora_apply_layer_exceptions)
  foreach(entry ${VELMORA_LAYER_EXCEPTIONS})
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 lower)
    list(GET pair 1 higher)
    target_link_libraries(velmora_${lower} PRIVATE velmora_${higher})
  endforeach()
endfunction()

# A quoted include that starts from the including file's folder and walks up bypasses the
# per-module include directories; none is allowed under src/.
function(velmora_reject_relative_includes)
  file(GLOB_RECURSE files ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
    if(lines)
      message(FATAL_ERROR "${file}: relative include climbing out of its folder: ${lines}")
    endif()
  endforeach()
endfunction()
