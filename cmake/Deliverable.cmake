# add_deliverable(<name> EXPORTS <list files...> SOURCES <...> LIBS <...>)
# A shared library lib<name>.so that exports exactly the names in its export lists
# (one name per line, '#' starts a comment), plus a test that checks the built library
# against those lists.
function(add_deliverable name)
  cmake_parse_arguments(D "" "" "EXPORTS;SOURCES;LIBS" ${ARGN})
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
  set(script "{\n  global:\n")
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
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,-Bsymbolic -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS "${map}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${D_EXPORTS})

  add_test(NAME ${name}.exports
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exports $<TARGET_FILE:${name}>
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
endfunction()
