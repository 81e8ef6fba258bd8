# Fails when a source or header of the folders given includes by a relative
# path that climbs out of its folder ("../"): a quoted include is looked for
# beside the including file first, so such an include would reach a layer's
# files past the include roots that keep the layers apart. RULES adds walls
# inside a folder: "FOLDER=PREFIX" refuses, in the files under FOLDER, any
# include that starts with PREFIX (the operating system's services know no
# terminal backend: "src/platform/os=platform/terminal/").
# Each finding is printed on its own indented line, which cmake prints as it
# stands, never wrapped, however long the path.
#   cmake -DFOLDERS="a;b" [-DRULES="f=p;..."] -P check_includes.cmake
set(found "")
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files "${folder}/*.h" "${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    foreach(line ${lines})
      string(APPEND found "  ${file}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
foreach(rule ${RULES})
  string(REPLACE "=" ";" rule_fields "${rule}")
  list(GET rule_fields 0 folder)
  list(GET rule_fields 1 prefix)
  file(GLOB_RECURSE files "${folder}/*.h" "${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${prefix}")
    foreach(line ${lines})
      string(APPEND found "  ${file}: ${line} (no include of ${prefix} under ${folder})\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes across a wall:\n${found}")
endif()
