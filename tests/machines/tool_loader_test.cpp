#include "cargo/record_bytes.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/wheel_collider.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/coupling/tool_coupler.h"
#include "machines/coupling/tool_coupler_state.h"
#include "machines/parts/part_station.h"
#include "machines/save/machine_save_state.h"
#include "support/outdoor_scene.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace sitework::test {
namespace {

/// The dealer's tool loader on flat ground: its bucket on the coupler, its forks standing to its right.
class ToolLoaderTest : public ContentMachineTest {
protected:
    ToolLoaderTest() { loader = &SpawnOnGround("Loader", "machines/tool_loader", 80); }

    static ToolCoupler& CouplerOf(Machine& machine) { return *machine.GetComponentInChildren<ToolCoupler>(); }
    static Transform& ToolOf(ToolCoupler& coupler, int index) { return coupler.tools.at(index)->GetTransform(); }

    /// Drops the bucket where it rests, then brings the forks to the plate and takes them up: the loader's arm is
    /// left where it is, the forks are set where a driver would have brought the plate.
    void SwapToForks() {
        ToolCoupler& coupler = CouplerOf(*loader);
        ASSERT_TRUE(loader->SetState(Machine::kWorking)) << "tools are changed at work";
        PressAction();
        ASSERT_FALSE(coupler.IsAttached());
        Transform& mount = loader->GetTransform().Find("Body/Boom/Bucket Lever/Carrier/Mount")->GetTransform();
        ToolOf(coupler, 0).SetPosition(ToolOf(coupler, 0).Position() + Vector3{-4.0f, 0, 0}); // pushed aside
        ToolOf(coupler, 1).SetPosition(mount.Position() + mount.Forward() * 0.2f);
        ToolOf(coupler, 1).SetRotation(mount.Rotation());
        // Brought there on the road, as a loader stands braked at work: back at work, the plate finds them.
        ASSERT_TRUE(loader->SetState(Machine::kDriving));
        RunFixedSteps(3);
        ASSERT_TRUE(loader->SetState(Machine::kWorking));
        RunFixedSteps(1);
        ASSERT_EQ(coupler.GetTool(), coupler.tools[1]);
        PressAction();
        ASSERT_TRUE(coupler.IsAttached());
    }

    bool HoldsForkParts() const {
        const auto& parts = loader->GetParts();
        const Ref<PartStation> forks = CouplerOf(*loader).tools.at(1);
        return std::ranges::all_of(forks->parts, [&](const Ref<MachineComponent>& part) {
            return std::ranges::find(parts, part) != parts.end();
        });
    }

