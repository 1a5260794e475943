#include "audio/machine/machine_sound_link.h"
#include "engine_api/particles/particle_system.h"
#include "foundation/physics/physics_layer.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/machine_fixture.h"
#include "machines/save/flag_state_record.h"
#include "machines/tools/ground_blade.h"
#include "machines/tools/ground_smoother.h"
#include "machines/tools/scraping_blade.h"
#include "support/outdoor_scene.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// One flat tile of soil at 10 m, from (0, 0) to (25, 25), and a machine on a kinematic body that the test carries,
/// facing +z, with the tool under test on its body.
class GroundToolTest : public MachineTest {
protected:
    static constexpr float kGround = 10.0f;
    static constexpr float kCell = GroundTileTable::kCellSize;

    GroundToolTest() {
        Spawn("GroundTileManager: {priority: 1}");
        RunFrames(2);
        table = &GroundTileManager::Table();
        // Heights are measured as the tools leave them, before loose ground slides.
        table->slidingEnabled = false;
        tile = &table->CreateTile(0, 0, 0, true, 1, false, kGround);
    }

    /// `tool` is the YAML of the tool's object, a child of the body named Tool. Beside it an arm on a hinge, which
    /// the test sets where it wants it.
    Machine& SpawnToolMachine(std::string_view tool) {
        Machine& spawned = SpawnMachine(fmt::format(R"(name: Tool Carrier
InertiaTunedMachine: {{machineKind: 2, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}}
children:
  - name: Body
    Rigidbody: {{mass: 40, isKinematic: true}}
    HeldBackVehicle: {{stateMask: 7, id: 1, order: 0}}
    children:
      - {{name: Bounds, layer: 17, BoxCollider: {{size: [1, 1, 1], isTrigger: true}}}}
      - name: Arm
        position: [0, 1, 0]
        Rigidbody: {{mass: 0.2, useGravity: false}}
        ConfigurableJoint: {{connectedBody: ..}}
        JointedMachinePart: {{stateMask: 4, axisName: Blade, alternateAxisName: Blade, minLimit: 0, maxLimit: 90}}
      - name: Tool
{}
)",
                                                    tool));
        spawned.Activate();
        EXPECT_TRUE(spawned.SetState(Machine::kWorking));
        body = &PartOf<Rigidbody>(spawned, "Body");
        // Held where the test puts it, as tracks or an arm would hold it.
        body->SetKinematic(true);
        vehicle = &PartOf<HeldBackVehicle>(spawned, "Body");
        arm = &PartOf<JointedMachinePart>(spawned, "Body/Arm");
        machine = &spawned;
        return spawned;
    }

    void Place(const Vector3& position) { body->GetTransform().SetPosition(position); }
    void SetArm(float position) { arm->SnapToPosition(false, position); }
    void RaiseArm(float by) { SetArm(arm->GetPosition() + by); }

    /// Surface height of the cell under a point.
    float HeightAt(float x, float z) const { return tile->GetHeightAt(x, z); }
    GroundCellCoord CellAt(float x, float z) const { return tile->GetCellCoordAt(x, z); }
    std::uint16_t FlagsAt(float x, float z) const { return table->GetCellFlagsAt({x, 0, z}); }
    void SetHeightAt(float x, float z, float height) {
        const GroundCellCoord cell = CellAt(x, z);
        tile->SetHeight(cell.col, cell.row, 1, true, height);
    }
    void CapCellAt(float x, float z) {
        const GroundCellCoord cell = CellAt(x, z);
        tile->SetCellFlags(cell.col, cell.row, kCellHeightCap, false);
    }

    /// The ground above 0 over the whole tile, in cubic metres.
    double GroundVolume() const {
        double volume = 0;
        for (std::int32_t col = 0; col < tile->cellsX; ++col) {
            for (std::int32_t row = 0; row < tile->cellsZ; ++row) {
                volume += static_cast<double>(tile->GetHeight(col, row)) * kCell * kCell;
            }
        }
        return volume;
    }

    GroundTileTable* table = nullptr;
    GroundTile* tile = nullptr;
    Machine* machine = nullptr;
    Rigidbody* body = nullptr;
    HeldBackVehicle* vehicle = nullptr;
    JointedMachinePart* arm = nullptr;
};

