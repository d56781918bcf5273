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
