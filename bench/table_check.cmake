# Runs the table check's benchmarks with their table of comma-separated values shown and written to OUT, and fails
# unless each names every counter in its header and gives each row its own, with an empty cell for one it lacks.
set(header "name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,")
string(APPEND header "error_message,\"tonnes\",\"trips\",\"wheels\"")
set(rows "\"Wheels/iterations:10\",10,[^\n]*,,,6\n\"Loads/iterations:10\",10,[^\n]*,12.5,3,\n")
execute_process(COMMAND ${PROGRAM} --benchmark_format=csv --benchmark_out=${OUT} --benchmark_out_format=csv
                OUTPUT_VARIABLE shown ERROR_VARIABLE messages RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the table check ended with ${result}:\n${messages}")
endif()
file(READ ${OUT} written)
foreach(table IN ITEMS shown written)
    if(NOT "${${table}}" MATCHES "(^|\n)${header}\n${rows}$")
        message(FATAL_ERROR "the table ${table} is not as expected:\n${${table}}")
    endif()
endforeach()