// ---- The dozer blade -----------------------------------------------------------------------------------------------

class ScrapingBladeTest : public GroundToolTest {
protected:
    /// Three points across the blade, on an arm whose position the test sets.
    ScrapingBlade& SpawnBlade() {
        Machine& spawned = SpawnToolMachine(
            R"(        ScrapingBlade: {stateMask: 4, arm: ../Arm, points: [[-0.4, 0, 0], [0, 0, 0], [0.4, 0, 0]],
                        debugDraw: false})");
        ScrapingBlade& blade = PartOf<ScrapingBlade>(spawned, "Body/Tool");
        // Brought in from above the ground, so that the first frame's leap from the origin cuts nothing.
        Place({12.5f, kGround + 2, 8});
        RunFrames(1);
        return blade;
    }
};

TEST_F(ScrapingBladeTest, PushingForwardMovesTheGroundAheadAndLosesNone) {
    ScrapingBlade& blade = SpawnBlade();
    EXPECT_EQ(blade.pushCells, 15);
    ASSERT_EQ(blade.pointLoads.size(), 3u);
    const double before = GroundVolume();
    float z = 8;
    int limitedFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        z += 0.01f;
        Place({12.5f, kGround - 0.1f, z});
        RunFrames(1);
        if (blade.IsSpeedLimitApplied()) {
            EXPECT_EQ(machine->GetSpeedLimit(), blade.workSpeedLimit);
            ++limitedFrames;
        }
    }
    EXPECT_GT(limitedFrames, 0) << "the speed is limited while the blade cuts";
    // Under the blade the ground lies 0.06 below its edge; ahead of it a pile has grown.
    EXPECT_NEAR(HeightAt(12.5f, 8.3f), kGround - 0.16f, 1e-3f);
    float highest = 0;
    for (float ahead = z; ahead < 20; ahead += kCell) {
        highest = std::max(highest, HeightAt(12.5f, ahead));
    }
    EXPECT_GT(highest, kGround + 0.05f);
    EXPECT_NEAR(GroundVolume(), before, 1e-3) << "what the blade cut lies ahead of it";
    EXPECT_TRUE(blade.IsOverGround());

    // Standing still it works no ground, releases the vehicle and gives the speed back.
    const double pushed = GroundVolume();
    const float under = HeightAt(12.5f, z);
    RunFrames(3);
    EXPECT_EQ(HeightAt(12.5f, z), under);
    EXPECT_NEAR(GroundVolume(), pushed, 1e-6);
    EXPECT_FALSE(blade.IsSpeedLimitApplied());
    EXPECT_EQ(machine->GetSpeedLimit(), 0.0f);
    EXPECT_FALSE(vehicle->active);
}

TEST_F(ScrapingBladeTest, ARisingArmCutsAndLaysRightAheadWhileTheMachineStands) {
    ScrapingBlade& blade = SpawnBlade();
    Place({12.5f, kGround - 0.03f, 8}); // a point 0.03 under the ground cuts 0.09, with the margin
    RunFrames(1);
    EXPECT_EQ(HeightAt(12.5f, 8), kGround) << "not yet moving";
    const double before = GroundVolume();
    RaiseArm(0.01f);
    RunFrames(1);
    EXPECT_NEAR(HeightAt(12.5f, 8), kGround - 0.09f, 1e-4f);
    EXPECT_TRUE(blade.pointCutting[1]);
    EXPECT_NEAR(GroundVolume(), before, 1e-4);
    // With no travel nothing is skipped: the first target is one spacing ahead.
    EXPECT_GT(HeightAt(12.5f, 8 + kCell + ScrapingBlade::kTargetGap), kGround);
}

