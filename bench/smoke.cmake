# The test command's pass over the benchmarks: every benchmark once at the
# smallest size, then the report script on its JSON (without the plot), so
# that neither rots. Called with BENCH, PLOT, PYTHON and OUT defined.
execute_process(
  COMMAND ${BENCH} --kivdb_max_size=100 --benchmark_min_time=0.001
          --benchmark_out=${OUT} --benchmark_out_format=json
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kivdb_bench failed: ${status}")
endif()
file(READ ${OUT} results)
if(results MATCHES "\"error_occurred\": true")
  message(FATAL_ERROR "a benchmark reported an error; see ${OUT}")
endif()
execute_process(COMMAND ${PYTHON} ${PLOT} ${OUT} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "plot.py failed on ${OUT}: ${status}")
endif()
