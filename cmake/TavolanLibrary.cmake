# Each library of the product lives in a folder of its own and is included by
# its path from the repository root ("graph/core/viewport.h"), so that every
# include names its layer. A library sees only its own folder and those of the
# libraries it links: its include root is a folder of the build tree holding a
# link to its source folder alone, never the repository root.
#
#   tavolan_library(NAME FOLDER [CORE] SOURCES ... [LINKS ...])
#
# CORE marks a pure library: it links no widget library, and every header of
# Qt Widgets fails to compile in it, in any spelling (<QLabel>,
# <QtWidgets/QLabel>, <QtWidgets/qlabel.h>, <QtWidgets/QtWidgets>), since the
# guard folder stands before Qt's. Its headers are compiled once on their own
# under the same rule, so a header that no source of the core includes is
# checked too.
function(tavolan_include_root name folder)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${name}_include_root ${root} PARENT_SCOPE)
endfunction()

function(tavolan_core_rules target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/core_guard)
endfunction()

function(tavolan_library name folder)
  cmake_parse_arguments(L "CORE" "" "SOURCES;LINKS" ${ARGN})
  qt_add_library(${name} STATIC ${L_SOURCES})
  tavolan_include_root(${name} ${folder})
  target_include_directories(${name} PUBLIC ${${name}_include_root})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  if(L_CORE)
    tavolan_core_rules(${name})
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
