/// The game's cargo manager with its eight types, a profile on the first slot whose money the purchases move, and the
/// flatbed truck of the content with its load bed.
#pragma once

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_holder.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "machines/core/machine.h"
#include "support/company_test.h"

namespace sitework::test {

class CargoTest : public CompanyTest {
protected:
    CargoTest() {
        // The bed's notices are toasts.
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        manager = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        RunFrames(2);
    }

    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }

    /// The flatbed truck, set up, with its bed.
    CargoHolder& SpawnTruck() {
        Machine& truck = *Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
        truck.Setup(nullptr);
        return *truck.GetComponentInChildren<CargoHolder>();
    }

    /// A bed of its own size on an object with no machine.
    CargoHolder& SpawnBed(int x, int y, int z) {
        GameObject& object = GameObject::Create("Bed");
        CargoHolder& bed = object.AddComponent<CargoHolder>();
        bed.sizeX = x;
        bed.sizeY = y;
        bed.sizeZ = z;
        bed.BuildGrid();
        return bed;
    }

    Ref<CargoManager> manager;
};

} // namespace sitework::test
