// The question a mission machine outside the mission's area puts to the player, and the two answers to it.
#include "locations/core/mission_area_guard.h"

#include "career/achievements/achievement_manager.h"
#include "data/localization/localization.h"
#include "foundation/math/flat_vector.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/locations.h"
#include "ui/popups/popup_manager.h"

#include <cstdint>
#include <string>

namespace sitework {

// Leaves quietly unless a loaded mission checks its area, no question is open, and the record is
// on the mission with a live machine. The null test of `missions` must stay first, because the
// later conditions call through it.
void MissionAreaGuard::Check(MachineRecord& record) {
    const Ref<ILocationMissions> missions = LocationManager::GetMissions();
    if (!missions || !missions->IsMissionLoaded() || promptShown || !missions->ChecksMissionArea() ||
        record.state != MachineRecord::kOnMission || !record.machine) {
        return;
    }
    // Measured on the ground and left squared: 30 m along x and 40 m along z give 2500, whatever
    // the height.
    const float sqrDistance = FlatVector::SqrDistanceXZ(record.machine->GetPosition(), manager.missionAreaCentre);
    if (FlatVector::IsWithin(sqrDistance, manager.missionAreaRadius)) {
        return;
    }
    // Set before the popup opens, so that further checks, for this or another machine, don't stack
    // a second question.
    promptShown = true;
    // The answer comes later, so the callbacks keep the id and look the machine up again instead
    // of holding the record.
    const std::int32_t id = record.id;
    PopupManager::ShowConfirm(
        Localization::GetText(text::kMissionAreaTitle), Localization::GetText(text::kMissionAreaText),
        {&manager,
         [this, id] {
             const Ref<FleetManager> fleet = FleetManager::Instance();
             if (const Ref<Machine> machine = fleet ? fleet->GetMachineInstance(id) : Ref<Machine>()) {
                 machine->RecoverAtLocation(std::string(LocationManager::kCompanyYardName));
                 AchievementManager::Get().AddProgress(AchievementId::OutsideArea, 1.0f);
             }
             // Cleared even if the machine is gone by then; otherwise the question could never be
             // asked again.
             promptShown = false;
         }},
        {&manager,
         [this] {
             // The mission may have ended while the popup was open, so it is fetched and tested
             // anew.
             if (const Ref<ILocationMissions> current = LocationManager::GetMissions();
                 current && current->IsMissionLoaded()) {
                 current->EndBehindLoadingScreen(0);
                 AchievementManager::Get().AddProgress(AchievementId::OutsideArea, 1.0f);
             }
             promptShown = false;
         }},
        Localization::GetText(text::kBringItBack), Localization::GetText(text::kEndMission));
}

} // namespace sitework