// A blade that comes into play standing in the ground, as a game loaded with the dozer in its cut brings it, has not
// moved there: its first frame works no ground, and the next one that moves works as ever.
TEST_F(ScrapingBladeTest, ABladeThatComesIntoPlayInTheGroundCutsNothingUntilItMoves) {
    Machine& spawned = SpawnToolMachine(
        R"(        ScrapingBlade: {stateMask: 4, arm: ../Arm, points: [[-0.4, 0, 0], [0, 0, 0], [0.4, 0, 0]],
                        debugDraw: false})");
    SetArm(0.5f);
    Place({12.5f, kGround - 0.1f, 8});
    const double before = GroundVolume();
    RunFrames(3);
    EXPECT_EQ(HeightAt(12.5f, 8), kGround) << "not cut where it stands";
    EXPECT_NEAR(GroundVolume(), before, 1e-6);
    EXPECT_FALSE(PartOf<ScrapingBlade>(spawned, "Body/Tool").IsSpeedLimitApplied());
    Place({12.5f, kGround - 0.1f, 8.05f});
    RunFrames(1);
    EXPECT_LT(HeightAt(12.5f, 8.05f), kGround) << "driven on, it cuts";
}

TEST_F(ScrapingBladeTest, HighGroundAheadHoldsTheVehicleBackAndIsNotCut) {
    SpawnBlade();
    for (const int cells : {5, 9}) {
        SCOPED_TRACE(cells);
        const float wall = 9 + static_cast<float>(cells) * kCell;
        SetHeightAt(12.1f, wall, kGround + 1.6f);
        SetHeightAt(12.5f, wall, kGround + 1.6f);
        SetHeightAt(12.9f, wall, kGround + 1.6f);
        Place({12.5f, kGround - 0.1f, 8.99f});
        RunFrames(1);
        Place({12.5f, kGround - 0.1f, 9});
        vehicle->active = false;
        RaiseArm(0.01f);
        machine->GetTransform().Find("Body/Tool")->GetGameObject().GetComponent<ScrapingBlade>()->WorkGround();
        EXPECT_TRUE(vehicle->active);
        EXPECT_EQ(vehicle->factor, vehicle->DefaultResistanceFactor());
        EXPECT_EQ(HeightAt(12.5f, 9), kGround);
        SetHeightAt(12.1f, wall, kGround);
        SetHeightAt(12.5f, wall, kGround);
        SetHeightAt(12.9f, wall, kGround);
    }
}

TEST_F(ScrapingBladeTest, ACappedCellBlocksThePlayersMachineAndTheLoadIsNeverCutUpward) {
    ScrapingBlade& blade = SpawnBlade();
    fleet->current = machine;
    // The first target of each point is capped: the whole load stays, and lands three spacings ahead.
    const float target = 8 + kCell + ScrapingBlade::kTargetGap;
    for (const float x : {12.1f, 12.5f, 12.9f}) {
        CapCellAt(x, target);
    }
    Place({12.5f, kGround - 0.1f, 8});
    RunFrames(1);
    const double before = GroundVolume();
    RaiseArm(0.01f);
    RunFrames(1);
    EXPECT_TRUE(machine->IsDriveBlocked());
    EXPECT_NEAR(GroundVolume(), before, 1e-4) << "the load is down, three spacings ahead";
    for (const float load : blade.pointLoads) {
        EXPECT_EQ(load, 0.0f);
    }
    // Lifted clear of the ground and moved on, the blade lays nothing more and raises no cell under itself.
    const double laid = GroundVolume();
    Place({12.5f, kGround + 0.2f, 8.1f});
    RaiseArm(0.01f);
    RunFrames(1);
    EXPECT_NEAR(GroundVolume(), laid, 1e-6);
    EXPECT_EQ(HeightAt(12.5f, 8.1f), kGround);
}

TEST_F(ScrapingBladeTest, ACappedCellUnderAPointIsNotCut) {
    SpawnBlade();
    fleet->current = machine;
    CapCellAt(12.5f, 8);
    Place({12.5f, kGround - 0.1f, 8});
    RunFrames(1);
    RaiseArm(0.01f);
    RunFrames(1);
    EXPECT_EQ(HeightAt(12.5f, 8), kGround);
    EXPECT_TRUE(machine->IsDriveBlocked());
}

