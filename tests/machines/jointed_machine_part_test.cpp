/*
 * Runs jointed machine parts in simulated physics and checks that they move, hold, stop at
 * obstacles, save and restore as their positions and limits say. One fixture spawns the full
 * excavator and works it by queued key events, which reach the parts through an axis mapper
 * published in the shared machine input. The other spawns a single arm from a YAML fragment, so
 * that a test can choose its joint and limits. Input moves a part only after its machine is
 * activated and set to working, while snapping places a part directly. Positions are shares of a
 * part's range, from 0 to 1.
 */
#include "camera_input/input/input_axis_mapper.h"
#include "data/serializer/binary_writer.h"
#include "engine/input/input_event.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/machine_input.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/joints/jointed_part_save_state.h"
#include "machines/machine_fixture.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace sitework::test {
namespace {

/// The excavator of the game's content on flat ground, working, its arm read from the keys of the bindings.
class ExcavatorTest : public MachineTest {
protected:
    ExcavatorTest() : mapper([] { return false; }) {
        // The shared input keeps a plain pointer to this fixture's own mapper, so the mapper must
        // outlive its use there. It is set before the machine is spawned and run.
        MachineInput::Get().axes = &mapper;
        // The box is 1 high and centred at -0.5, which puts its top face at height 0.
        Spawn("name: Ground\nBoxCollider: {size: [60, 1, 60], center: [0, -0.5, 0]}");
        excavator = &SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
        excavator->Activate();
        RunSeconds(1); // settles on its tracks
        // A fatal assertion returns from its function, which a constructor does not allow, so a
        // failure here is recorded and the test body still runs.
        EXPECT_TRUE(excavator->SetState(Machine::kWorking));
    }
    // The body of a destructor runs before the members are destroyed, so the pointer is cleared
    // while the mapper still exists and the base fixture never tears down with a dangling one.
    ~ExcavatorTest() override { MachineInput::Get().axes = nullptr; }

    JointedMachinePart& Part(std::string_view path) { return PartOf<JointedMachinePart>(*excavator, path); }
    // This only queues the change; simulated time has to run before a part can respond to it.
    static void Key(KeyCode key, bool down) { engine::QueueInput(engine::KeyEvent{key, down}); }
    void Hold(KeyCode key, double seconds) {
        Key(key, true);
        RunSeconds(seconds);
        Key(key, false);
        RunSeconds(1); // the key eases out
    }

    /// The largest distance from where it stood that the part's origin reaches over the time.
    float DriftOver(JointedMachinePart& part, double seconds) {
        const Vector3 start = part.GetTransform().Position();
        // The maximum is taken over every step, so a part that sways out and comes back is caught
        // too. Only the origin is compared: a pure turn about that origin would read as no drift.
        float largest = 0;
        for (int step = 0; step < static_cast<int>(seconds / Time::FixedDeltaTime()); ++step) {
            RunFixedSteps(1);
            largest = std::max(largest, (part.GetTransform().Position() - start).Magnitude());
        }
        return largest;
    }

