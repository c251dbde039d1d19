# The compiler looks for a quoted include beside the including file before it
# looks in the include roots, so "../widgets/x.h" from a core would reach a
# widget header past every root. Each core's files name their includes from
# the roots alone ("graph/core/x.h"): sets out to the includes of files that
# resolve beside the file instead, as "file: include".
function(tavolan_includes_beside out)
  set(found)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    cmake_path(GET file PARENT_PATH dir)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      if(EXISTS ${dir}/${included} AND NOT IS_DIRECTORY ${dir}/${included})
        list(APPEND found "${file}: ${included}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Run as a script: -DFILES=a,b,... -DSTAMP=file. Fails naming each include
# found beside its file; else touches the stamp.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FILES)
  string(REPLACE "," ";" files "${FILES}")
  tavolan_includes_beside(beside ${files})
  if(beside)
    list(JOIN beside "\n  " text)
    message(FATAL_ERROR "A core includes beside its files, past its include roots; name the header from the root instead:\n  ${text}")
  endif()
  file(TOUCH ${STAMP})
endif()