TEST_F(ScrapingBladeTest, ReversingAfterACutSmoothsTheCellsBehind) {
    ScrapingBlade& blade = SpawnBlade();
    Place({12.5f, kGround - 0.1f, 8});
    RunFrames(1);
    RaiseArm(0.01f);
    RunFrames(1);
    ASSERT_TRUE(blade.pointCutting[1]);
    // A step in the ground behind the blade, which reversing evens out.
    SetHeightAt(12.5f, 8 - 2 * kCell, kGround + 0.3f);
    const double before = GroundVolume();
    Place({12.5f, kGround + 0.5f, 7.99f});
    RunFrames(1);
    EXPECT_LT(HeightAt(12.5f, 8 - 2 * kCell), kGround + 0.3f);
    EXPECT_NE(FlagsAt(12.5f, 8 - 2 * kCell) & kCellFirm, 0);
    EXPECT_NEAR(GroundVolume(), before, 1e-4) << "smoothing moves ground, it makes none";
    EXPECT_FALSE(blade.pointCutting[1]);
}

// ---- The blade that shoves ground aside ----------------------------------------------------------------------------

class GroundBladeTest : public GroundToolTest {
protected:
    GroundBlade& SpawnBlade(std::string_view settings) {
        Machine& spawned =
            SpawnToolMachine(fmt::format("        GroundBlade: {{stateMask: 4, bladePart: ../Arm{}}}", settings));
        return PartOf<GroundBlade>(spawned, "Body/Tool");
    }
};

TEST_F(GroundBladeTest, CutsToTheBladeAndHeapsHalfOnEitherSide) {
    SpawnBlade("");
    Place({12.5f, kGround + 1, 12.5f});
    RunFrames(1);
    const double before = GroundVolume();
    Place({12.5f, kGround - 0.3f, 12.51f});
    RunFrames(1);
    EXPECT_NEAR(HeightAt(12.5f, 12.51f), kGround - 0.3f, 1e-4f);
    EXPECT_EQ(FlagsAt(12.5f, 12.51f) & 0x11, 0x11);
    for (const float side : {-2 * kCell, 2 * kCell}) {
        EXPECT_NEAR(HeightAt(12.5f + side, 12.51f), kGround + 0.15f, 1e-4f);
        EXPECT_EQ(FlagsAt(12.5f + side, 12.51f) & 0x11, 0x11);
    }
    EXPECT_NEAR(GroundVolume(), before, 1e-4);
    // Standing still with the blade in the ground it digs no further.
    RunFrames(2);
    EXPECT_NEAR(GroundVolume(), before, 1e-4);
}

// A blade that comes into play standing in the ground, as a game loaded with the grader in its cut brings it (the
// save keeps heights to the centimetre, so the ground may come back a little above the edge), has not moved there from
// the world's origin: standing, it digs nothing and feeds no motion to the sound; driven on, it cuts as ever.
TEST_F(GroundBladeTest, ABladeThatComesIntoPlayInTheGroundCutsNothingUntilItMoves) {
    GroundBlade& blade = SpawnBlade("");
    Place({12.5f, kGround - 0.004f, 12.5f});
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        EXPECT_EQ(HeightAt(12.5f, 12.5f), kGround) << "not cut where it stands, frame " << frame;
        EXPECT_EQ(HeightAt(12.5f + 2 * kCell, 12.5f), kGround) << "nothing heaped beside it, frame " << frame;
        EXPECT_EQ(blade.Sound().input2, 0.0f) << frame;
    }
    Place({12.5f, kGround - 0.004f, 12.51f});
    RunFrames(1);
    EXPECT_NEAR(HeightAt(12.5f, 12.51f), kGround - 0.004f, 1e-5f) << "driven on, it cuts";
    EXPECT_NEAR(blade.Sound().input2, 0.01f, 1e-4f);
}

