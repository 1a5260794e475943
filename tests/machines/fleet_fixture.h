/// A company of the first save slot, in a folder of its own and with the texts loaded, whose fleet manager a test
/// spawns from its own description: the fleet's object carries the stand-in HUD and locations, which become the
/// machines' own.
#pragma once

#include "engine_api/objects/game_object.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/machine_fixture.h"
#include "support/company_test.h"

#include <string_view>

namespace sitework::test {

class FleetTest : public CompanyTest {
protected:
    FleetTest() {}

    /// The fleet manager of `yaml`, which also names a `TestHud` and `TestLocations`, up and running.
    void LoadFleet(std::string_view yaml) {
        GameObject& object = Spawn(yaml);
        fleet = object.GetComponent<FleetManager>();
        MachineServices::Get().hud = object.GetComponent<TestHud>();
        MachineServices::Get().locations = object.GetComponent<TestLocations>();
        RunFrames(2);
    }

    /// The start fleet, or the saved one, in the world.
    void SpawnFleet() {
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
    }

    void TearDownFleet() {
        fleet->StartCoroutine(fleet->DeactivateAll());
        RunFrames(4);
    }

    Ref<FleetManager> fleet;
};

} // namespace sitework::test
