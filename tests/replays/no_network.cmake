# Plays a whole game with no address set (a new company, a drive, leaving, coming back and leaving again) with the
# network probe preloaded, and fails when the game asked for any Internet socket, connection or name look-up. The
# probe is first shown to see one, so that an empty log means that the game opened none, not that nothing was
# watched.
# usage: cmake -DGAME=<sitework> -DPROBE=<libnetwork_probe.so> -DREPLAY=<play.replay> -DRUN=<folder>
#              -DPYTHON=<python3> -P no_network.cmake
file(REMOVE_RECURSE ${RUN})
file(MAKE_DIRECTORY ${RUN})
set(log ${RUN}/network.log)

execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${PROBE} SITEWORK_NETWORK_LOG=${RUN}/probe_check.log
                        ${PYTHON} -c "import socket; s = socket.socket(); s.settimeout(0.2); s.connect_ex(('127.0.0.1', 9))")
if(NOT EXISTS ${RUN}/probe_check.log)
    message(FATAL_ERROR "the network probe saw nothing of a connection made under it")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${PROBE} SITEWORK_NETWORK_LOG=${log}
                        ${GAME} --headless --size 1136x640 --dpi 326 --data-dir ${RUN}/data --replay ${REPLAY}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game did not play the replay through (exit ${result})")
endif()
if(EXISTS ${log})
    file(READ ${log} seen)
    message(FATAL_ERROR "with no address set, the game still asked for the network:\n${seen}")
endif()
message(STATUS "the whole game ran without opening a socket")