TEST_F(GroundBladeTest, SamplePointsSpreadAcrossTheBladeAndSkipCappedCells) {
    const struct {
        int count;
        std::vector<float> across;
    } cases[] = {{3, {-1, 0, 1}}, {4, {-2, -1, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        SpawnBlade(fmt::format(", sampleCount: {}, sampleSpacing: 1", c.count));
        Place({12.5f, kGround + 1, 12.5f});
        RunFrames(1);
        CapCellAt(12.5f + c.across.back(), 12.51f);
        Place({12.5f, kGround - 0.2f, 12.51f});
        RunFrames(1);
        for (const float x : c.across) {
            const float expected = x == c.across.back() ? kGround : kGround - 0.2f;
            EXPECT_NEAR(HeightAt(12.5f + x, 12.51f), expected, 1e-4f) << x;
        }
        EXPECT_EQ(HeightAt(12.5f - 3, 12.51f), kGround) << "no point lies beyond the row";
        Destroy(&machine->GetGameObject());
        RunFrames(1);
        tile = &table->CreateTile(0, 0, 0, true, 1, false, kGround);
    }
}

TEST_F(GroundBladeTest, ASideInTheSamplesOwnCellIsNotRaised) {
    // A blade only a cell wide: with its side points inside the cell it shoves nothing aside.
    GroundBlade& blade = SpawnBlade("");
    Place({12.5f, kGround + 1, 12.5f});
    RunFrames(1);
    const GroundCellCoord cell = CellAt(12.5f, 12.5f);
    Place({12.5f, kGround - 0.1f, 12.51f});
    // Turned so that "right" points straight up: both side points stand over the sample's own cell.
    machine->GetTransform().Find("Body/Tool")->SetRotation(Quaternion::Euler(0, 0, 90));
    RunFrames(1);
    EXPECT_TRUE(CellAt(blade.GetSamplePoint().x, blade.GetSamplePoint().z).Equals(cell));
    EXPECT_NEAR(tile->GetHeight(cell.col, cell.row), kGround - 0.1f, 1e-4f);
    EXPECT_EQ(HeightAt(12.5f + 2 * kCell, 12.51f), kGround);
    EXPECT_EQ(HeightAt(12.5f - 2 * kCell, 12.51f), kGround);
}

TEST_F(GroundBladeTest, AWideBladeHeapsBesideItsEndsAndNotOnTheGroundItsOtherPointsCut) {
    // Five points a cell apart: every side point of the three inner ones lands on another point's cell.
    SpawnBlade(fmt::format(", sampleCount: 5, sampleSpacing: {}", kCell));
    Place({12.5f, kGround + 1, 12.5f});
    RunFrames(1);
    Place({12.5f, kGround - 0.2f, 12.51f});
    RunFrames(1);
    for (int i = -2; i <= 2; ++i) {
        EXPECT_NEAR(HeightAt(12.5f + static_cast<float>(i) * kCell, 12.51f), kGround - 0.2f, 1e-4f) << i;
    }
    // Beyond each end, the two cells that the end points' outer sides reach take half of what those points cut.
    for (const int i : {-4, -3, 3, 4}) {
        EXPECT_NEAR(HeightAt(12.5f + static_cast<float>(i) * kCell, 12.51f), kGround + 0.1f, 1e-4f) << i;
    }
}

TEST_F(GroundBladeTest, TheSpeedIsLimitedOnlyWhileTheBladeIsLoweredPastItsThreshold) {
    const struct {
        float threshold;
        float position;
        bool limited;
    } cases[] = {{0.3f, 0.2f, true},  {0.3f, 0.4f, false}, {0.7f, 0.8f, true},
                 {0.7f, 0.6f, false}, {0.5f, 0.0f, false}, {0.5f, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " at " << c.position);
        GroundBlade& blade = SpawnBlade(fmt::format(", lowerThreshold: {}", c.threshold));
        SetArm(c.position);
        RunFrames(1);
        EXPECT_EQ(blade.IsSpeedLimited(), c.limited);
        EXPECT_EQ(machine->GetSpeedLimit(), c.limited ? blade.workSpeedLimit : 0.0f);
        if (c.limited) {
            SetArm(0.5f);
            RunFrames(1);
            EXPECT_EQ(machine->GetSpeedLimit(), 0.0f) << "raised again, the limit goes";
        }
        Destroy(&machine->GetGameObject());
        RunFrames(1);
    }
}

// ---- The roller drum -----------------------------------------------------------------------------------------------

class GroundSmootherTest : public GroundToolTest {
protected:
    /// A drum with one contact point at its centre, and dust.
    GroundSmoother& SpawnDrum(std::string_view dust = ", dust: Dust") {
        Machine& spawned = SpawnToolMachine(
            fmt::format(R"(        GroundSmoother: {{stateMask: 7, id: 3, contactPoints: [[0, 0, 0]]{}}}
        children:
          - name: Dust
            ParticleSystem: {{main: {{loop: true, playOnAwake: true, startLifetime: 1}}}})",
                        dust));
        return PartOf<GroundSmoother>(spawned, "Body/Tool");
    }
};

TEST_F(GroundSmootherTest, ARollingDrumEvensOutTheCellsThatItTouches) {
    GroundSmoother& drum = SpawnDrum();
    ASSERT_TRUE(drum.dust);
    EXPECT_FALSE(drum.dust->IsPlaying()) << "the dust waits for the switch";
    SetHeightAt(12.5f, 12.5f, kGround + 0.4f);
    const double before = GroundVolume();
    Place({12.5f, kGround + 0.05f, 12.5f});
    RunFrames(1);
    EXPECT_EQ(HeightAt(12.5f, 12.5f), kGround + 0.4f) << "switched off, it rolls without working";
    drum.Toggle();
    EXPECT_TRUE(drum.dust->IsPlaying());
    RunFrames(5);
    EXPECT_LT(HeightAt(12.5f, 12.5f), kGround + 0.2f);
    EXPECT_EQ(FlagsAt(12.5f, 12.5f) & (kCellChanged | kCellMarkGreen), kCellChanged | kCellMarkGreen);
    EXPECT_NEAR(GroundVolume(), before, 1e-4) << "smoothing moves ground, it makes none";
    EXPECT_TRUE(drum.IsOnGround());
}

TEST_F(GroundSmootherTest, OnlyPointsLessThanHalfACellAboveTheGroundTouchIt) {
    const float half = kCell / 2;
    const struct {
        float above;
        bool capped;
        bool smoothed;
    } cases[] = {{half, false, false}, {half - 0.01f, false, true}, {0.0f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.above);
        GroundSmoother& drum = SpawnDrum();
        SetHeightAt(12.5f, 12.5f, kGround + 0.4f);
        if (c.capped) {
            CapCellAt(12.5f, 12.5f);
        }
        // The surface under the point is the mean of the four cells around it.
        const float surface = table->GetHeightAt({12.5f, 0, 12.5f});
        drum.SetActive(true);
        Place({12.5f, surface + c.above, 12.5f});
        RunFrames(1);
        EXPECT_EQ(HeightAt(12.5f, 12.5f) < kGround + 0.4f, c.smoothed);
        EXPECT_EQ((FlagsAt(12.5f, 12.5f) & kCellMarkGreen) != 0, c.smoothed || c.capped) << "a capped cell is marked";
        Destroy(&machine->GetGameObject());
        RunFrames(1);
        tile = &table->CreateTile(0, 0, 0, true, 1, false, kGround);
    }
}

TEST_F(GroundSmootherTest, LeavingTheLoadedGroundSwitchesTheDrumOff) {
    GroundSmoother& drum = SpawnDrum();
    Place({12.5f, kGround, 12.5f});
    drum.SetActive(true);
    RunFrames(1);
    Place({-5, kGround, 12.5f});
    RunFrames(1);
    EXPECT_FALSE(drum.IsActive());
    EXPECT_FALSE(drum.IsOnGround());
    EXPECT_FALSE(drum.dust->IsPlaying());
}

TEST_F(GroundSmootherTest, TheMachineGoingOffStopsTheDustAndComingOnRestartsIt) {
    GroundSmoother& drum = SpawnDrum();
    Place({12.5f, kGround + 1, 12.5f});
    drum.SetActive(true);
    RunSeconds(1);
    EXPECT_GT(drum.Sound().input1, 0.3f) << "the sound eases up";
    ASSERT_TRUE(machine->SetState(Machine::kIdle));
    EXPECT_FALSE(drum.dust->IsPlaying());
    EXPECT_TRUE(drum.IsActive()) << "the switch outlives the machine's state";
    ASSERT_TRUE(machine->SetState(Machine::kDriving));
    EXPECT_TRUE(drum.dust->IsPlaying());
    EXPECT_EQ(drum.Sound().input1, 0.0f);

    // A drum without dust comes through the same changes.
    GroundSmoother& bare = SpawnDrum("");
    bare.SetActive(true);
    ASSERT_TRUE(machine->SetState(Machine::kIdle));
    ASSERT_TRUE(machine->SetState(Machine::kDriving));
    EXPECT_TRUE(bare.IsActive());
}

TEST_F(GroundSmootherTest, TheContactGridIsSampledInsideTheDrum) {
    // The roller's drum: a trigger capsule of its size, on the layer that nothing probes.
    Machine& roller = SpawnToolMachine(R"(        layer: 23
        MeshFilter: {mesh: models/vehicles/roller_drum}
        MeshRenderer: {materials: [materials/lit]}
        CapsuleCollider: {radius: 0.8, height: 2.1, direction: X, isTrigger: true}
        GroundSmoother: {stateMask: 7, boundsRenderer: ., contactCollider: .})");
    GroundSmoother& drum = PartOf<GroundSmoother>(roller, "Body/Tool");
    Place({12.5f, kGround + 0.8f, 12.5f});
    RunFixedSteps(1);
    RunFrames(1);
    ASSERT_GT(drum.contactPoints.size(), 100u);
    for (const Vector3& point : drum.contactPoints) {
        EXPECT_LE(point.y * point.y + point.z * point.z, 0.8f * 0.8f + 1e-3f);
        EXPECT_LE(std::abs(point.x), 1.05f + 0.8f);
    }
    // Switched on, its lowest points touch the ground under it.
    SetHeightAt(12.5f, 12.5f, kGround + 0.3f);
    drum.SetActive(true);
    RunFrames(3);
    EXPECT_LT(HeightAt(12.5f, 12.5f), kGround + 0.3f);
}

/// The content's rollers standing on level ground with their drums on: every cell under a drum's width is marked.
TEST_F(GroundSmootherTest, AContentRollersDrumMarksTheLevelGroundAcrossItsWholeWidth) {
    const struct {
        std::string_view prefab;
        std::string_view drum;
        float halfWidth;
        float radius;
        float x;
    } rollers[] = {
        {"machines/road_roller", "Body/Drum", 1.05f, 0.8f, 6.5f},
        {"machines/tandem_roller", "Body/Front Drum", 0.65f, 0.5f, 18.5f},
    };
    // The tile's level ground, as the rollers' wheels find it.
    Spawn(fmt::format("name: Floor\nBoxCollider: {{size: [25, 1, 25], center: [12.5, {}, 12.5]}}", kGround - 0.5f));
    for (const auto& roller : rollers) {
        SCOPED_TRACE(roller.prefab);
        Machine& spawned = SpawnMachine(
            fmt::format("name: Roller\nprefab: {}\nposition: [{}, {}, 12.5]\n", roller.prefab, roller.x, kGround));
        spawned.Activate();
        RunSeconds(1); // settled on its drums and wheels
        GroundSmoother& drum = PartOf<GroundSmoother>(spawned, roller.drum);
        ASSERT_TRUE(spawned.SetState(Machine::kWorking));
        drum.SetActive(true);
        RunFrames(3);
        const Vector3 centre = drum.GetTransform().Position();
        int marked = 0;
        int cells = 0;
        // The cells under the drum's rim, a little inside either end.
        for (float x = -roller.halfWidth + kCell; x <= roller.halfWidth - kCell; x += kCell) {
            const Vector3 under = drum.GetTransform().TransformPoint({x, 0, 0});
            ++cells;
            marked += (FlagsAt(under.x, under.z) & kCellMarkGreen) != 0 ? 1 : 0;
        }
        EXPECT_NEAR(centre.y, kGround + roller.radius, 0.1f) << "it stands on the ground";
        EXPECT_EQ(marked, cells) << "drum at " << centre.y - kGround << " m over the ground";
    }
}

TEST_F(GroundSmootherTest, TheSwitchIsSavedWithTheMachine) {
    GroundSmoother& drum = SpawnDrum();
    drum.SetActive(true);
    drum.WriteSaveState();
    const auto* record = dynamic_cast<const FlagStateRecord*>(drum.saveState.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, 3u);
    EXPECT_TRUE(record->flag);
    drum.SetActive(false);
    drum.ReadSaveState();
    EXPECT_TRUE(drum.IsActive());
    EXPECT_TRUE(drum.dust->IsPlaying());
    // A plain record leaves the switch as it is.
    drum.saveState = GameStateRecord::Create();
    drum.SetActive(false);
    drum.ReadSaveState();
    EXPECT_FALSE(drum.IsActive());
}

} // namespace
} // namespace sitework::test

