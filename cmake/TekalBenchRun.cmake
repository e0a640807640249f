# Runs one benchmark executable once, briefly, as a test: every case at the least time
# (a single iteration where the case sets no time or count of its own), its results
# written as JSON and read back. Fails when the executable ends with an error or a
# signal, reports no case, or a case reports an error (state.SkipWithError, such as a
# check that found nothing to time) or ran no iteration.
#   cmake -DEXE=<benchmark> -DOUT=<results.json> -P TekalBenchRun.cmake
file(REMOVE "${OUT}")
execute_process(
  COMMAND "${EXE}" --benchmark_min_time=0 "--benchmark_out=${OUT}"
          --benchmark_out_format=json
  RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${EXE} ended with ${rc}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "${EXE} wrote no results")
endif()
file(READ "${OUT}" json)
string(JSON count ERROR_VARIABLE bad LENGTH "${json}" benchmarks)
if(bad OR count EQUAL 0)
  message(FATAL_ERROR "${EXE} ran no benchmark ${bad}")
endif()
math(EXPR last "${count} - 1")
set(failed "")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" benchmarks ${i} name)
  string(JSON error ERROR_VARIABLE none GET "${json}" benchmarks ${i} error_occurred)
  if(error)
    string(JSON why ERROR_VARIABLE none GET "${json}" benchmarks ${i} error_message)
    string(APPEND failed "\n  ${name}: ${why}")
    continue()
  endif()
  string(JSON iterations ERROR_VARIABLE none GET "${json}" benchmarks ${i} iterations)
  if(NOT iterations GREATER 0)
    string(APPEND failed "\n  ${name}: no iteration")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${EXE}: cases that measured nothing:${failed}")
endif()
