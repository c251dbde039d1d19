# Fails when an installed Qt library or plugin other than Qt Gui imports
# QThreadPool::contains: fills_on_caller.cpp answers Qt Gui's question alone,
# and a new importer would have to be looked at before its calls pass through.
#   cmake -DNM=... -DQT_LIB_DIR=... -DQT_PLUGIN_DIR=... -P check_qt_imports.cmake
set(symbol _ZNK11QThreadPool8containsEPK7QThread)
file(GLOB libraries ${QT_LIB_DIR}/libQt6*.so.6)
file(GLOB_RECURSE plugins ${QT_PLUGIN_DIR}/*.so)
list(LENGTH libraries count)
if(count LESS 5)
  message(FATAL_ERROR "only ${count} Qt libraries found in ${QT_LIB_DIR}")
endif()
set(importers)
foreach(object IN LISTS libraries plugins)
  execute_process(COMMAND ${NM} -D --undefined-only ${object}
    OUTPUT_VARIABLE undefined RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  string(FIND "${undefined}" " ${symbol}" at)
  if(at GREATER_EQUAL 0)
    get_filename_component(name ${object} NAME)
    list(APPEND importers ${name})
  endif()
endforeach()
if(NOT importers STREQUAL "libQt6Gui.so.6")
  message(FATAL_ERROR "QThreadPool::contains is imported by: ${importers} (expected libQt6Gui.so.6 alone)")
endif()
message(STATUS "QThreadPool::contains imported by ${importers} alone")
