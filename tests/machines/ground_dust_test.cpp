#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physic_material.h"
#include "engine_api/resources/resources.h"
#include "machines/core/machine_input.h"
#include "machines/drive/cruise_control.h"
#include "machines/machine_fixture.h"
#include "vehicle/controllers/drivetrain_vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sitework {
namespace {

/// The game's ground materials over one wide slab, bare ground until it is paved, and the truck of the game's content
/// on it, driven through the player's pedal.
class GroundDustTest : public test::MachineTest {
protected:
    GroundDustTest() : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        dust = Spawn("name: Ground Materials\nprefab: world/ground_materials")
                   .GetTransform()
                   .Find("Ground Dust")
                   ->GetGameObject()
                   .GetComponent<ParticleSystem>();
        ground = Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [2000, 1, 2000]}")
                     .GetComponent<BoxCollider>();
        Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck");
        truck.GetTransform().SetPosition({0, 0.3f, 0});
        fleet->current = truck;
        truck.Activate();
        vehicle = truck.GetComponentInChildren<DrivetrainVehicle>();
    }
    ~GroundDustTest() override { MachineInput::Get().axes = nullptr; }

    void Pedal(float value) { mapper.SetVirtualAxis(CruiseControl::kPedalAxis, value); }
    float SpeedKmh() const { return vehicle->GetForwardSpeed() * 3.6f; }

    InputAxisMapper mapper;
    Ref<ParticleSystem> dust;
    Ref<BoxCollider> ground;
    Ref<DrivetrainVehicle> vehicle;
};

TEST_F(GroundDustTest, ATruckRaisesDustOffBareGroundAsItGathersSpeedAndNoneOffThePavedPlain) {
    RunSeconds(2.0);
    EXPECT_EQ(dust->ParticleCount(), 0) << "standing";

    Pedal(1);
    int mostAtWalkingPace = 0;
    while (SpeedKmh() < 20) {
        RunFrames(1);
        if (SpeedKmh() < 3) {
            mostAtWalkingPace = std::max(mostAtWalkingPace, dust->ParticleCount());
        }
    }
    EXPECT_LE(mostAtWalkingPace, 6) << "next to nothing at walking pace";
    RunSeconds(1.0);
    const int atSpeed = dust->ParticleCount();
    EXPECT_GT(atSpeed, 30) << "behind each of its wheels at 20 km/h";

    // Paved, the same ground takes the tyre marks only: what hangs in the air settles and nothing more rises.
    ground->SetSharedMaterial(Resources::Load<PhysicMaterial>("ground/paved"));
    RunSeconds(5.0);
    EXPECT_GT(SpeedKmh(), 20);
    EXPECT_EQ(dust->ParticleCount(), 0);
}

} // namespace
} // namespace sitework