namespace sitework::test {
namespace {

/// The dozer and the roller of the game's content, parked side by side on the site under the sun.
TEST_F(MachineTest, ShowsTheDozerAndTheRoller) {
    Spawn(fmt::format("name: Site\nchildren:\n{}{}{}", SunYaml("[40, -60, 0]"), kGroundYaml,
                      R"(  - name: Camera
    tag: MainCamera
    position: [9, 4.5, 13]
    rotation: [14, -140, 0]
    Camera: {fieldOfView: 45, farClipPlane: 600}
)"));
    Spawn("name: Ground\nBoxCollider: {size: [60, 1, 60], center: [0, -0.5, 0]}");
    Machine& dozer = SpawnMachine("name: Dozer\nprefab: machines/crawler_dozer\nposition: [-2.5, 0, 0]\n");
    Machine& roller = SpawnMachine("name: Roller\nprefab: machines/road_roller\nposition: [3.5, 0, 0]\n");
    dozer.Activate();
    roller.Activate();
    RunSeconds(1); // settled on their tracks and wheels
    PartOf<JointedMachinePart>(dozer, "Body/Blade").SnapToPosition(false, 0.3f);
    RunFrames(2);
    const auto picture = CapturePicture("dozer_and_roller");
    ASSERT_NE(picture, nullptr);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

/// The dozer's blade has a solid box on the working arms' layer: lifted under a slab of a building or of a parked
/// machine it stops at the slab, while through a slab on the ground tiles' layer, or on none (the plain's), it goes on
/// up, as its edge goes into the ground that it cuts.
TEST_F(MachineTest, TheDozersBladeStopsAtMachinesAndBuildingsAndPassesTheGround) {
    struct Case {
        int layer;
        bool stops;
    };
    Spawn("name: Ground\nBoxCollider: {size: [60, 1, 60], center: [0, -0.5, 0]}");
    Machine& dozer = SpawnMachine("name: Dozer\nprefab: machines/crawler_dozer\n");
    dozer.Activate();
    RunSeconds(1); // settled on its tracks
    JointedMachinePart& blade = PartOf<JointedMachinePart>(dozer, "Body/Blade");
    for (const Case& slab : {Case{PhysicsLayer::Building, true}, Case{PhysicsLayer::ParkedMachine, true},
                             Case{PhysicsLayer::Receiver, false}, Case{0, false}}) {
        SCOPED_TRACE(slab.layer);
        // Over the blade's top, which stands 1.7 m high at rest and 2.3 m lifted right up.
        GameObject& over = Spawn(fmt::format("name: Slab\nlayer: {}\nposition: [0, 2.05, 3.1]\n"
                                             "BoxCollider: {{size: [4, 0.2, 1.2]}}",
                                             slab.layer));
        RunFixedSteps(2);
        blade.SetNormalizedTarget({}, 1.0f);
        RunSeconds(6);
        if (slab.stops) {
            EXPECT_GT(blade.GetPosition(), blade.GetRestPosition() + 0.05f) << "it rose";
            EXPECT_LT(blade.GetPosition(), 0.9f) << "and stopped under the slab";
        } else {
            EXPECT_GT(blade.GetPosition(), 0.97f) << "on up through the slab";
        }
        blade.SetNormalizedTarget({}, blade.GetRestPosition());
        RunSeconds(6);
        Destroy(over);
        RunFixedSteps(2);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

} // namespace
} // namespace sitework::test
