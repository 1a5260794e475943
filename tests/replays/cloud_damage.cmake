# Between the cloud replays: slot 1 loses its save and every backup of it, as a broken or wiped disk would leave
# it, so that it reads as an empty slot. (A save that is there but damaged, with no good backup, is reported as an
# error, which a replay does not allow.) With SECOND_SLOT, the cloud folder is also given an older copy of slot 2's
# company (slot 1's copy under slot 2's name), which the slot's newer save on this computer must keep out unless
# the player agrees.
# usage: cmake -DDATA=<data folder> [-DSECOND_SLOT=ON] -P cloud_damage.cmake
if(SECOND_SLOT)
    file(COPY_FILE ${DATA}/cloud/career1-slot1.sav ${DATA}/cloud/career2-slot2.sav)
    return()
endif()
file(GLOB saves ${DATA}/saves/slot1/career1.sav ${DATA}/saves/slot1/backups/*)
if(NOT saves)
    message(FATAL_ERROR "slot 1 of ${DATA} holds no save to lose")
endif()
file(REMOVE ${saves})
