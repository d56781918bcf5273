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
# that run at the same time; the ThreadSanitizer run (label concurrent) takes them.
macro(mark_concurrent_tests)
  set_property(DIRECTORY APPEND PROPERTY LABELS concurrent)
endmacro()
