#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "machines/content_machine_fixture.h"
#include "machines/drive/cruise_control.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/save/machine_save_state.h"
#include "support/outdoor_scene.h"
#include "vehicle/controllers/articulated_second_part.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/controllers/vehicle_controller_variant.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace sitework::test {
namespace {

/// The dealer's articulated hauler on wide flat ground, in the player's hands.
class ArticulatedHaulerTest : public ContentMachineTest {
protected:
    ArticulatedHaulerTest() {
        hauler = &SpawnOnGround("Hauler", "machines/articulated_hauler", 400);
        fleet->current = *hauler;
        front = hauler->GetTransform().Find("Body");
        rear = hauler->GetTransform().Find("Body/Rear Frame");
    }

    void Drive(float steer, float pedal, double seconds) {
        mapper.SetVirtualAxis(CruiseControl::kSteerAxis, steer);
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, pedal);
        RunSeconds(seconds);
    }
    /// Degrees that the front body stands turned to the right of the rear one.
    float Bend() const { return Vector3::SignedAngle(rear->Forward(), front->Forward(), Vector3::Up()); }
    float Heading() const { return std::atan2(front->Forward().x, front->Forward().z) * Mathf::kRad2Deg; }
    float Tilt(const Transform& body) const { return Vector3::Angle(body.Up(), Vector3::Up()); }
    /// Which of the tailgate's walls are there: the one across the tail, and the two behind its corners.
    static std::array<bool, 3> TailgateWalls(Machine& machine) {
        const auto wall = [&](std::string_view name) {
            return machine.GetTransform()
                .Find(fmt::format("Body/Rear Frame/Tipping Body/{}", name))
                ->GetGameObject()
                .GetComponent<BoxCollider>()
                ->IsEnabled();
        };
        return {wall("Tailgate Shut"), wall("Tailgate Open/Left"), wall("Tailgate Open/Right")};
    }
    static constexpr std::array<bool, 3> kShut{true, false, false};
    static constexpr std::array<bool, 3> kOpen{false, true, true};

    Machine* hauler = nullptr;
    Ref<Transform> front;
    Ref<Transform> rear;
};

/// Its front axle drives it, its rear body rolls on its own tandem, and it steers by bending at the pin between the
/// two: round a bend the rear body follows the front one, and straightens behind it after.
TEST_F(ArticulatedHaulerTest, ItDrivesByItsFrontBodyAndBendsAtThePinRoundABend) {
    auto& drive = PartOf<DrivetrainVehicle>(*hauler, "Body");
    auto& tandem = PartOf<VehicleControllerVariant>(*hauler, "Body/Rear Frame");
    ASSERT_EQ(hauler->GetVehicle().Get(), static_cast<IMachineVehicle*>(&drive))
        << "the front body's drivetrain is the hauler's vehicle part, not the tandem that follows it";
    ASSERT_TRUE(tandem.IsInitialised());
    EXPECT_TRUE(drive.GetKindHandler()) << "the front body hears its hits";
    EXPECT_FALSE(tandem.GetKindHandler()) << "the tandem that follows it hears none";
    ASSERT_EQ(tandem.GetWheelCount(), 4);
    for (const WheelState& wheel : tandem.GetWheelStates()) {
        EXPECT_TRUE(wheel.grounded);
    }
    EXPECT_LT(std::fabs(Bend()), 1.0f) << "standing straight";

    Drive(0, 1, 8);
    const float speed = hauler->GetAbsSpeedKmh();
    EXPECT_GT(speed, 20.0f);
    EXPECT_LT(std::fabs(Bend()), 2.0f) << "straight on, the bodies stay in line";
    for (const WheelState& wheel : drive.GetWheelStates()) {
        EXPECT_EQ(wheel.steerAngle, 0.0f) << "no wheel steers";
    }

    const float rolling = hauler->GetAbsSpeedKmh();
    Drive(0, -1, 1.5);
    EXPECT_LT(hauler->GetAbsSpeedKmh(), rolling - 10.0f) << "the brake pedal slows it";
    EXPECT_GT(tandem.GetWheelNodes()[0]->brakeTorque, 0.0f) << "the tandem brakes with the front axle";

    // Into the bend at a site's pace, on full lock.
    const float before = Heading();
    Drive(1, 0.3f, 3);
    const float bend = Bend();
    EXPECT_GT(bend, 25.0f) << "full lock bends it towards the 38 degrees of its steering";
    EXPECT_LT(bend, 42.0f);
    EXPECT_NEAR(PartOf<ArticulatedSecondPart>(*hauler, "Body/Rear Frame").GetTargetAngle(), -38.0f, 4.0f);
    EXPECT_GT(Mathf::DeltaAngle(before, Heading()), 60.0f) << "it has turned to the right";
    EXPECT_GT(hauler->GetAbsSpeedKmh(), 5.0f);
    EXPECT_LT(Tilt(*front), 8.0f);
    EXPECT_LT(Tilt(*rear), 8.0f);
    for (const WheelState& wheel : tandem.GetWheelStates()) {
        EXPECT_TRUE(wheel.grounded) << "the tandem stays on the ground through the bend";
    }

    Drive(0, 0.3f, 5);
    EXPECT_LT(std::fabs(Bend()), 3.0f) << "out of the bend it straightens behind the cab";

    // Recovered to a spot far off, the mud flaps on their own light bodies come along and hang behind the wheels.
    Drive(0, 0, 0);
    hauler->Teleport(Machine::kReset, Machine::kMove, {120, 0.5f, -80}, Quaternion::Euler(0, 90, 0));
    RunSeconds(2);
    EXPECT_LT(Vector3::Distance(front->Position(), {120, 0.5f, -80}), 8.0f) << "set down there";
    for (const auto& [name, rest] : {std::pair{"Body/Rear Frame/Mud Flap L", Vector3(-1.05f, -0.45f, -5.2f)},
                                     std::pair{"Body/Rear Frame/Mud Flap R", Vector3(1.05f, -0.45f, -5.2f)}}) {
        const Transform& flap = *hauler->GetTransform().Find(name);
        ASSERT_TRUE(flap.GetGameObject().GetComponent<Rigidbody>()) << name;
        EXPECT_LT(Vector3::Distance(rear->InverseTransformPoint(flap.Position()), rest), 0.15f) << name;
    }
}

