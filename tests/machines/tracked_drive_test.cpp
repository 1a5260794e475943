#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/objects/transform.h"
#include "foundation/physics/physics_layer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/machine_input.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/machine_fixture.h"
#include "machines/parts/track_input_relay.h"
#include "machines/parts/track_texture_scroller.h"
#include "vehicle/controllers/simple_tracked_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace sitework {
namespace {

/// The excavator of the game's content on a flat yard, driven through the player's two track axes.
class TrackedDriveTest : public test::MachineTest {
protected:
    /// The yard rises towards -z by `yardPitch` degrees, and the machine stands on it square to the slope.
    explicit TrackedDriveTest(std::string_view prefab = "tracked_excavator", const Vector3& start = {0.0f, 0.2f, 0.0f},
                              float yardPitch = 0.0f)
        : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        Machine& machine = SpawnOnSlope("Excavator", prefab, start, yardPitch);
        excavator = machine;
        drive = machine.GetComponentInChildren<SimpleTrackedMachine>();
    }
    ~TrackedDriveTest() override { MachineInput::Get().axes = nullptr; }

    void Hold(float left, float right) {
        mapper.SetVirtualAxis(TrackInputRelay::kLeftAxis, left);
        mapper.SetVirtualAxis(TrackInputRelay::kRightAxis, right);
    }
    Vector3 Position() const { return drive->GetBodyTransform().Position(); }
    /// Stands until the vehicle waits at rest, two minutes at most.
    bool StandUntilAtRest() {
        for (int second = 0; second < 120 && !drive->IsAtRest(); ++second) {
            RunSeconds(1.0);
        }
        return drive->IsAtRest();
    }
    float Heading() const { return drive->GetBodyTransform().EulerAngles().y; }
    float Tilt() const { return Vector3::Angle(drive->GetBodyTransform().Up(), Vector3::Up()); }

    InputAxisMapper mapper;
    Ref<Machine> excavator;
    Ref<SimpleTrackedMachine> drive;
};

/// Each tracked excavator of the content: the heavy one, nearly twice the weight, on its stronger track drive.
class TrackedExcavatorsDriveTest : public TrackedDriveTest, public ::testing::WithParamInterface<const char*> {
protected:
    TrackedExcavatorsDriveTest() : TrackedDriveTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Excavators, TrackedExcavatorsDriveTest,
                         ::testing::Values("tracked_excavator", "heavy_excavator"));

TEST_P(TrackedExcavatorsDriveTest, StandsCreepsForwardAndTurnsOnTheSpot) {
    RunSeconds(2.0);
    ASSERT_TRUE(drive->IsInitialised());
    const Vector3 start = Position();
    EXPECT_LT(start.y, 0.15f) << "the tracks stand on the ground";
    EXPECT_GT(start.y, -0.05f) << "and do not sink into it";

    Hold(1.0f, 1.0f);
    RunSeconds(5.0);
    const float travelled = Vector3::Distance(Position(), start);
    EXPECT_GT(travelled, 4.0f);
    EXPECT_NEAR(excavator->GetSpeedKmh(), drive->lowSpeedLimit, 0.5f) << "at the creeping limit";
    EXPECT_LT(Tilt(), 3.0f);

    Hold(0.0f, 0.0f);
    RunSeconds(2.0);
    const Vector3 stopped = Position();
    const float heading = Heading();
    Hold(1.0f, -1.0f);
    float worstTilt = 0.0f;
    for (int i = 0; i < 150; ++i) {
        RunFrames(1);
        worstTilt = std::max(worstTilt, Tilt());
    }
    const float turned = std::fabs(Mathf::DeltaAngle(heading, Heading()));
    EXPECT_GT(turned, 45.0f);
    EXPECT_LT(Vector3::Distance(Position(), stopped), 1.0f) << "on the spot";
    EXPECT_LT(worstTilt, 3.0f);

    Hold(0.0f, 0.0f);
    RunSeconds(2.0);
    const Vector3 parked = Position();
    RunSeconds(3.0);
    EXPECT_LT(Vector3::Distance(Position(), parked), 0.02f) << "held by its brakes";
}

