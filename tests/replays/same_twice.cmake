# Plays one replay twice, each from an empty data folder, and fails unless both runs end in the same state. With
# -DUNSEEN=ON the second run leaves out the screenshots, so that nothing is drawn at all: what the game does may not
# depend on its pictures.
# With -DDEVELOPER=ON each run's data folder starts with the technical settings that switch the developer menu on.
# usage: cmake -DGAME=... -DREPLAY=... -DRUN=folder -DARGS="--size;1136x640" [-DUNSEEN=ON] [-DDEVELOPER=ON]
#        -P same_twice.cmake
file(MAKE_DIRECTORY ${RUN})
set(replay_first ${REPLAY})
set(replay_second ${REPLAY})
if(UNSEEN)
    # The same steps on the same lines, the screenshots turned into comments.
    file(READ ${REPLAY} steps)
    string(REGEX REPLACE "(^|\n)screenshot " "\\1# screenshot " steps "${steps}")
    set(replay_second ${RUN}/unseen.replay)
    file(WRITE ${replay_second} "${steps}")
endif()
foreach(pass first second)
    file(REMOVE_RECURSE ${RUN}/${pass})
    if(DEVELOPER)
        execute_process(COMMAND ${CMAKE_COMMAND} -DDATA=${RUN}/${pass}/data
                                -P ${CMAKE_CURRENT_LIST_DIR}/developer_settings.cmake)
    endif()
    execute_process(COMMAND ${GAME} --headless ${ARGS} --data-dir ${RUN}/${pass}/data --replay ${replay_${pass}}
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
