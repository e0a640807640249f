# cmake -DSOURCE=… -DFOLDER=… -DCC=… -DCXX=… -DOPTIONS="a;b" -P TekalConfigureAlone.cmake
# Configures the tree into a fresh folder with the options given, as a build of its own
# would (the test that the fuzz build configures without the tests and the benchmarks);
# fails with cmake's output when the configure or the generate step fails.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env CC=${CC} CXX=${CXX}
          ${CMAKE_COMMAND} -S "${SOURCE}" -B "${FOLDER}" -G Ninja ${OPTIONS}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${FOLDER}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The configure with ${OPTIONS} failed (${result}):\n${out}\n${err}")
endif()