    InputAxisMapper mapper;
    Machine* excavator = nullptr;
};

// Each path extends the one before it, so the arm is a chain in which a later part hangs on the
// earlier ones.
constexpr std::string_view kHouse = "Body/House";
constexpr std::string_view kBoom = "Body/House/Boom";
constexpr std::string_view kStick = "Body/House/Boom/Stick";
constexpr std::string_view kBucket = "Body/House/Boom/Stick/Bucket";

TEST_F(ExcavatorTest, EachArmJointRunsItsRangeBothWaysAndHoldsStillWhenReleased) {
    // Up and down name the direction of the position, towards 1 and towards 0, not the way the
    // part moves in the world.
    struct Case {
        std::string_view path;
        KeyCode up;
        KeyCode down;
    };
    for (const Case& joint : {Case{kBoom, KeyCode::UpArrow, KeyCode::DownArrow}, Case{kStick, KeyCode::W, KeyCode::S},
                              Case{kBucket, KeyCode::RightArrow, KeyCode::LeftArrow}}) {
        SCOPED_TRACE(joint.path);
        JointedMachinePart& part = Part(joint.path);
        ASSERT_TRUE(part.IsSetupValid());
        // The hold is meant to outlast the whole travel, so the part ends against its limit; the
        // checks leave 3 percent of the range at either end. Each joint is left at its low end
        // when the next one is tried.
        Hold(joint.up, 8);
        EXPECT_GT(part.GetPosition(), 0.97f);
        // A released part must be held at a position by its drive; the ten seconds of drift that
        // follow show whether that hold gives way under load.
        EXPECT_EQ(part.GetDriveMode(), JointedMachinePart::DriveMode::Position);
        EXPECT_LT(DriftOver(part, 10), 0.001f);
        Hold(joint.down, 10);
        EXPECT_LT(part.GetPosition(), 0.03f);
        EXPECT_LT(DriftOver(part, 10), 0.001f);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(ExcavatorTest, TheHouseSlewsThroughAHalfTurnAndOnBothWays) {
    JointedMachinePart& house = Part(kHouse);
    EXPECT_FALSE(house.HasLimits());
    const Vector3 forward = house.GetTransform().Forward();
    Hold(KeyCode::D, 7);
    const float turned = house.GetCurrentAngle();
    EXPECT_GT(turned, 200.0f); // on past 180, read as one angle
    EXPECT_NEAR(house.GetPosition(), turned / 360, 1e-4f);
    // The angle between two vectors never exceeds 180, so past a half turn it shows the short way
    // round: a house turned by 210 stands 150 from where it began. This needs the turn above 180,
    // which the check on 200 secures, and a start at angle 0.
    EXPECT_NEAR(Vector3::Angle(forward, house.GetTransform().Forward()), 360 - turned, 1.0f);
    EXPECT_LT(DriftOver(house, 10), 0.001f);

    Hold(KeyCode::A, 4);
    EXPECT_LT(house.GetCurrentAngle(), turned - 90);
    EXPECT_LT(DriftOver(house, 5), 0.001f);
}

/// The arm follows the game's clock, not the frames: a key held for the same time moves the boom and the house as far
/// at four frames a second as at thirty, the key's own ease in and out included.
TEST_F(ExcavatorTest, AKeyHeldMovesTheArmAsFarWhateverTheFrameRate) {
    JointedMachinePart& boom = Part(kBoom);
    JointedMachinePart& house = Part(kHouse);
    const auto run = [this](double frame, double seconds) {
        // Rounding matters because 1.5 divided by a thirtieth may come out just below 45, and a
        // plain cast would then drop a frame. The three rates give 45, 15 and 6 frames for the
        // same held time.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) {
            GetEngine().RunFrame(frame);
        }
    };
    std::vector<std::pair<float, float>> moved;
    for (const double frame : {1.0 / 30, 0.1, 0.25}) {
        // The boom goes back to its low end before each case so that it has the same travel ahead.
        // The house is not reset, and its turn is a plain difference of angles, so the three turns
        // together must stay within one revolution.
        Hold(KeyCode::DownArrow, 8);
        const float boomBefore = boom.GetPosition();
        const float houseBefore = house.GetCurrentAngle();
        Key(KeyCode::UpArrow, true);
        Key(KeyCode::D, true);
        run(frame, 1.5);
        Key(KeyCode::UpArrow, false);
        Key(KeyCode::D, false);
        // The time after the release runs at the tested frame length too, so that the ease out is
        // measured along with the ease in.
        run(frame, 2);
        moved.emplace_back(boom.GetPosition() - boomBefore, house.GetCurrentAngle() - houseBefore);
    }
    // Without these floors an arm that never moved would pass, since the tolerances below are
    // shares of the first case and 0 is near 0. The first value is a share of the boom's range,
    // the second is in degrees.
    ASSERT_GT(moved[0].first, 0.3f);
    ASSERT_GT(moved[0].second, 20.0f);
    for (std::size_t i = 1; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i].first, moved[0].first, 0.03f * moved[0].first) << "case " << i;
        EXPECT_NEAR(moved[i].second, moved[0].second, 0.03f * moved[0].second) << "case " << i;
    }
}

