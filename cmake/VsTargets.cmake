# vs_library(<target> DIR <dir> [DEPS <targets...>])
# A library of every .cpp in <dir> (subfolders included); headers are included as
# "<dir-relative-to-source-root>/Header.h" style paths from the source root.
function(vs_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vs_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>])
# One GoogleTest executable registered with CTest, one test per suite (VsGTestSuites.cmake:
# a process per test would pay the executable's start, large under the sanitizers, and the
# suite's database, for every test); tests labelled "db" need the throw-away MariaDB
# instance that ./test starts (VS_TEST_DB_* in the environment).
function(vs_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE VS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # GCC's inliner flags nlohmann::json::value() as a possible null dereference (a false
  # positive the tests hit through their JSON replies); the product's code keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-null-dereference)
  endif()
  set(suites_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(GENERATE OUTPUT "${suites_script}" CONTENT
"set(VS_TEST_EXE [==[$<TARGET_FILE:${name}>]==])
set(VS_TEST_LABELS [==[${ARG_LABELS}]==])
set(VS_TEST_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/VsGTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites_script}")
endfunction()

# vs_tests_of_folder(<prefix> DEPS <targets...> [DB_DEPS <targets...>])
# The tests of one area, named by file: every *_test.cpp under this folder (subfolders
# included) goes into <prefix>_tests; every *_db_test.cpp into <prefix>_db_tests, which
# needs the throw-away database (label "db") and links DB_DEPS as well.
function(vs_tests_of_folder prefix)
  cmake_parse_arguments(ARG "" "" "DEPS;DB_DEPS" ${ARGN})
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  set(unit_tests ${all_tests})
  list(FILTER unit_tests EXCLUDE REGEX "_db_test\\.cpp$")
  set(db_tests ${all_tests})
  list(FILTER db_tests INCLUDE REGEX "_db_test\\.cpp$")
  if(unit_tests)
    vs_test(${prefix}_tests SOURCES ${unit_tests} DEPS ${ARG_DEPS})
  endif()
  if(db_tests AND TARGET vs_test_support)
    vs_test(${prefix}_db_tests SOURCES ${db_tests} DEPS ${ARG_DEPS} vs_test_support ${ARG_DB_DEPS} LABELS db)
  endif()
endfunction()