TEST_F(TrackedDriveTest, TheRelayWritesNothingForAnIdleMachineAndTheTracksRunWithTheWheels) {
    auto& relay = *excavator->GetComponentInChildren<TrackInputRelay>();
    auto& scroller = *excavator->GetComponentInChildren<TrackTextureScroller>();
    RunSeconds(1.0);
    Hold(1.0f, 1.0f);
    RunSeconds(2.0);
    EXPECT_EQ(drive->leftCommand, 1.0f);
    const Vector2 moved = scroller.GetOffset();
    EXPECT_GT(moved.x, 0.0f) << "forward spin scrolls the track forward";

    // Out of the driving state the relay stops the tracks and then writes nothing more.
    excavator->SetState(Machine::kWorking);
    EXPECT_EQ(drive->leftCommand, 0.0f);
    RunFrames(2);
    EXPECT_EQ(relay.leftValue, 0.0f);
    EXPECT_EQ(drive->rightCommand, 0.0f);

    excavator->SetState(Machine::kDriving);
    Hold(-1.0f, -1.0f);
    RunSeconds(3.0);
    EXPECT_LT(scroller.GetOffset().x, moved.x) << "backward spin scrolls it back";
}

TEST_F(TrackedDriveTest, TheScreensPedalsDriveBothTracksAndItsSteeringTurnsThemAgainstEachOther) {
    struct Case {
        float pedal;
        float steer;
        float left;
        float right;
    };
    RunSeconds(1.0);
    for (const Case& c : {Case{1, 0, 1, 1}, Case{-1, 0, -1, -1}, Case{1, 1, 1, 0}, Case{0, 1, 1, -1},
                          Case{0, -1, -1, 1}, Case{0, 0, 0, 0}}) {
        mapper.SetVirtualAxis(TrackInputRelay::kPedalAxis, c.pedal);
        mapper.SetVirtualAxis(TrackInputRelay::kSteerAxis, c.steer);
        RunFrames(1);
        EXPECT_EQ(drive->leftCommand, c.left) << c.pedal << ", " << c.steer;
        EXPECT_EQ(drive->rightCommand, c.right) << c.pedal << ", " << c.steer;
    }

    // Gas held on the screen drives the machine off.
    const Vector3 start = Position();
    mapper.SetVirtualAxis(TrackInputRelay::kPedalAxis, 1.0f);
    RunSeconds(3.0);
    EXPECT_GT(Vector3::Distance(Position(), start), 2.0f);
}

TEST_F(TrackedDriveTest, DrivesOffAgainAfterStandingLongEnoughToRest) {
    // A spell of work leaves the machine standing until its vehicle waits at rest; the track commands alone, which
    // do not pass through the bus, must bring it back into its steps.
    excavator->SetState(Machine::kWorking);
    ASSERT_TRUE(StandUntilAtRest());
    excavator->SetState(Machine::kDriving);
    RunSeconds(1.0);
    const Vector3 start = Position();
    Hold(1.0f, 1.0f);
    RunSeconds(4.0);
    EXPECT_GT(Vector3::Distance(Position(), start), 2.5f) << "it drives off";

    Hold(0.0f, 0.0f);
    ASSERT_TRUE(StandUntilAtRest());
    const float heading = Heading();
    Hold(1.0f, -1.0f);
    RunSeconds(4.0);
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(heading, Heading())), 20.0f) << "and turns on the spot";
}

/// The dozer of the game's content in a cut half a metre deep in a tile of soil, facing the cut's end face, whose
/// cells rise the whole depth from one to the next, as a blade leaves them.
class DozerCutTest : public TrackedDriveTest {
protected:
    static constexpr float kGround = 10.0f;
    static constexpr float kDepth = 0.5f;
    static constexpr float kEndFace = 14.0f;

