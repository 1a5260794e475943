#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "machines/parts/drag_force_part.h"
#include "vehicle/addons/aerodynamic_surface.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The articulated hauler on a long straight, in the player's hands.
class AirDragTest : public ContentMachineTest {
protected:
    AirDragTest() { Spawn("name: Road\nBoxCollider: {size: [60, 1, 3000], center: [0, -0.5, 1400]}"); }

    /// Up to speed on the pedal, then left to roll on: the km/h it loses in four seconds.
    float CoastingLoss(bool stillAir) {
        Machine& hauler = SpawnMachine("name: Rolling\nprefab: machines/articulated_hauler\nposition: [0, 0.5, 0]\n");
        hauler.Activate();
        fleet->current = hauler;
        auto& front = *hauler.GetComponentInChildren<AerodynamicSurface>();
        auto& rear = *hauler.GetComponentInChildren<DragForcePart>();
        if (stillAir) {
            front.dragCoefficient = 0;
            rear.dragFactor = 0;
        }
        RunSeconds(1);
        EXPECT_EQ(rear.body.Get(),
                  hauler.GetTransform().Find("Body/Rear Frame")->GetGameObject().GetComponent<Rigidbody>().Get())
            << "the rear body takes its own drag";
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1);
        RunSeconds(14);
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0);
        const float fast = hauler.GetAbsSpeedKmh();
        EXPECT_GT(fast, 45.0f);
        if (!stillAir) {
            EXPECT_LT(Vector3::Dot(rear.dragForce, rear.body->Velocity()), 0.0f) << "against the travel";
        }
        RunSeconds(4);
        const float loss = fast - hauler.GetAbsSpeedKmh();
        Destroy(hauler.GetGameObject());
        RunFrames(1);
        return loss;
    }
};

/// Rolling on from about 49 km/h, the hauler slows sooner for the air that its two bodies push through than it would
/// without it: by about 0.4 km/h more in four seconds, what their drag takes of their mass at that speed.
TEST_F(AirDragTest, TheHaulerRollingOnSlowsSoonerForTheAir) {
    const float inStillAir = CoastingLoss(true);
    const float inAir = CoastingLoss(false);
    EXPECT_GT(inAir, inStillAir + 0.25f);
}

} // namespace
} // namespace sitework::test
