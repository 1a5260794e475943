/// A machine of the game's content on flat ground, with the game's popups, sound and cargo types, driven by the
/// player's axes and keys through a virtual input.
#pragma once

#include "camera_input/input/input_axis_mapper.h"
#include "cargo/manager/cargo_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/machine_fixture.h"

#include <fmt/format.h>

#include <string_view>

namespace sitework::test {

class ContentMachineTest : public MachineTest {
protected:
    ContentMachineTest() : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        Instantiate(Resources::LoadPrefab("audio/audio_manager"));
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
    }
    ~ContentMachineTest() override { MachineInput::Get().axes = nullptr; }

    /// The prefab's machine, active and settled on its wheels, on square ground `groundSize` m across.
    Machine& SpawnOnGround(std::string_view name, std::string_view prefab, int groundSize) {
        Spawn(fmt::format("name: Ground\nBoxCollider: {{size: [{0}, 1, {0}], center: [0, -0.5, 0]}}", groundSize));
        Machine& machine = SpawnMachine(fmt::format("name: {}\nprefab: {}\n", name, prefab));
        machine.Activate();
        RunSeconds(1); // settles on its wheels
        return machine;
    }

    /// Four tiles of soil that meet under the middle of the ground, for a machine that digs or rolls it.
    void LaySoil() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("GroundRenderer: {priority: 2, colliderLayer: 15, groundTypes: [{id: 1}]}");
        RunFrames(2);
        for (const auto& [x, z] : {std::pair{-1, -1}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, 0}}) {
            GroundTileManager::Table().CreateTile(x, z, 0, true, 1, false, 0.0f);
        }
    }

    void Axis(std::string_view name, float value, double seconds) {
        mapper.SetVirtualAxis(name, value);
        RunSeconds(seconds);
        mapper.SetVirtualAxis(name, 0);
    }

    /// The space bar, as the HUD's attach button presses it.
    void PressAction() {
        mapper.PressVirtualKey(KeyCode::Space);
        mapper.ReleaseVirtualKey(KeyCode::Space);
        RunFrames(2);
    }

    InputAxisMapper mapper;
    Ref<CargoManager> cargo;
};

} // namespace sitework::test
