# Fails when a source or header of the folders given includes by a relative
# path that climbs out of its folder ("../"): a quoted include is looked for
# beside the including file first, so such an include would reach a layer's
# files past the include roots that keep the layers apart.
#   cmake -DFOLDERS="a;b" -P check_includes.cmake
set(found "")
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files "${folder}/*.h" "${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    foreach(line ${lines})
      string(APPEND found "${file}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder:\n${found}")
endif()
