# Plays one replay twice, each from an empty data folder, and fails unless both runs end in the same state.
# usage: cmake -DGAME=... -DREPLAY=... -DRUN=folder -DARGS="--size;1136x640" -P same_twice.cmake
file(MAKE_DIRECTORY ${RUN})
foreach(pass first second)
    file(REMOVE_RECURSE ${RUN}/${pass})
    execute_process(COMMAND ${GAME} --headless ${ARGS} --data-dir ${RUN}/${pass}/data --replay ${REPLAY}
                            --report ${RUN}/${pass}/report.json
                    WORKING_DIRECTORY ${RUN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the ${pass} run of ${REPLAY} failed")
    endif()
    file(READ ${RUN}/${pass}/report.json report)
    string(JSON hash_${pass} GET "${report}" state_hash)
endforeach()
if(NOT hash_first STREQUAL hash_second)
    message(FATAL_ERROR "${REPLAY} ended in two states: ${hash_first} and ${hash_second}")
endif()
message(STATUS "both runs of ${REPLAY} ended in the state ${hash_first}")
