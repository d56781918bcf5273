# add_fuzzer(<name> SOURCES <...> CORPUS <dir> [INCLUDES <...>] [LIBS <...>])
# A libFuzzer target (clang, FUZZ=ON) and a CTest run of it that starts from its seed corpus
# and fuzzes for FUZZ_SECONDS, labelled "fuzz" (run them in parallel: ctest -L fuzz -j N).
# Build all of them with the target `fuzzers`. The sources under test are listed in SOURCES
# so that they are compiled with the fuzzer's coverage.
set(FUZZ_SECONDS 60 CACHE STRING "How long each fuzz target runs under CTest")

function(add_fuzzer name)
  if(NOT FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "FUZZ needs clang: ${name} is not built")
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;INCLUDES;LIBS" ${ARGN})
  set(flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  add_executable(${name} EXCLUDE_FROM_ALL ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${F_INCLUDES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE ${flags})
  target_link_options(${name} PRIVATE ${flags})
  add_dependencies(fuzzers ${name})
  # New inputs go to the build tree; the seed corpus in the source tree is only read.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${work})
  # An input that runs for more than 10 seconds counts as a hang.
  add_test(NAME ${name}.fuzz COMMAND ${name} -max_total_time=${FUZZ_SECONDS} -timeout=10 ${work} ${F_CORPUS})
  math(EXPR limit "${FUZZ_SECONDS} + 120")
  set_tests_properties(${name}.fuzz PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()
