# cmake -DEXE=exe -DOUT=file -DENV="NAME=VALUE;..." -P TekalListSuites.cmake
# Writes what `exe --gtest_list_tests` prints, in the tests' environment, to OUT; a listing
# that fails leaves no file, and CTest lists again when it starts (and shows the fault).
file(REMOVE "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENV} "${EXE}" --gtest_list_tests
  TIMEOUT 60 OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0)
  file(WRITE "${OUT}.new" "${out}")
  file(RENAME "${OUT}.new" "${OUT}")
endif()
