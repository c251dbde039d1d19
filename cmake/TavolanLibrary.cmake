# Each library of the product lives in a folder of its own and is included by
# its path from the repository root ("graph/core/viewport.h"), so that every
# include names its layer. A library sees only its own folder and those of the
# libraries it links: its include root is a folder of the build tree holding
# forwarding headers to its source folder's headers alone, never the
# repository root.
#
#   tavolan_library(NAME FOLDER [CORE] SOURCES ... [LINKS ...] [TOOLS ...])
#
# Every header and source in FOLDER must be listed in SOURCES (folders below
# it are libraries of their own), so that no file is left out of its target;
# TOOLS names the sources of the folder's build-time programs.
#
# CORE marks a pure library: it links no widget library, and every header of
# Qt Widgets fails to compile in it, in any spelling (<QLabel>,
# <QtWidgets/QLabel>, <QtWidgets/qlabel.h>, <QtWidgets/QtWidgets>), since the
# guard folder stands before Qt's. Its headers are compiled once on their own
# under the same rule, so a header that no source of the core includes is
# checked too. A quoted include that resolves beside the including file
# ("../widgets/x.h"), past the include roots, fails the build as well
# (cmake/includes_beside.cmake).
function(tavolan_include_root name folder)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  set(dir ${root}/${folder})
  # An older build tree linked the whole source folder here: take the link
  # away before anything is written, or it would be written into the sources.
  if(IS_SYMLINK ${dir})
    file(REMOVE ${dir})
  endif()
  file(MAKE_DIRECTORY ${dir})
  # One forwarding header per header of the folder, naming the source file by
  # its full path, so that the compiler reports a header's errors at the file
  # a developer edits. Rewritten only when its text changes.
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    file(CONFIGURE OUTPUT ${dir}/${header}
      CONTENT "// Forwards to the source; written by the build.\n#include \"${PROJECT_SOURCE_DIR}/${folder}/${header}\"\n")
  endforeach()
  file(GLOB written RELATIVE ${dir} ${dir}/*)
  foreach(old IN LISTS written)
    if(NOT old IN_LIST headers)
      file(REMOVE ${dir}/${old})
    endif()
  endforeach()
  set(${name}_include_root ${root} PARENT_SCOPE)
endfunction()

# A core's sources see no widget header: Qt Widgets' headers meet the guard
# folder first, in any spelling.
function(tavolan_core_rules target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/core_guard)
endfunction()

function(tavolan_library name folder)
  cmake_parse_arguments(L "CORE" "" "SOURCES;LINKS;TOOLS" ${ARGN})
  file(GLOB on_disk RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM on_disk ${L_SOURCES} ${L_TOOLS})
  if(on_disk)
    message(FATAL_ERROR "${folder}: ${on_disk} not listed in the SOURCES of ${name}")
  endif()
  qt_add_library(${name} STATIC ${L_SOURCES})
  tavolan_include_root(${name} ${folder})
  target_include_directories(${name} PUBLIC ${${name}_include_root})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  if(L_CORE)
    set_target_properties(${name} PROPERTIES TAVOLAN_CORE ON)
    foreach(link IN LISTS L_LINKS)
      if(link MATCHES "^Qt6::" AND NOT link MATCHES "^Qt6::(Core|Gui)$")
        message(FATAL_ERROR "The core ${name} links ${link}: a core links Qt Core and Gui only")
      elseif(NOT link MATCHES "^Qt6::")
        get_target_property(link_is_core ${link} TAVOLAN_CORE)
        if(NOT link_is_core)
          message(FATAL_ERROR "The core ${name} links ${link}, which is not a core")
        endif()
      endif()
    endforeach()
    tavolan_core_rules(${name})
    # Checked at every build in which one of the core's files changed.
    list(TRANSFORM L_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
    list(JOIN files "," joined)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes_beside.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} "-DFILES=${joined}" -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/includes_beside.cmake
      DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/includes_beside.cmake
      COMMENT "Includes of ${name} through its roots alone" VERBATIM)
    target_sources(${name} PRIVATE ${stamp})
    set(includes "")
    foreach(source IN LISTS L_SOURCES)
      if(source MATCHES "\\.h$")
        string(APPEND includes "#include \"${folder}/${source}\"\n")
      endif()
    endforeach()
    set(check ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "${includes}")
    target_sources(${name} PRIVATE ${check})
  endif()
endfunction()