/// At work the Tip axis raises the body on its hinge at the tail, the ram growing with it and the tailgate's two leaves
/// swinging open together, and lowers it again with the tailgate shut.
TEST_F(ArticulatedHaulerTest, AtWorkTheTipAxisRaisesTheBodyOnItsRamWithTheTailgateOpenAndLowersIt) {
    ASSERT_TRUE(hauler->SetState(Machine::kWorking));
    const auto& body = PartOf<JointedMachinePart>(*hauler, "Body/Rear Frame/Tipping Body");
    const auto ram = [&] {
        return Vector3::Distance(hauler->GetTransform().Find("Body/Rear Frame/Ram Pin")->Position(),
                                 hauler->GetTransform().Find("Body/Rear Frame/Tipping Body/Ram Eye")->Position());
    };
    const Transform& tipping = *hauler->GetTransform().Find("Body/Rear Frame/Tipping Body");
    // How far each leaf of the tailgate stands swung open from across the tail.
    const auto leaf = [&](std::string_view name) {
        return Vector3::Angle(
            hauler->GetTransform().Find(fmt::format("Body/Rear Frame/Tipping Body/{}", name))->Right(),
            name == "Left Leaf" ? tipping.Right() : -tipping.Right());
    };
    const float down = ram();
    EXPECT_LT(leaf("Left Leaf"), 3.0f) << "shut while the body is down";
    EXPECT_LT(leaf("Right Leaf"), 3.0f);
    EXPECT_EQ(TailgateWalls(*hauler), kShut) << "a wall across the tail";
    Axis("Boom", 1, 13);
    EXPECT_GT(body.GetPosition(), 0.97f) << "fully raised";
    EXPECT_NEAR(Vector3::Angle(tipping.Forward(), rear->Forward()), 50.0f, 3.0f);
    EXPECT_GT(ram(), down + 2.0f);
    EXPECT_NEAR(leaf("Left Leaf"), 100.0f, 6.0f) << "both leaves swung open as the body rose";
    EXPECT_NEAR(leaf("Right Leaf"), leaf("Left Leaf"), 2.0f) << "together";
    EXPECT_EQ(TailgateWalls(*hauler), kOpen) << "the walls stand where the leaves swung to";
    const Vector3 tail = tipping.Position();
    for (const char* name : {"Left Leaf", "Right Leaf"}) {
        const Vector3 edge = hauler->GetTransform()
                                 .Find(fmt::format("Body/Rear Frame/Tipping Body/{}", name))
                                 ->TransformPoint({1.2f, 0.6f, 0.0f});
        EXPECT_LT(Vector3::Dot(edge - tail, rear->Forward()), -0.5f) << name << " swings out behind the tail";
    }
    Spawn(fmt::format("name: View\nchildren:\n{}  - name: Camera\n    tag: MainCamera\n"
                      "    position: [8, 3.5, -9]\n    rotation: [10, -40, 0]\n"
                      "    Camera: {{fieldOfView: 45, farClipPlane: 600}}\n",
                      SunYaml("[40, -60, 0]")));
    RunFrames(2);
    CapturePicture("hauler_tipped");
    Axis("Boom", -1, 13);
    EXPECT_LT(body.GetPosition(), 0.03f) << "down again on the frame";
    EXPECT_LT(leaf("Left Leaf"), 3.0f) << "and the tailgate shut";
    EXPECT_LT(leaf("Right Leaf"), 3.0f);
    EXPECT_EQ(TailgateWalls(*hauler), kShut);
}

