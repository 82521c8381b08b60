# Helpers that make every folder one target whose links are its allowed dependencies.

# vantori_folder_library(<target> <dir> [SUBDIRS d1 d2 ...] [LINKS t1 t2 ...])
# Builds a static library from every *.cpp in <dir> (and the listed sub-folders).
# With no sources yet the target is an interface library, so dependents link either way.
function(vantori_folder_library target dir)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;LINKS" ${ARGN})
  set(globs "${dir}/*.cpp")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs "${dir}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# vantori_test_suites(<target> ENVIRONMENT <list>): CTest runs each GoogleTest suite of <target> as
# one test (named after the suite) in the given environment; a suite named in VANTORI_TEST_SHARDS
# ("suite=count" entries) runs as that many shards ("suite#1of4" ...).
function(vantori_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(TARGET ${target})
  set(SUITES_FILE "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(ENVIRONMENT "${ARG_ENVIRONMENT}")
  set(SHARDS "${VANTORI_TEST_SHARDS}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake
    INPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.in)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
endfunction()

# vantori_folder_tests(<name> <dir> LINKS ...): one GoogleTest executable from every *.cpp in <dir>.
# Tests run with their own config and data folders, so they never touch the user's settings.
function(vantori_folder_tests name dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} vantori_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  vantori_test_suites(${name} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data;VANTORI_REGISTRY=${CMAKE_BINARY_DIR}/test-home/registry.json")
endfunction()
