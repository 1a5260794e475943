#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/machine.h"
#include "machines/drive/carrier_attachment.h"
#include "machines/save/machine_save_state.h"
#include "support/outdoor_scene.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The dealer's tandem roller standing 14 m behind the flatbed in the player's hands, both facing the same way on
/// open ground.
class TandemRollerTest : public ContentMachineTest {
protected:
    TandemRollerTest() {
        truck = &SpawnOnGround("Truck", "machines/flatbed_truck", 400);
        roller = &SpawnRoller(); // standing, as one does that the player has not taken
        RunSeconds(1);
    }

    Machine& SpawnRoller(MachineSaveState* saved = nullptr) {
        return SpawnMachine("name: Roller\nprefab: machines/tandem_roller\nposition: [0, 0, -14]\n", saved);
    }
    static CarrierAttachment& AttachmentOf(Machine& machine) {
        return *machine.GetGameObject().GetComponentInChildren<CarrierAttachment>(true);
    }
    float Gap() const { return Vector3::Distance(truck->GetPosition(), roller->GetPosition()); }

    Machine* truck = nullptr;
    Machine* roller = nullptr;
};

TEST_F(TandemRollerTest, LoadedOnATruckItDrivesAfterItAndWaitsWhenItStops) {
    ASSERT_TRUE(roller->Parts().HasCarrierAttachment());
    roller->LoadOnto(*truck->GetCarrierHandle());
    ASSERT_TRUE(roller->IsCarried());
    EXPECT_TRUE(roller->IsActive());
    EXPECT_EQ(roller->GetState(), Machine::kDriving);
    EXPECT_EQ(roller->GetCouplingFlags(), Machine::kCarried);
    EXPECT_EQ(AttachmentOf(*roller).GetHandle(), truck->GetCarrierHandle());
    EXPECT_TRUE(truck->Couplings().CarriesMachine());

    const float startZ = roller->GetPosition().z;
    Axis("Pedal", 1, 6);
    EXPECT_GT(Gap(), 25.0f) << "the truck pulls away faster than the roller goes";
    Axis("Pedal", -1, 3); // brakes to a stand
    RunSeconds(25);
    EXPECT_GT(roller->GetPosition().z, startZ + 10.0f) << "it has driven itself after the truck";
    EXPECT_LT(Gap(), 30.0f) << "and closed up on it";
    const Vector3 waited = roller->GetPosition();
    RunSeconds(3);
    EXPECT_LT(Vector3::Distance(roller->GetPosition(), waited), 0.5f) << "within its distance it waits";

    roller->ReleaseFromCarrier();
    EXPECT_FALSE(roller->IsCarried());
    EXPECT_EQ(roller->GetCouplingFlags(), Machine::kFree);
    EXPECT_FALSE(AttachmentOf(*roller).GetHandle());
    EXPECT_FALSE(truck->Couplings().CarriesMachine());
    EXPECT_FALSE(roller->GetRecord()->IsCarried());
}

/// Recovered while it follows, the roller is set down behind the truck's tail, facing the way the truck does, and
/// follows on from there.
TEST_F(TandemRollerTest, RecoveredWhileItFollowsItIsSetDownBehindTheTruckAndFollowsOn) {
    const Ref<CarrierHandle> handle = truck->GetCarrierHandle();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetGameObject().Name(), "Carrier Handle") << "the truck's own, from its prefab";
    EXPECT_EQ(handle->carrier, Ref<Machine>(truck));
    roller->LoadOnto(*handle);
    Axis("Pedal", 1, 5);
    Axis("Pedal", -1, 3);
    RunSeconds(1);
    ASSERT_GT(Gap(), 20.0f);

    roller->Recover();
    RunFrames(2);
    const Transform& body = truck->GetBodyTransform();
    const Vector3 behind = body.InverseTransformPoint(roller->GetPosition());
    EXPECT_NEAR(behind.x, 0.0f, 0.3f);
    EXPECT_NEAR(behind.z, -10.5f, 0.5f) << "6 m behind the tail";
    EXPECT_GT(Vector3::Dot(roller->GetBodyTransform().Forward(), body.Forward()), 0.99f);
    EXPECT_TRUE(roller->IsCarried());
    EXPECT_EQ(AttachmentOf(*roller).GetHandle(), handle) << "still following the truck";

    // A machine with no handle of its own, such as the roller, sets down where it stands, not where it was placed.
    const PoseValue rollerDrop = roller->GetCarrierHandle()->GetDropPose();
    EXPECT_LT(Vector3::Distance(rollerDrop.position, roller->GetPosition()), 0.01f);
    EXPECT_TRUE(TakeErrors().empty());
}

