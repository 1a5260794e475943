/// A company of the first save slot, in a folder of its own and with the texts loaded, whose fleet manager a test
/// spawns from its own description: the fleet's object carries the stand-in HUD and locations, which become the
/// machines' own.
#pragma once

#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/machine_fixture.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <string_view>

namespace sitework::test {

class FleetTest : public EngineTest {
protected:
    FleetTest() {
        LocalizationManager::LoadTexts(true);
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        GameFlags::Set(0);
        SaveSlotManager::SelectSlot(1);
    }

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

    TemporaryDirectory folder;
    Ref<FleetManager> fleet;
};

} // namespace sitework::test