    Machine* loader = nullptr;
};

TEST_F(ToolLoaderTest, TheCouplerDropsTheBucketAndTakesUpTheForksInReach) {
    ToolCoupler& coupler = CouplerOf(*loader);
    ASSERT_TRUE(coupler.IsAttached());
    ASSERT_EQ(coupler.GetTool(), coupler.tools[0]);
    const Vector3 forksAt = ToolOf(coupler, 1).Position();
    EXPECT_GT(Vector3::Distance(forksAt, ToolOf(coupler, 0).Position()), 3.0f) << "standing beside the bucket";
    EXPECT_FALSE(HoldsForkParts()) << "the tines lift nothing while the forks stand apart";
    // Driven about, the forks stay where they stand.
    ASSERT_EQ(loader->GetState(), Machine::kDriving);
    mapper.SetVirtualAxis("Pedal", 1);
    RunSeconds(3);
    mapper.SetVirtualAxis("Pedal", 0);
    EXPECT_LT(Vector3::Distance(ToolOf(coupler, 1).Position(), forksAt), 0.01f);

    SwapToForks();
    Transform& carrier = loader->GetTransform().Find("Body/Boom/Bucket Lever/Carrier")->GetTransform();
    EXPECT_EQ(ToolOf(coupler, 1).Parent().Get(), &carrier);
    EXPECT_FALSE(ToolOf(coupler, 0).Parent()) << "the bucket lies in the world";
    EXPECT_TRUE(HoldsForkParts());
    const Vector3 held = ToolOf(coupler, 1).Position();
    Axis("Boom", 1, 3);
    EXPECT_GT(ToolOf(coupler, 1).Position().y, held.y + 0.5f) << "the forks go up with the arm";
}

/// Let go with the arm up, the bucket comes down to the ground and stays there as the loader backs away; the HUD's
/// attach button stands while a tool is on the plate or in its reach.
TEST_F(ToolLoaderTest, ADroppedToolComesDownToTheGroundAndTheButtonShowsWhileOneIsInReach) {
    ToolCoupler& coupler = CouplerOf(*loader);
    EXPECT_FALSE(hud->attachShown) << "on the road the coupler rests";
    ASSERT_TRUE(loader->SetState(Machine::kWorking));
    Axis("Boom", 1, 2);
    EXPECT_TRUE(hud->attachShown);
    EXPECT_EQ(hud->attachKind, ToolCoupler::kToolHudAction);
    EXPECT_TRUE(hud->attachHolding) << "the button lets go of the bucket on the plate";
    Transform& bucket = ToolOf(coupler, 0);
    ASSERT_GT(bucket.Position().y, 2.0f) << "held high";

    PressAction();
    ASSERT_FALSE(coupler.IsAttached());
    RunSeconds(2);
    const float lowest = bucket.GetComponent<Collider>()->GetBounds().Min().y;
    EXPECT_NEAR(lowest, 0.0f, 0.05f) << "on the ground, not in the air where it was let go";
    const Vector3 restsAt = bucket.Position();
    EXPECT_FALSE(hud->attachShown) << "it fell out of reach of the raised plate";
    Axis("Boom", -1, 3);
    EXPECT_TRUE(hud->attachShown) << "the plate brought down to it";
    EXPECT_FALSE(hud->attachHolding) << "the button takes it up";

    ASSERT_TRUE(loader->SetState(Machine::kDriving));
    mapper.SetVirtualAxis("Pedal", -1);
    RunSeconds(2);
    mapper.SetVirtualAxis("Pedal", 0);
    RunSeconds(1);
    EXPECT_LT(Vector3::Distance(bucket.Position(), restsAt), 0.01f) << "it stays where it came down";
    ASSERT_TRUE(loader->SetState(Machine::kWorking));
    RunFrames(2);
    EXPECT_FALSE(hud->attachShown) << "backed out of reach";
}

/// Moved by the game to a place of rest (a recovery, a job placing it), the loader takes along the tool it holds and
/// finds the other beside it again; a plain move leaves the tools where they stand.
TEST_F(ToolLoaderTest, AResetMoveBringsTheFreeToolAlong) {
    ToolCoupler& coupler = CouplerOf(*loader);
    const Vector3 besideBody = loader->GetBodyTransform().InverseTransformPoint(ToolOf(coupler, 1).Position());
    const Vector3 target{20, 0.5f, -15};
    loader->Teleport(Machine::kExactPosition, Machine::kMove, target, Quaternion::Euler(0, 90, 0));
    RunFrames(2);
    EXPECT_GT(Vector3::Distance(ToolOf(coupler, 1).Position(), target), 10.0f);
    loader->Teleport(Machine::kReset | Machine::kExactPosition, Machine::kMove, target, Quaternion::Euler(0, 90, 0));
    RunFrames(2);
    EXPECT_LT(
        Vector3::Distance(loader->GetBodyTransform().InverseTransformPoint(ToolOf(coupler, 1).Position()), besideBody),
        0.2f)
        << "beside it as it came, give or take the body settling on its wheels";
    EXPECT_TRUE(coupler.IsAttached()) << "the bucket stays on";
}

TEST_F(ToolLoaderTest, ASaveKeepsWhichToolIsCoupledAndWhereEachStands) {
    SwapToForks();
    ToolCoupler& coupler = CouplerOf(*loader);
    const Vector3 bucketAt = ToolOf(coupler, 0).Position();
    const Quaternion bucketTurn = ToolOf(coupler, 0).Rotation();
    coupler.WriteSaveState();
    const Bytes bytes = BytesOf(*dynamic_cast<const ToolCouplerState*>(coupler.saveState.get()));

    Machine& again = SpawnMachine("name: Loader Again\nprefab: machines/tool_loader\nposition: [0, 0, 20]\n");
    ToolCoupler& restored = CouplerOf(again);
    restored.saveState = std::make_shared<ToolCouplerState>(ReadBack<ToolCouplerState>(bytes));
    restored.ReadSaveState();
    EXPECT_TRUE(restored.IsAttached());
    EXPECT_EQ(restored.GetTool(), restored.tools[1]) << "the forks on the coupler";
    EXPECT_FALSE(ToolOf(restored, 0).Parent());
    EXPECT_LT(Vector3::Distance(ToolOf(restored, 0).Position(), bucketAt), 1e-4f) << "the bucket where it was left";
    EXPECT_LT(Quaternion::Angle(ToolOf(restored, 0).Rotation(), bucketTurn), 0.01f);
    Transform& mount = again.GetTransform().Find("Body/Boom/Bucket Lever/Carrier/Mount")->GetTransform();
    EXPECT_LT(Vector3::Distance(ToolOf(restored, 1).Position(), mount.Position()), 1e-4f);

    // A record that lists no tool leaves the loader as it came.
    Machine& third = SpawnMachine("name: Loader Three\nprefab: machines/tool_loader\nposition: [0, 0, -20]\n");
    ToolCoupler& plain = CouplerOf(third);
    plain.saveState = std::make_shared<ToolCouplerState>();
    plain.ReadSaveState();
    EXPECT_EQ(plain.GetTool(), plain.tools[0]);
    EXPECT_TRUE(plain.IsAttached());
}

/// Its ride control: driving, the wheels ride softer on a longer travel, and the suspension takes it at once; at work
/// they are firm again, exactly as built. A loader saved while it drives comes back riding soft.
TEST_F(ToolLoaderTest, ItsRideControlSoftensTheWheelsWhileItDrivesAndFirmsThemAtWork) {
    const auto wheel = [this](Machine& machine) -> VehicleWheelCollider& {
        return PartOf<VehicleWheelCollider>(machine, "Body/Rear Right Wheel");
    };
    ASSERT_TRUE(loader->SetState(Machine::kWorking));
    RunFixedSteps(2);
    const float firm = wheel(*loader).GetSpring().spring;
    EXPECT_FLOAT_EQ(wheel(*loader).suspensionDistance, 0.15f);

    ASSERT_TRUE(loader->SetState(Machine::kDriving));
    RunFixedSteps(2);
    EXPECT_FLOAT_EQ(wheel(*loader).suspensionDistance, 0.18f);
    EXPECT_FLOAT_EQ(wheel(*loader).springRate, 700000 * 0.75f);
    EXPECT_FLOAT_EQ(wheel(*loader).damperRate, 60000 * 0.75f);
    EXPECT_LT(wheel(*loader).GetSpring().spring, firm * 0.85f) << "the suspension rides on the softer spring";

    ASSERT_TRUE(loader->SetState(Machine::kWorking));
    RunFixedSteps(2);
    EXPECT_FLOAT_EQ(wheel(*loader).suspensionDistance, 0.15f);
    EXPECT_FLOAT_EQ(wheel(*loader).springRate, 700000);
    EXPECT_FLOAT_EQ(wheel(*loader).damperRate, 60000);
    EXPECT_FLOAT_EQ(wheel(*loader).GetSpring().spring, firm);

    ASSERT_TRUE(loader->SetState(Machine::kDriving));
    loader->SaveToRecord();
    loader->GetRecord()->saveRecord.state = MachineRecord::kInUse;
    BinaryWriter writer;
    loader->GetRecord()->saveRecord.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    MachineSaveState loaded;
    loaded.Read(reader);
    Destroy(loader->GetGameObject());
    RunFrames(1);
    Machine& again = SpawnMachine("name: Loader Again\nprefab: machines/tool_loader\n", &loaded);
    again.Activate();
    RunFixedSteps(2);
    ASSERT_EQ(again.GetState(), Machine::kDriving);
    EXPECT_FLOAT_EQ(wheel(again).suspensionDistance, 0.18f);
    EXPECT_LT(wheel(again).GetSpring().spring, firm * 0.85f);
}

/// The tool loader from its front quarter, bucket on and forks beside it, and from its right with the forks on.
TEST_F(ToolLoaderTest, Pictures) {
    Spawn(std::string("name: Light\nchildren:\n") + SunYaml("[40, -60, 0]") + std::string(kGroundYaml) +
          "  - name: Camera\n    tag: MainCamera\n    position: [11.0, 4.5, 14.0]\n    rotation: [14, -140, 0]\n"
          "    Camera: {fieldOfView: 40, farClipPlane: 600}\n");
    RunFrames(2);
    CapturePicture("tool_loader_bucket");
    SwapToForks();
    Axis("Boom", 1, 1.5);
    RunFrames(2);
    CapturePicture("tool_loader_forks");
}

} // namespace
} // namespace sitework::test
