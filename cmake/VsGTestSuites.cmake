# Run by CTest before it runs the tests (a directory's TEST_INCLUDE_FILES): registers one
# test per GoogleTest suite of VS_TEST_EXE, named after the suite and run with
# --gtest_filter=Suite.*, so a suite's tests share one process and the fixtures a suite
# sets up once (a throw-away database with its schema) are set up once indeed.
# The suites are listed again only when the executable is newer than the list.
#   VS_TEST_EXE     the test executable
#   VS_TEST_LABELS  labels of every test it registers
#   VS_TEST_LIST    the file that keeps the generated add_test calls
if(NOT EXISTS "${VS_TEST_EXE}")
  get_filename_component(missing "${VS_TEST_EXE}" NAME)
  add_test("${missing}_NOT_BUILT" "${VS_TEST_EXE}")
  return()
endif()
if(NOT EXISTS "${VS_TEST_LIST}" OR "${VS_TEST_EXE}" IS_NEWER_THAN "${VS_TEST_LIST}")
  execute_process(COMMAND "${VS_TEST_EXE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${VS_TEST_EXE} --gtest_list_tests failed (${result}): ${errors}")
  endif()
  # A suite's line starts at the margin and ends its name with a dot; its tests follow,
  # indented (typed and parameterised suites add a comment after the dot).
  string(REGEX MATCHALL "(^|\n)[^ \n][^ \n]*\\." suites "${listing}")
  set(calls "")
  foreach(suite IN LISTS suites)
    string(STRIP "${suite}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    string(APPEND calls
      "add_test([==[${suite}]==] [==[${VS_TEST_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES LABELS [==[${VS_TEST_LABELS}]==])\n")
  endforeach()
  file(WRITE "${VS_TEST_LIST}" "${calls}")
endif()
include("${VS_TEST_LIST}")