/// A save made while the roller follows the truck keeps where it stands and what its parts were doing; it comes back
/// standing free on that spot, and is loaded on the truck again from there.
TEST_F(TandemRollerTest, ASaveWhileCarriedBringsItBackWhereItStoodReadyToLoadAgain) {
    roller->LoadOnto(*truck->GetCarrierHandle());
    Axis("Pedal", 1, 4);
    Axis("Pedal", -1, 3);
    RunSeconds(10);
    ASSERT_TRUE(roller->IsCarried());
    const Vector3 position = roller->GetPosition();
    const Quaternion rotation = roller->GetRotation();

    roller->SaveToRecord();
    roller->GetRecord()->saveRecord.state = 1;
    EXPECT_FALSE(roller->GetRecord()->saveRecord.wasActive) << "a carried machine is kept as one standing";
    BinaryWriter writer;
    roller->GetRecord()->saveRecord.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    MachineSaveState loaded;
    loaded.Read(reader);
    EXPECT_EQ(loaded.position, position);
    EXPECT_EQ(loaded.rotation, rotation);
    EXPECT_EQ(loaded.machineState, Machine::kDriving);
    roller->ReleaseFromCarrier();
    Destroy(roller->GetGameObject());
    RunFrames(1);

    // Set down on its saved pose, as the fleet sets down the machines of a loaded game.
    roller = &SpawnRoller(&loaded);
    roller->Teleport(Machine::kExactPosition, Machine::kMove, loaded.position, loaded.rotation);
    RunFrames(2);
    EXPECT_LT(Vector3::Distance(roller->GetPosition(), position), 0.05f);
    EXPECT_LT(Quaternion::Angle(roller->GetRotation(), rotation), 0.5f);
    EXPECT_FALSE(roller->IsCarried());
    EXPECT_EQ(roller->GetCouplingFlags(), Machine::kFree);
    EXPECT_FALSE(truck->Couplings().CarriesMachine());

    roller->LoadOnto(*truck->GetCarrierHandle());
    EXPECT_TRUE(roller->IsCarried());
    EXPECT_EQ(roller->GetState(), Machine::kDriving);
    EXPECT_EQ(AttachmentOf(*roller).GetHandle(), truck->GetCarrierHandle());
    EXPECT_TRUE(TakeErrors().empty());
}

/// Its operator sits on the seat only while the roller is taken out: parked it stands empty, and it is empty again
/// once it is parked. The picture shows the operator at the wheel under the roll-over frame.
TEST_F(TandemRollerTest, ItsOperatorSitsAtTheWheelWhileItIsTakenOutAndLeavesItParked) {
    GameObject& operatorFigure = roller->GetGameObject().GetTransform().Find("Body/Operator")->GetGameObject();
    EXPECT_EQ(roller->GetState(), Machine::kIdle);
    EXPECT_FALSE(operatorFigure.IsActiveSelf()) << "a parked roller stands empty";
    roller->SetState(Machine::kDriving);
    EXPECT_TRUE(operatorFigure.IsActiveSelf());
    roller->SetState(Machine::kWorking);
    EXPECT_TRUE(operatorFigure.IsActiveSelf()) << "at work too";

    Spawn(std::string("name: Light\nchildren:\n") + SunYaml("[40, -60, 0]") + std::string(kGroundYaml) +
          "  - name: Camera\n    tag: MainCamera\n    position: [2.6, 2.9, -10.4]\n    rotation: [16, -140, 0]\n"
          "    Camera: {fieldOfView: 45, farClipPlane: 600}\n");
    RunFrames(2);
    CapturePicture("tandem_roller_operator");

    roller->SetState(Machine::kIdle);
    EXPECT_FALSE(operatorFigure.IsActiveSelf()) << "parked again, it is left";
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
