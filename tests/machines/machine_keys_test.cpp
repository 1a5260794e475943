#include "camera_input/input/input_axis_mapper.h"
#include "engine/input/input_event.h"
#include "engine_api/objects/game_object.h"
#include "machines/core/machine_input.h"
#include "machines/machine_fixture.h"
#include "vehicle/effects/vehicle_visual_effects.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// Two of the game's trucks on flat ground, the player in the first; the second stands parked beside it.
class MachineKeysTest : public MachineTest {
protected:
    MachineKeysTest() : mapper([this] { return blocked; }) {
        MachineInput::Get().axes = &mapper;
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        driven = &SpawnMachine("name: Driven\nprefab: machines/flatbed_truck\n");
        parked = &SpawnMachine("name: Parked\nprefab: machines/flatbed_truck\nposition: [8, 0, 0]\n");
        driven->Activate();
        RunFrames(3);
    }
    ~MachineKeysTest() override { MachineInput::Get().axes = nullptr; }

    static VehicleVisualEffects& EffectsOf(Machine& machine) {
        return *machine.GetComponentInChildren<VehicleVisualEffects>();
    }

    void Tap(KeyCode key) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames(1);
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames(1);
    }

    bool blocked = false;
    InputAxisMapper mapper;
    Machine* driven = nullptr;
    Machine* parked = nullptr;
};

TEST_F(MachineKeysTest, TheLightsKeyTogglesTheHeadLampsOfTheDrivenMachineAlone) {
    VehicleVisualEffects& mine = EffectsOf(*driven);
    VehicleVisualEffects& other = EffectsOf(*parked);
    ASSERT_FALSE(mine.headLightsOn);
    ASSERT_FALSE(other.headLightsOn);

    Tap(mine.lightsKey);
    EXPECT_TRUE(mine.headLightsOn);
    EXPECT_FALSE(other.headLightsOn) << "a parked machine takes no keys";

    // The player walks over to the other truck: the key is its own now, and the first keeps its lamps lit.
    driven->Deactivate();
    parked->Activate();
    RunFrames(2);
    Tap(other.lightsKey);
    EXPECT_TRUE(other.headLightsOn);
    EXPECT_TRUE(mine.headLightsOn);

    // A menu or a text field that holds the keyboard takes the key from the machine as from its other controls.
    blocked = true;
    Tap(other.lightsKey);
    EXPECT_TRUE(other.headLightsOn);
}

} // namespace
} // namespace sitework::test
