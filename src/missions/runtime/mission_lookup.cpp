/*
 * Keeps one shared reference to the mission lookup and passes the interface's questions on to it,
 * with each question taking its own reference through Get and testing it before the call, so
 * callers need no null check.
 */
#include "missions/runtime/mission_lookup.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<Ref<IMissionLookup>> current;
} // namespace

void MissionLookup::Set(Ref<IMissionLookup> lookup) {
    *current = std::move(lookup);
}

Ref<IMissionLookup> MissionLookup::Get() {
    return *current;
}

bool MissionLookup::IsTutorialRunning() {
    const Ref<IMissionLookup> lookup = Get();
    return lookup && lookup->IsTutorialRunning();
}

bool MissionLookup::HasMissionId(std::int32_t machineTypeId) {
    const Ref<IMissionLookup> lookup = Get();
    return lookup && lookup->HasMissionId(machineTypeId);
}

bool MissionLookup::StartMissionById(std::int32_t missionId) {
    const Ref<IMissionLookup> lookup = Get();
    return lookup && lookup->StartMissionById(missionId);
}

std::optional<RunningMissionPlace> MissionLookup::GetRunningMissionPlace() {
    const Ref<IMissionLookup> lookup = Get();
    // An empty result also stands for a missing lookup, so callers can't tell that apart from no
    // running mission.
    return lookup ? lookup->GetRunningMissionPlace() : std::nullopt;
}

} // namespace sitework
