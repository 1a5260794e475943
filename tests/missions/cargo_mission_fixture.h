/// The mission fixture with the game's cargo manager, streaming every piece as if the player stood beside it, and the
/// places the cargo missions name: the supplier, the town depot and the company yard.
#pragma once

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "missions/mission_fixture.h"

#include <string_view>

namespace sitework::test {

constexpr std::string_view kCargoPlaces = R"(name: Places
LocationManager:
  locations:
    - {name: CompanyYard, kind: StageYard, requiredStage: 1, position: [45, 32, 70],
       outline: [[10, 32, 40], [80, 32, 40], [80, 32, 100], [10, 32, 100]],
       spawnPoses: [{position: [20, 32, 90]}, {position: [40, 32, 90]}]}
    - {name: TownDepot, kind: Depot, position: [-105, 32, -60],
       outline: [[-145, 32, -80], [-65, 32, -80], [-65, 32, -40], [-145, 32, -40]]}
    - {name: GravelSupplier, kind: Supplier, position: [180, 32, -180],
       outline: [[135, 32, -205], [225, 32, -205], [225, 32, -155], [135, 32, -155]]}
)";

class CargoMissionTest : public MissionTest {
protected:
    CargoMissionTest() {
        locations = Spawn(kCargoPlaces).GetComponent<LocationManager>();
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        // Every piece has its object, wherever it lies.
        cargo->physicsRadius = 0.0f;
        cargo->objectRadius = 10000.0f;
        cargo->referenceTransform = GameObject::Create("Player").GetTransform();
        RunFrames(3);
    }

    /// Moves the piece, with its object, to a point of the world.
    void MovePiece(std::string_view id, const Vector3& position) {
        cargo->FindPiece(id)->SetPose(true, position, Quaternion::Identity());
        RunFrames(1);
    }

    /// The prefab bound to its definition as a load of the game binds it: without the reset of a fresh start, which
    /// would take away the mission's cargo that the save brought back.
    Ref<Mission> LoadSavedMission(std::string_view prefabPath) {
        const Ref<Mission> mission = Instantiate(Resources::LoadPrefab(prefabPath))->GetComponent<Mission>();
        EXPECT_TRUE(mission->SetData(BakeDefinition(prefabPath)));
        return mission;
    }

    /// Plays until `done` holds, for at most `limit` frames. A frame lasts as long as it takes, so what waits in
    /// seconds (the loading overlay of a mission's end) takes a varying number of them.
    template <class Condition>
    void PlayUntil(const Ref<Mission>& mission, Condition done, int limit = 900) {
        for (int frame = 0; frame < limit && !done(); ++frame) {
            PlayFrames(mission, 1);
        }
    }

    std::size_t ListenerCount() const {
        return EventChannelRegistry::CargoLocationChanged.Count() + EventChannelRegistry::HookLoadChanged.Count() +
               EventChannelRegistry::MachineLocationChanged.Count();
    }

    Ref<LocationManager> locations;
    Ref<CargoManager> cargo;
};

} // namespace sitework::test
