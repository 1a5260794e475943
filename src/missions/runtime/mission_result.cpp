/*
 * Holds the one event behind MissionResult::Requested, so raisers and listeners meet at the same
 * instance.
 */
#include "missions/runtime/mission_result.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<Event<const MissionResult&>> requested;
} // namespace

Event<const MissionResult&>& MissionResult::Requested() {
    return *requested;
}

} // namespace sitework