    DozerCutTest() : TrackedDriveTest("crawler_dozer", {12.5f, kGround - kDepth + 0.2f, 7.0f}) {
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        GroundTileTable& table = GroundTileManager::Table();
        table.slidingEnabled = false; // the face stands as cut
        GroundTile& tile = table.CreateTile(0, 0, 0, true, 1, false, kGround);
        for (float x = 9.0f; x < 16.0f; x += GroundTileTable::kCellSize) {
            for (float z = 2.0f; z < kEndFace; z += GroundTileTable::kCellSize) {
                const GroundCellCoord cell = tile.GetCellCoordAt(x, z);
                tile.SetHeight(cell.col, cell.row, 1, true, kGround - kDepth);
            }
        }
        // On the ground tiles' layer, as the game's ground lays it.
        GroundCollider& collider = GroundCollider::Create(nullptr, PhysicsLayer::Receiver);
        collider.Bind(tile);
        collider.Refit();
    }
};

TEST_F(DozerCutTest, DrivesOutOfItsCutWithTheBladeLiftedRightUp) {
    RunSeconds(2.0);
    PartOf<JointedMachinePart>(*excavator, "Body/Blade").SnapToPosition(false, 1.0f);
    ASSERT_LT(Position().y, kGround - kDepth + 0.15f) << "it stands in the cut";
    Hold(1.0f, 1.0f);
    float highest = 0.0f;
    for (int second = 0; second < 9; ++second) {
        RunSeconds(1.0);
        highest = std::max(highest, Tilt());
    }
    EXPECT_GT(Position().z, kEndFace + 4.0f) << "out over the end face";
    EXPECT_GT(Position().y, kGround - 0.15f) << "and up on the ground beyond";
    EXPECT_LT(highest, 25.0f) << "tipping up its nose, and no more";
    EXPECT_LT(Tilt(), 3.0f) << "level again";
}

/// The dozer of the game's content on a yard that falls away ahead of it (a positive pitch) or rises ahead of it.
class DozerSlopeTest : public TrackedDriveTest, public ::testing::WithParamInterface<float> {
protected:
    DozerSlopeTest() : TrackedDriveTest("crawler_dozer", {0.0f, 0.3f, 0.0f}, GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Pitches, DozerSlopeTest, ::testing::Values(0.0f, 0.5f, -0.5f, 3.0f, -3.0f, 14.5f, -14.5f),
                         [](const ::testing::TestParamInfo<float>& info) { return test::SlopeName(info.param); });

TEST_P(DozerSlopeTest, DrivesEitherWayFromAStandAtItsLimitAndStandsWhenLetGo) {
    RunSeconds(2.0);
    for (const float command : {1.0f, -1.0f}) {
        const char* const way = command > 0.0f ? "forwards" : "backwards";
        const Vector3 start = Position();
        Hold(command, command);
        float fastest = 0.0f;
        for (int frame = 0; frame < 10 * 30; ++frame) {
            RunFrames(1);
            fastest = std::max(fastest, std::fabs(excavator->GetSpeedKmh()));
        }
        // Up the slope from a stand, and down it held to the limit, as on the level.
        const Vector3 travel = Position() - start;
        EXPECT_GT(Vector3::Dot(travel, drive->GetBodyTransform().Forward()) * command, 8.0f) << way;
        EXPECT_LT(fastest, drive->lowSpeedLimit + 1.2f) << way;

        Hold(0.0f, 0.0f);
        RunSeconds(2.0);
        EXPECT_LT(std::fabs(excavator->GetSpeedKmh()), 0.1f) << way << ": it stands when let go";
        const Vector3 stood = Position();
        RunSeconds(2.0);
        EXPECT_LT(Vector3::Distance(Position(), stood), 0.02f) << way << ": held by its brakes";
    }
}

} // namespace
} // namespace sitework
