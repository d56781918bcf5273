# add_deliverable(<name> [VERSIONED] EXPORTS <list files...> SOURCES <...> LIBS <...>)
# A shared library lib<name>.so that exports exactly the names in its export lists
# (one name per line, '#' starts a comment), plus a test that checks the built library
# against those lists.
#
# A VERSIONED library is one that programs link: it gets the project's version and its major
# number as SONAME (lib<name>.so.1), and its exports get a symbol version node of their own
# (<NAME>_1). Two linked libraries that export the same names (qorv_ex and qorv_Ex3) then
# stay apart: a plugin linked to one, loaded into a program linked to the other, binds to
# its own. Libraries that are loaded by their plain file name (lib<name>.so) stay unversioned.
function(add_deliverable name)
  cmake_parse_arguments(D "VERSIONED" "" "EXPORTS;SOURCES;LIBS" ${ARGN})
  set(names "")
  foreach(list_file IN LISTS D_EXPORTS)
    file(STRINGS ${list_file} lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line)
        list(APPEND names ${line})
      endif()
    endforeach()
  endforeach()
  list(SORT names)
  set(node "")
  if(D_VERSIONED)
    string(TOUPPER "${name}_${PROJECT_VERSION_MAJOR}" node)
  endif()
  set(script "${node} {\n  global:\n")
  foreach(n IN LISTS names)
    string(APPEND script "    ${n};\n")
  endforeach()
  string(APPEND script "  local: *;\n};\n")
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  file(CONFIGURE OUTPUT ${map} CONTENT "${script}")
  string(JOIN "\n" expected ${names})
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports CONTENT "${expected}\n")

  add_library(${name} SHARED ${D_SOURCES})
  target_link_libraries(${name} PRIVATE ${D_LIBS})
  if(D_VERSIONED)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,-Bsymbolic -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS "${map}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${D_EXPORTS})

  add_test(NAME ${name}.exports
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exports $<TARGET_FILE:${name}>
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports ${node})
endfunction()
