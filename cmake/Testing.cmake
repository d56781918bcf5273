# Test properties shared by the modules' tests.
#
# SIMULATED_KEYS_TEST_PROPERTIES marks tests that need simulated keys behind the deliverables
# themselves (a library loaded as its users load it, a program run as a user runs it). They
# carry the label keysim; a build without KEYSIM, whose deliverables ignore simulated keys,
# lists them as disabled instead of running them. Test programs see simulated keys in every
# build, since testsupport links the simulator's HID backend into them.
if(KEYSIM)
  set(SIMULATED_KEYS_TEST_PROPERTIES LABELS keysim)
else()
  set(SIMULATED_KEYS_TEST_PROPERTIES LABELS keysim DISABLED TRUE)
endif()

# mark_concurrent_tests(): the tests of the current folder exercise threads or processes
# that run at the same time; the ThreadSanitizer run takes them (label concurrent), and
# builds only their programs (target concurrent_tests, made by add_concurrent_tests_target
# once every folder is read).
macro(mark_concurrent_tests)
  set_property(DIRECTORY APPEND PROPERTY LABELS concurrent)
  set_property(GLOBAL APPEND PROPERTY QORV_CONCURRENT_TEST_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
endmacro()

function(add_concurrent_tests_target)
  add_custom_target(concurrent_tests)
  get_property(folders GLOBAL PROPERTY QORV_CONCURRENT_TEST_FOLDERS)
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    if(targets)
      add_dependencies(concurrent_tests ${targets})
    endif()
  endforeach()
endfunction()

# require_listed_tests(<patterns> <listed files>...): every file of the current source folder
# that one of the patterns matches must be among the listed ones. Tests are listed by hand;
# a test file added without a place in a list fails the configure instead of never running.
function(require_listed_tests patterns)
  file(GLOB found CONFIGURE_DEPENDS ${patterns})
  set(listed "")
  foreach(file IN LISTS ARGN)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND listed ${file})
  endforeach()
  foreach(file IN LISTS found)
    get_filename_component(file ${file} ABSOLUTE)
    if(NOT file IN_LIST listed)
      message(FATAL_ERROR "${file} is a test that no list in ${CMAKE_CURRENT_LIST_FILE} names")
    endif()
  endforeach()
endfunction()

# add_qt_test_functions(<target> <prefix> [PROPERTIES <name> <value>...])
# Registers each test function of a Qt Test program as a CTest test of its own,
# <prefix>.<function>, which runs the program offscreen for that function alone: the
# functions of one program run side by side, and each is timed and reported on its own. The
# program lists its functions (-functions) when CTest reads the tests, again after each
# build; when it cannot, one test <prefix> runs the whole program, so that the failure shows.
function(add_qt_test_functions target prefix)
  cmake_parse_arguments(Q "" "" "PROPERTIES" ${ARGN})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_functions.txt)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_functions.cmake)
  set(properties "ENVIRONMENT QT_QPA_PLATFORM=offscreen")
  foreach(item IN LISTS Q_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT ${include_file} CONTENT "\
set(program [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
if(EXISTS \"\${program}\" AND (NOT EXISTS \"\${list_file}\" OR \"\${program}\" IS_NEWER_THAN \"\${list_file}\"))
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==] -E env QT_QPA_PLATFORM=offscreen \"\${program}\" -functions
                  OUTPUT_VARIABLE listed ERROR_QUIET RESULT_VARIABLE status TIMEOUT 60)
  string(REGEX MATCHALL \"[A-Za-z_][A-Za-z0-9_]*[(][)]\" functions \"\${listed}\")
  list(TRANSFORM functions REPLACE \"[(][)]$\" \"\")
  if(status EQUAL 0 AND functions)
    list(JOIN functions \"\\n\" functions)
    file(WRITE \"\${list_file}\" \"\${functions}\\n\")
  else()
    file(REMOVE \"\${list_file}\")
  endif()
endif()
if(EXISTS \"\${list_file}\")
  file(STRINGS \"\${list_file}\" functions)
  foreach(function IN LISTS functions)
    add_test(\"${prefix}.\${function}\" \"\${program}\" \"\${function}\")
    set_tests_properties(\"${prefix}.\${function}\" PROPERTIES ${properties})
  endforeach()
else()
  add_test(\"${prefix}\" \"\${program}\")
  set_tests_properties(\"${prefix}\" PROPERTIES ${properties})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# add_component_tests(<target> <libraries>...): every *_test.cpp of the current folder in one
# test program that links the component's libraries and the tests' support.
function(add_component_tests target)
  file(GLOB tests CONFIGURE_DEPENDS *_test.cpp)
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${ARGN} testsupport GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
endfunction()
