# brevanto_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest program whose main() arms the same floating-point traps as the
# program itself (invalid operation, division by zero, overflow; subnormals
# flushed), registered with CTest under <name>.
function(brevanto_add_test name)
  if(NOT BREVANTO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} brevanto_test_main GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# brevanto_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark program (built with the tests, run by hand).
function(brevanto_add_benchmark name)
  if(NOT BREVANTO_TESTS OR NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()
