# Read by CTest before it runs the tests: lists the suites of one GoogleTest executable and
# adds one test for each, run as `exe --gtest_filter=Suite.*`. A process per suite instead
# of per case: the processes' start and end (the sanitizers' set-up, the leak check, the
# shared libraries) cost as much as many small cases do.
# Set by the including file: _tekal_exe, _tekal_name, _tekal_env, _tekal_dir,
# _tekal_timeout, _tekal_labels and _tekal_cmake (CTest, reading this file, has no
# CMAKE_COMMAND). The build lists the suites beside the executable
# (cmake/TekalListSuites.cmake); an executable newer than its list is listed here.
if(NOT EXISTS "${_tekal_exe}")
  add_test("${_tekal_name}_NOT_BUILT" "${_tekal_exe}")
  return()
endif()
set(_tekal_list "${_tekal_exe}.suites")
if(EXISTS "${_tekal_list}" AND "${_tekal_list}" IS_NEWER_THAN "${_tekal_exe}")
  file(READ "${_tekal_list}" _tekal_out)
  set(_tekal_rc 0)
else()
  execute_process(COMMAND "${_tekal_cmake}" -E env ${_tekal_env} "${_tekal_exe}" --gtest_list_tests
    WORKING_DIRECTORY "${_tekal_dir}" TIMEOUT 60
    OUTPUT_VARIABLE _tekal_out ERROR_VARIABLE _tekal_err RESULT_VARIABLE _tekal_rc)
endif()
if(NOT _tekal_rc EQUAL 0)
  # A test that fails with what the listing said, so the fault shows in the run.
  add_test("${_tekal_name}_NOT_LISTED" "${_tekal_cmake}" -E echo
    "${_tekal_exe} --gtest_list_tests failed (${_tekal_rc}): ${_tekal_err}")
  set_tests_properties("${_tekal_name}_NOT_LISTED" PROPERTIES WILL_FAIL TRUE)
  return()
endif()
string(REPLACE "\n" ";" _tekal_lines "${_tekal_out}")
foreach(_line IN LISTS _tekal_lines)
  # Suite lines start in column one and end with "." (a typed suite adds "  # TypeParam…").
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    if(_suite MATCHES "^DISABLED_")
      continue()
    endif()
    add_test("${_tekal_name}:${_suite}" "${_tekal_exe}" "--gtest_filter=${_suite}.*")
    set_tests_properties("${_tekal_name}:${_suite}" PROPERTIES
      WORKING_DIRECTORY "${_tekal_dir}" TIMEOUT "${_tekal_timeout}" LABELS "${_tekal_labels}"
      ENVIRONMENT "${_tekal_env}" FIXTURES_REQUIRED tekal_pg)
  endif()
endforeach()