/// A hauler saved with its body half raised comes back with it there, its rear body on its pin behind the cab and
/// its tailgate as far open, with the walls of an open tailgate: from the first, parked before it is taken into play.
TEST_F(ArticulatedHaulerTest, ASaveKeepsTheBodysTipAndTheRearBodyOnItsPin) {
    ASSERT_TRUE(hauler->SetState(Machine::kWorking));
    Axis("Boom", 1, 3);
    RunSeconds(1);
    const float tip = PartOf<JointedMachinePart>(*hauler, "Body/Rear Frame/Tipping Body").GetPosition();
    ASSERT_GT(tip, 0.2f);
    ASSERT_LT(tip, 0.8f);
    const auto inFront = [](Machine& machine, std::string_view path) {
        return machine.GetBodyTransform().InverseTransformPoint(machine.GetTransform().Find(path)->Position());
    };
    const Vector3 leaf = inFront(*hauler, "Body/Rear Frame/Tipping Body/Left Leaf/Leaf Centre");
    const auto rightLeafTurn = [](Machine& machine) {
        return Quaternion::Inverse(machine.GetBodyTransform().Rotation()) *
               machine.GetTransform().Find("Body/Rear Frame/Tipping Body/Right Leaf")->Rotation();
    };
    const Quaternion rightLeaf = rightLeafTurn(*hauler);

    hauler->SaveToRecord();
    hauler->GetRecord()->saveRecord.state = MachineRecord::kInUse;
    BinaryWriter writer;
    hauler->GetRecord()->saveRecord.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    MachineSaveState loaded;
    loaded.Read(reader);
    Destroy(hauler->GetGameObject());
    RunFrames(1);

    Machine& again = SpawnMachine("name: Hauler Again\nprefab: machines/articulated_hauler\n", &loaded);
    EXPECT_LT(Vector3::Distance(inFront(again, "Body/Rear Frame/Tipping Body/Left Leaf/Leaf Centre"), leaf), 0.1f)
        << "parked out of play, the tailgate stands as far open";
    EXPECT_LT(Quaternion::Angle(rightLeafTurn(again), rightLeaf), 1.0f) << "both leaves";
    EXPECT_EQ(TailgateWalls(again), kOpen) << "and its walls stand where its leaves do";
    again.Activate();
    RunSeconds(1);
    EXPECT_NEAR(PartOf<JointedMachinePart>(again, "Body/Rear Frame/Tipping Body").GetPosition(), tip, 0.02f);
    EXPECT_LT(Vector3::Distance(inFront(again, "Body/Rear Frame"), {0, 1.1f, 1.0f}), 0.05f) << "on its pin";
    EXPECT_LT(Vector3::Distance(inFront(again, "Body/Rear Frame/Tipping Body/Left Leaf/Leaf Centre"), leaf), 0.1f)
        << "the tailgate as far open";
    EXPECT_EQ(TailgateWalls(again), kOpen);
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