/// The arm's solid boxes: swung into a dozer parked beside the excavator, it stops at the dozer's body; without the
/// dozer the same swing goes on past a quarter turn (above).
TEST_F(ExcavatorTest, TheArmSwungIntoAParkedDozerStopsAtIt) {
    Machine& dozer = SpawnMachine("name: Dozer\nprefab: machines/crawler_dozer\nposition: [5.5, 0.2, 3]\n");
    dozer.Deactivate();
    // The dozer comes to rest first; otherwise its own settling would count as being shoved.
    RunSeconds(2);
    const Vector3 parked = dozer.GetBodyTransform().Position();
    JointedMachinePart& house = Part(kHouse);
    Hold(KeyCode::D, 7);
    // Seen from the origin, the dozer's spawn point lies about 61 degrees from +z, as the
    // arctangent of 5.5 / 3. The bounds leave room for the width of both bodies while still ruling
    // out an arm that never left or went past.
    EXPECT_GT(house.GetCurrentAngle(), 20.0f) << "it swung";
    EXPECT_LT(house.GetCurrentAngle(), 75.0f) << "and stopped at the dozer";
    EXPECT_LT((dozer.GetBodyTransform().Position() - parked).Magnitude(), 0.5f) << "not shoved aside";
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

/// The town's buildings stand on a layer of their own, which the arm meets: swung into a house front the arm stops at
/// it. A box that no one gave a layer (as the bucket's own ground contacts are) it passes through.
TEST_F(ExcavatorTest, TheArmSwungIntoABuildingStopsAtItAndPassesWhatHasNoLayer) {
    struct Case {
        int layer;
        bool stops;
    };
    for (const Case& wall : {Case{PhysicsLayer::Building, true}, Case{0, false}}) {
        SCOPED_TRACE(wall.layer);
        // The box is 5 high and centred at 2.5, so it stands on the ground and reaches well up.
        // Braces meant for the YAML are doubled, because the string is a format pattern.
        GameObject& front = Spawn(fmt::format("name: House Front\nlayer: {}\nposition: [5.5, 2.5, 3]\n"
                                              "BoxCollider: {{size: [1.5, 5, 3]}}",
                                              wall.layer));
        RunFixedSteps(2);
        JointedMachinePart& house = Part(kHouse);
        // Turning back for a set time does not bring the house to a known angle, so each case
        // measures from where it starts.
        const float start = house.GetCurrentAngle();
        Hold(KeyCode::D, 7);
        // Adding a turn before the remainder keeps the result positive when the angle wraps: from
        // 350 to 10 gives -340 + 360 = 20, and from 10 to 170 gives 520, which reduces to 160.
        const float swung = std::fmod(house.GetCurrentAngle() - start + 360.0f, 360.0f);
        if (wall.stops) {
            EXPECT_GT(swung, 20.0f) << "it swung";
            EXPECT_LT(swung, 75.0f) << "and stopped at the house front";
        } else {
            EXPECT_GT(swung, 150.0f) << "on through the box";
        }
        Hold(KeyCode::A, 8);
        Destroy(front);
        RunFixedSteps(2);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(ExcavatorTest, SwitchingBetweenHoldingAndMovingDoesNotKick) {
    JointedMachinePart& boom = Part(kBoom);
    Rigidbody& body = *boom.GetPartBody();
    float fastest = 0;
    for (int press = 0; press < 6; ++press) {
        // Even presses hold the key and odd ones release it, so the drive changes between moving
        // and holding every 25 steps. The sixth is a release, which leaves the boom held for the
        // checks after the loop.
        Key(KeyCode::UpArrow, press % 2 == 0);
        for (int step = 0; step < 25; ++step) {
            RunFixedSteps(1);
            // The speed is sampled after every single step, since a kick could be over within a
            // few of them and would not show at the end of a press.
            fastest = std::max(fastest, body.AngularVelocity().Magnitude());
        }
    }
    // Never faster than the drive's own limit, and still once held.
    EXPECT_LT(fastest, boom.maxSpeed * 1.1f);
    RunSeconds(1);
    EXPECT_LT(body.AngularVelocity().Magnitude(), 1e-3f);
    EXPECT_LT(DriftOver(boom, 2), 0.001f);
}

TEST_F(ExcavatorTest, SavingAndRestoringKeepsEveryJointPosition) {
    // Every joint is driven away from its spawned pose first, so that a copy which ignored the
    // saved state would not match by chance.
    Hold(KeyCode::D, 2);
    Hold(KeyCode::UpArrow, 2);
    Hold(KeyCode::S, 1);
    Hold(KeyCode::RightArrow, 1.5);
    excavator->GetRecord()->state = MachineRecord::kInUse;
    excavator->GetRecord()->CreateSaveRecord();
    // The state is taken out as a value before the excavator is moved, so it keeps the old place,
    // and the copy is spawned there. The original is then set aside at 15, 15 to keep the two from
    // overlapping.
    MachineSaveState saved = excavator->GetRecord()->saveRecord;

    // The copy stands clear of the first excavator and stays parked, as the fleet leaves a loaded machine, while
    // the world runs on: the arm must stay where it was left, not only be put there.
    const Vector3 turn = saved.rotation.EulerAngles();
    excavator->GetTransform().SetPosition({15, 0, 15});
    RunSeconds(0.1);
    Machine& copy =
        SpawnMachine(fmt::format("name: Excavator Again\nprefab: machines/tracked_excavator\n"
                                 "position: [{}, {}, {}]\nrotation: [{}, {}, {}]\n",
                                 saved.position.x, saved.position.y, saved.position.z, turn.x, turn.y, turn.z),
                     &saved);
    RunSeconds(2);
    copy.Activate();
    RunSeconds(2);
    for (std::string_view path : {kHouse, kBoom, kStick, kBucket}) {
        SCOPED_TRACE(path);
        EXPECT_NEAR(PartOf<JointedMachinePart>(copy, path).GetPosition(), Part(path).GetPosition(), 1e-5f);
        // The two machines stand in different places, so world positions cannot be compared. Each
        // part's origin is taken into the frame of its own machine's body, which leaves only what
        // the joints contribute.
        const Vector3 there = excavator->GetBodyTransform().InverseTransformPoint(Part(path).GetTransform().Position());
        const Vector3 here = copy.GetBodyTransform().InverseTransformPoint(
            PartOf<JointedMachinePart>(copy, path).GetTransform().Position());
        EXPECT_LT((there - here).Magnitude(), 1e-3f);
    }
}

TEST_F(ExcavatorTest, PlacingTheBoomCarriesTheStickAndBucketAtTheirOwnPositions) {
    JointedMachinePart& boom = Part(kBoom);
    JointedMachinePart& stick = Part(kStick);
    JointedMachinePart& bucket = Part(kBucket);
    // The two shares differ, so a stick and bucket whose positions were mixed up would fail the
    // checks below.
    stick.SnapToPosition(false, 0.8f);
    bucket.SnapToPosition(false, 0.2f);
    Vector3 position;
    Quaternion rotation;
    // The pose is asked for before the boom moves and must match the one it takes when it is then
    // snapped to the same share. Turning that rotation back into a position has to give 0.9 again.
    boom.GetPoseAtPosition(0.9f, position, rotation);
    const Vector3 stickBefore = stick.GetTransform().Position();

    boom.SnapToPosition(true, 0.9f);
    EXPECT_LT((boom.GetTransform().Position() - position).Magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(boom.GetTransform().Rotation(), rotation), 0.01f);
    EXPECT_NEAR(boom.PositionFromRotation(nullptr, rotation), 0.9f, 1e-4f);
    EXPECT_GT((stick.GetTransform().Position() - stickBefore).Magnitude(), 0.5f); // carried up with the boom
    // An unchanged measured position means that the stick kept its angle to the boom although it
    // moved in the world, and likewise the bucket to the stick.
    EXPECT_NEAR(stick.MeasurePosition(), 0.8f, 1e-4f);
    EXPECT_NEAR(bucket.MeasurePosition(), 0.2f, 1e-4f);

    boom.SnapToPosition(false, 0.1f); // alone: the stick stays where it stood
    // The reference is still the place before the first snap. Had the stick followed the boom
    // down, it could have come back near that place; staying far from it shows that it did not.
    EXPECT_GT((stick.GetTransform().Position() - stickBefore).Magnitude(), 0.5f);
}

TEST_F(ExcavatorTest, ShowsTheDiggerWithItsArmRaised) {
    // The scene's YAML goes in as an argument rather than as the pattern, so its braces stay
    // single. Its entries are indented as children of the site and have to line up with the sun
    // and ground entries before them.
    Spawn(fmt::format("name: Site\nchildren:\n{}{}{}", test::SunYaml("[40, -60, 0]"), test::kGroundYaml,
                      R"(  - name: Patch
    position: [0.5, 0.01, 6.5]
    scale: [1.6, 1, 1.6]
    MeshFilter: {mesh: models/props/dirt_patch}
    MeshRenderer: {material: materials/lit, shadowCasting: Off}
  - name: Gravel
    position: [-4, 0, 9]
    MeshFilter: {mesh: models/props/gravel_pile}
    MeshRenderer: {material: materials/lit}
  - name: Camera
    tag: MainCamera
    position: [11.5, 4.2, 9.5]
    rotation: [10, -122, 0]
    Camera: {fieldOfView: 40, farClipPlane: 600}
)"));
    Hold(KeyCode::D, 0.6); // the house turns a little towards the camera
    Hold(KeyCode::UpArrow, 2.5);
    Hold(KeyCode::S, 0.8);
    Hold(KeyCode::LeftArrow, 0.8);
    // This guards the picture: a boom that failed to rise would otherwise be captured without any
    // failed check.
    EXPECT_GT(Part(kBoom).GetPosition(), 0.8f);
    RunFrames(1);
    test::CapturePicture("excavator");
}

// The layout is 13 bytes with no padding: the id as four bytes, lowest first, then 0.75 as the
// float 0x3F400000, one byte for the flag, and the toggle state as four bytes. The toggle state is
// not set here, so its default is what gets written. Saved data depends on this order and these
// widths.
TEST(JointedPartSaveStateTest, WritesItsFieldsAfterTheIdInAFixedOrder) {
    JointedPartSaveState state;
    state.id = 3;
    state.position = 0.75f;
    state.locked = true;
    BinaryWriter writer;
    state.Write(writer);
    EXPECT_EQ(writer.TakeBytes(), (Bytes{0x03, 0, 0, 0, 0, 0, 0x40, 0x3F, 0x01, 0x63, 0, 0, 0})); // toggle state 99
}

/// One rotary part on a base that stands fixed, with the limits given.
class SingleJointTest : public MachineTest {
protected:
    // The fragment is placed after eight spaces, which indent only its first line; a caller that
    // passes further lines must indent them by eight itself. Gravity is off, so the arm's weight
    // does not pull it away from a set position.
    Machine& SpawnArm(std::string_view part) {
        return SpawnMachine(OneBodyMachineYaml("Test Arm", fmt::format(R"(
      - name: Arm
        position: [0, 1, 0]
        Rigidbody: {{mass: 0.2, useGravity: false}}
        {}
)",
                                                                       part)));
    }
};

// The range runs from -30 to 190, so position 0 is -30 on the joint and the current angle counts
// up from there. A current angle of 220 is 190 on the joint, which is also -170; read that way it
// would fall outside the range, so the measurement must pick the turn that lies inside.
TEST_F(SingleJointTest, ARangeBeyondAHalfTurnMeasuresEachPositionOnce) {
    Machine& arm = SpawnArm("ConfigurableJoint: {connectedBody: ..}\n        JointedMachinePart: {stateMask: 4, "
                            "axisName: Arm, alternateAxisName: Arm, minLimit: -30, maxLimit: 190}");
    JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
    ASSERT_TRUE(part.IsSetupValid());
    EXPECT_EQ(part.GetRange(), 220.0f);
    for (float angle : {0.0f, 20.0f, 90.0f, 140.0f, 175.0f, 200.0f, 220.0f}) {
        SCOPED_TRACE(angle);
        part.SnapToPosition(false, angle / 220);
        EXPECT_NEAR(part.MeasurePosition(), angle / 220, 1e-4f);
        EXPECT_NEAR(part.GetCurrentAngle(), angle, 0.01f);
    }
}

TEST_F(SingleJointTest, AnEndlessPartReadsAWholeTurn) {
    // No limits are given, which makes the part endless, with positions as shares of 360 degrees.
    // The shares 0.45 and 0.55 are 162 and 198 degrees, one on each side of the half turn where a
    // signed angle changes sign.
    Machine& arm = SpawnArm("ConfigurableJoint: {connectedBody: .., axis: [0, 1, 0], secondaryAxis: [0, 0, 1]}\n"
                            "        JointedMachinePart: {stateMask: 4, axisName: Arm, alternateAxisName: Arm}");
    JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
    EXPECT_EQ(part.GetRange(), 360.0f);
    for (float position : {0.1f, 0.45f, 0.55f, 0.97f}) {
        part.SnapToPosition(false, position);
        EXPECT_NEAR(part.MeasurePosition(), position, 1e-4f);
    }
    part.storedPosition = 0;
    EXPECT_TRUE(part.IsStowed()); // 0.97 wraps round to 0
}

TEST_F(SingleJointTest, APartOutOfItsTransportPositionKeepsTheMachineFromDriving) {
    Machine& arm = SpawnArm("ConfigurableJoint: {connectedBody: ..}\n        JointedMachinePart: {stateMask: 4, "
                            "axisName: Arm, alternateAxisName: Arm, minLimit: 0, maxLimit: 90}");
    JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
    // Half of the range is 45 degrees, well out of the transport position, and this blocks driving
    // but not working. The later 0.04 is 3.6 degrees and is accepted.
    part.SnapToPosition(false, 0.5f);
    EXPECT_FALSE(part.AllowsState(Machine::kDriving));
    EXPECT_TRUE(part.AllowsState(Machine::kWorking));
    EXPECT_EQ(part.GetRefusalText(), "Put the arm in its transport position first.");
    part.SnapToPosition(false, 0.04f); // within the tolerance
    EXPECT_TRUE(part.AllowsState(Machine::kDriving));
}

// The fragment leaves out the joint, so setup fails with one warning. Activating, stepping and
// snapping must then do nothing: the position stays 0 and no error is logged.
TEST_F(SingleJointTest, APartWithoutJointStaysInertWithOneWarning) {
    Machine& arm = SpawnArm("JointedMachinePart: {stateMask: 4, axisName: Arm, alternateAxisName: Arm}");
    JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
    EXPECT_FALSE(part.IsSetupValid());
    EXPECT_EQ(TakeWarnings().size(), 1u);
    arm.Activate();
    RunFixedSteps(3);
    part.SnapToPosition(true, 0.5f);
    EXPECT_EQ(part.GetPosition(), 0.0f);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(SingleJointTest, AContactAgainstItsMotionStopsThePartWhileItMayStillBackAway) {
    InputAxisMapper mapper([] { return false; });
    MachineInput::Get().axes = &mapper;
    Machine& arm = SpawnArm("ConfigurableJoint: {connectedBody: ..}\n        JointedMachinePart: {stateMask: 4, "
                            "axisName: Arm, alternateAxisName: Arm, minLimit: 0, maxLimit: 80, maxSpeed: 0.5}");
    JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
    arm.Activate();
    ASSERT_TRUE(arm.SetState(Machine::kWorking));
    EXPECT_TRUE(part.GetKindHandler()); // it hears its contacts while it works
    mapper.SetVirtualAxis("Arm", 1);
    // The part has to be in motion before the contact begins, or there would be nothing to brake.
    RunSeconds(1);
    // Something below the arm, which swings down as it extends: pushed up, pushing down.
    const Vector3 up = part.GetTransform().Up();
    // The contact point is read anew on each call and so follows the part, while the direction was
    // taken once and stays fixed. A contact is reported before every step, as a lasting touch
    // would be.
    auto touch = [&] { part.HandleContact(false, part.GetTransform().Position(), up, -up, 0.3f); };
    const float touched = part.GetPosition();
    for (int step = 0; step < 25; ++step) { // a held input that is blocked brakes
        touch();
        RunFixedSteps(1);
    }
    const float stopped = part.GetPosition();
    EXPECT_LT(stopped - touched, 0.05f);
    for (int step = 0; step < 50; ++step) {
        touch();
        RunFixedSteps(1);
    }
    // The first 25 steps allow for braking, up to 0.05 of the range or 4 degrees. After that the
    // part may shift by no more than 0.002, and it must not count as driving although the axis
    // still asks for full motion.
    EXPECT_NEAR(part.GetPosition(), stopped, 0.002f);
    EXPECT_FALSE(part.IsDriving());

    // The same contact goes on being reported while the input reverses, so it must block only the
    // motion towards it.
    mapper.SetVirtualAxis("Arm", -1);
    for (int step = 0; step < 50; ++step) {
        touch();
        RunFixedSteps(1);
    }
    EXPECT_LT(part.GetPosition(), stopped - 0.05f);
    // The mapper is a local of this test, so the shared pointer to it must not outlast the
    // function.
    MachineInput::Get().axes = nullptr;
}

TEST_F(SingleJointTest, AWorldAngleLimitHoldsThePartWhenItsBaseTiltsWhicheverWayItsAxisPoints) {
    // The base pitches 10 degrees forward, and the part may lean no further forward than 5 in the world: it turns
    // back on its joint by 5. Its world angle is read in its own sense, so on an axis that points the other way the
    // same lean is its angle's lower limit.
    struct Case {
        std::string_view axis;
        float minWorldAngle;
        float maxWorldAngle;
        float position; // of the range from -20 to 20
    };
    // On the +x axis a world lean of 5 on a base at 10 is -5 on the joint, so the position is (-5
    // + 20) / 40 = 15 / 40. On the -x axis the same lean reads as +5 on the joint, giving 25 / 40,
    // and as -5 in the world, which is why the limit moves to the minimum.
    for (const Case& limited : {Case{"[1, 0, 0]", -30, 5, 15.0f / 40}, Case{"[-1, 0, 0]", -5, 30, 25.0f / 40}}) {
        SCOPED_TRACE(limited.axis);
        Machine& arm = SpawnArm(fmt::format("ConfigurableJoint: {{connectedBody: .., axis: {}}}\n"
                                            "        JointedMachinePart: {{stateMask: 4, axisName: Arm, "
                                            "alternateAxisName: Arm, minLimit: -20, maxLimit: 20, "
                                            "limitWorldAngle: true, minWorldAngle: {}, maxWorldAngle: {}}}",
                                            limited.axis, limited.minWorldAngle, limited.maxWorldAngle));
        JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
        arm.Activate();
        ASSERT_TRUE(arm.SetState(Machine::kWorking));
        // Half of the range from -20 to 20 is joint angle 0, so the arm begins in line with its
        // base and would lean the full 10 degrees with it if nothing held it back.
        part.SnapToPosition(false, 0.5f);
        Transform& base = *part.GetTransform().Parent();
        const Quaternion pitched = Quaternion::Euler({10, 0, 0});
        base.SetRotation(pitched);
        base.GetGameObject().GetComponent<Rigidbody>()->MoveRotation(pitched);
        RunFixedSteps(5);
        // This angle is taken about the world's x axis, not the part's own, so both cases expect
        // the same 5 degrees; only the position differs between them.
        EXPECT_NEAR(JointedMachinePart::WrapAngle(part.GetTransform().EulerAngles().x), 5.0f, 0.5f);
        EXPECT_NEAR(part.GetPosition(), limited.position, 0.02f);
        arm.Deactivate();
    }
}

TEST_F(SingleJointTest, TogglingGoesToWorkThenRestAndArrivesOnce) {
    Machine& arm = SpawnArm("ConfigurableJoint: {connectedBody: ..}\n        JointedMachinePart: {stateMask: 4, "
                            "axisName: Arm, alternateAxisName: Arm, minLimit: 0, maxLimit: 60, maxSpeed: 1}");
    JointedMachinePart& part = PartOf<JointedMachinePart>(arm, "Body/Arm");
    arm.Activate();
    ASSERT_TRUE(arm.SetState(Machine::kWorking));
    int arrivals = 0;
    part.ToggleBetweenPositions([&] { ++arrivals; }, true);
    EXPECT_EQ(part.GetToggleState(), JointedMachinePart::kAtWork);
    RunSeconds(6);
    // Six seconds run on well after the part has arrived, so a callback fired on each step at the
    // goal would count more than once.
    EXPECT_EQ(arrivals, 1);
    EXPECT_GT(part.GetPosition(), 0.99f);
    // The return passes no callback. If the earlier one were kept, this arrival would raise the
    // count as well and the last check would find 3 rather than 2.
    part.ToggleBetweenPositions(nullptr, true);
    EXPECT_EQ(part.GetToggleState(), JointedMachinePart::kAtRest);
    RunSeconds(6);
    EXPECT_LT(part.GetPosition(), 0.01f);
    part.SetToggleState(JointedMachinePart::kAtRest, [&] { ++arrivals; }, true); // already there: at once
    EXPECT_EQ(arrivals, 2);
}

} // namespace
} // namespace sitework::test
