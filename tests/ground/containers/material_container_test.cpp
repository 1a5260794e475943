#include "career/save/save_slot_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/io/file_store.h"
#include "ground/containers/material_container.h"
#include "ground/containers/material_container_group.h"
#include "ground/pouring/particle_transfer.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sitework::test {
namespace {

/// A bucket's load of loose soil.
class TestBucket final : public Behaviour, public IMaterialContainer {
public:
    double volume = 1.0;

    double GetVolume() const override { return volume; }
    void SetVolume(double value) override { volume = std::clamp(value, 0.0, 1.0); }
    float GetCapacity() const override { return 1.0f; }
    float GetFillRatio() const override { return static_cast<float>(volume); }
    void SetFillRatio(float ratio) override { volume = ratio; }
    float GetVolumeUnit() const override { return 0.04f; }
    int GetLoadState() const override { return volume > 0 ? 2 : 0; }
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    static void DescribeFields(FieldTable<TestBucket>&) {}
};
SITEWORK_COMPONENT(TestBucket);

/// The hinge of a tipping body, held at an angle.
class TestTipJoint final : public Behaviour, public IJointedPart {
public:
    float angle = 0;

    void ToggleBetweenPositions() override {}
    void ReloadInputAxis() override {}
    bool HasActiveInput() const override { return false; }
    bool IsSkippedForDriveBlock() const override { return true; }
    void CollectBlockingJoints(std::vector<Ref<IJointedPart>>&) override {}
    void ShowBlockedPreview() override {}
    float GetCurrentAngle() const override { return angle; }

    static void DescribeFields(FieldTable<TestTipJoint>&) {}
};
SITEWORK_COMPONENT(TestTipJoint);

/// A tipper whose body carries a bed of 4 x 2 m in 16 x 8 cells, heaped to 1 m in its middle, that takes materials 2
/// and 4; `machine` adds to the machine's settings and `more` to the body's children (lines indented by six).
std::string TipperYaml(std::string_view machine, std::string_view more) {
    return fmt::format(R"(name: Tipper
InertiaTunedMachine: {{machineKind: 1, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6{}}}
children:
  - name: Body
    Rigidbody: {{mass: 40, isKinematic: true}}
    MachineComponent: {{stateMask: 6, id: 1, order: 0}}
    children:
      - {{name: Bounds, layer: 17, BoxCollider: {{size: [1, 1, 1], isTrigger: true}}}}
      - name: Bed
        MaterialContainer: {{stateMask: 7, acceptedMaterials: [2, 4], capacity: 25, minCorner: [-1, 0, -2],
                            maxCorner: [1, 0, 2], cellCount: {{col: 16, row: 8}}, profileRowStart: 0.5,
                            profileRowEnd: 0.5, profileColumnStart: 0.5, profileColumnEnd: 0.5, profileCentre: 1,
                            dumpFrom: {{col: 10, row: 0}}, dumpTo: {{col: 0, row: 2}}}}
{})",
                       machine, more);
}

/// A machine with a 4 x 2 m body of 16 x 8 cells whose heap rises to 1 m in its middle.
class MaterialContainerTest : public EngineTest {
protected:
    MaterialContainerTest() {
        // A bed saves its load in the selected slot's folder.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Spawn("GroundTileManager: {}");
        RunFrames(2);
        Machine& machine =
            *Spawn(TipperYaml("",
                              "      - {name: Group, MaterialContainerGroup: {stateMask: 7, containers: [../Bed]}}\n"))
                 .GetComponent<Machine>();
        machine.Setup(nullptr);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << "a new bed starts empty without an error";
        bed = machine.GetTransform().Find("Body/Bed")->GetGameObject().GetComponent<MaterialContainer>().Get();
        group = machine.GetTransform().Find("Body/Group")->GetGameObject().GetComponent<MaterialContainerGroup>().Get();
    }

    TemporaryDirectory folder;
    MaterialContainer* bed = nullptr;
    MaterialContainerGroup* group = nullptr;
};

TEST_F(MaterialContainerTest, AnEmptyBedHoldsNothingAndFillsByRatio) {
    EXPECT_EQ(bed->GetVolume(), 0.0);
    EXPECT_EQ(bed->GetFillRatio(), 0.0f);
    EXPECT_EQ(bed->RemoveMaterial(-1), 0.0);
    EXPECT_TRUE(bed->AcceptsMaterial(4));
    EXPECT_FALSE(bed->AcceptsMaterial(6));

    bed->SetFillRatio(0.5f);
    EXPECT_NEAR(bed->GetVolume(), 12.5, 0.01);
    EXPECT_EQ(bed->GetLoadState(), 2) << "the first accepted material";
    EXPECT_TRUE(bed->AcceptsMaterial(2));
    EXPECT_FALSE(bed->AcceptsMaterial(4)) << "one material at a time";

    EXPECT_NEAR(group->GetVolume(), bed->GetVolume(), 1e-9);
    EXPECT_EQ(group->GetLoadState(), 2);
    EXPECT_FALSE(group->ShowsIndicator());
    EXPECT_THROW(group->GetVolumeUnit(), std::logic_error);
}

TEST_F(MaterialContainerTest, ALoadSavedUnderTheMachinesIdComesBackWithTheMachine) {
    // Machine 7's tipper, loaded and saved; the same machine made again, as loading the game makes it, reads it back.
    const std::string kTipper = TipperYaml(", record: {id: 7}", "");
    auto makeBed = [&] {
        Machine& machine = *Spawn(kTipper).GetComponent<Machine>();
        machine.Setup(nullptr);
        return machine.GetTransform().Find("Body/Bed")->GetGameObject().GetComponent<MaterialContainer>();
    };
    const Ref<MaterialContainer> saved = makeBed();
    saved->SetFillRatio(0.5f);
    saved->WriteSaveState();
    ASSERT_EQ(saved->SavePath().filename(), "7_Body.bed");
    ASSERT_TRUE(std::filesystem::exists(saved->SavePath()));

    const Ref<MaterialContainer> loaded = makeBed();
    EXPECT_NEAR(loaded->GetVolume(), 12.5, 0.01);
    EXPECT_EQ(loaded->GetLoadState(), saved->GetLoadState());
}

TEST_F(MaterialContainerTest, RemovesFromTheDumpingRectangleInItsOrderAndNoMore) {
    bed->SetFillRatio(0.5f);
    GroundTile& top = bed->GetTile()->GetTopTile();
    const float first = top.GetOwnHeight(10, 0);
    const float next = top.GetOwnHeight(9, 0);
    const double cellArea = top.GetCellArea();
    const double taken = bed->RemoveMaterial(-first * cellArea);
    EXPECT_NEAR(taken, first * cellArea, 1e-6);
    EXPECT_EQ(top.GetOwnHeight(10, 0), 0.0f) << "column 10 of row 0 goes first";
    EXPECT_EQ(top.GetOwnHeight(9, 0), next);

    const double before = bed->GetVolume();
    const double all = bed->RemoveMaterial(-1000);
    EXPECT_LT(all, before) << "only the rectangle's cells give material";
    EXPECT_NEAR(bed->GetVolume(), before - all, 1e-6);
}

TEST_F(MaterialContainerTest, WhatABucketPoursInAndTheBedTipsOutIsNeitherLostNorMade) {
    constexpr float kGround = 10.0f;
    GroundTileTable& table = GroundTileManager::Table();
    GroundTile& ground = table.CreateTile(0, 0, 0, true, 1, false, kGround);
    const auto heap = [&] {
        double added = 0;
        for (const GroundTile* layer = &ground; layer; layer = layer->Child()) {
            for (const GroundCell& cell : layer->Cells()) {
                added += (layer->IsRootLayer() ? cell.height - kGround : cell.height) * layer->GetCellArea();
            }
        }
        return added;
    };
    GameObject& bucketObject = Spawn("TestBucket: {}\nParticleTransfer: {}");
    TestBucket& bucket = *bucketObject.GetComponent<TestBucket>();
    ParticleTransfer& pour = *bucketObject.GetComponent<ParticleTransfer>();
    pour.OnInitialize();
    pour.Bind(bucket);
    ParticleTransfer& spill = *Spawn("ParticleTransfer: {}").GetComponent<ParticleTransfer>();
    spill.OnInitialize();
    spill.Bind(*bed);

    // The bucket empties into the middle of the body, a carrier at a time.
    while (bucket.volume > 0 && pour.DeliverAt({0, 0.5f, 0})) {
    }
    EXPECT_EQ(bucket.volume, 0.0);
    EXPECT_NEAR(bed->GetVolume(), 1.0, 0.01);
    // A carrier of the body asks for half a cubic metre, more than its dumping edge now holds: only what lies there
    // goes.
    int carriers = 0;
    while (carriers < 100 && spill.DeliverAt({12.5f, kGround, 12.5f})) {
        ++carriers;
    }
    EXPECT_GT(carriers, 0);
    EXPECT_GT(heap(), 0.0);
    EXPECT_LT(bed->GetVolume(), 1.0);
    EXPECT_NEAR(bucket.volume + bed->GetVolume() + heap(), 1.0, 0.01) << "conserved within 1%";
}

TEST_F(MaterialContainerTest, ATippedBedPoursHalfACubicMetreACarrierWhateverItsSize) {
    constexpr float kGround = 10.0f;
    GroundTileManager::Table().CreateTile(0, 0, 0, true, 1, false, kGround);
    ParticleTransfer& spill = *Spawn("ParticleTransfer: {}").GetComponent<ParticleTransfer>();
    spill.OnInitialize();
    spill.Bind(*bed);
    bed->SetFillRatio(1.0f);
    const double full = bed->GetVolume();
    ASSERT_TRUE(spill.DeliverAt({12.5f, kGround, 12.5f}));
    EXPECT_NEAR(full - bed->GetVolume(), ParticleTransfer::kContainerShare, 1e-4);
    ASSERT_TRUE(spill.DeliverAt({12.5f, kGround, 12.5f}));
    EXPECT_NEAR(full - bed->GetVolume(), 2 * ParticleTransfer::kContainerShare, 1e-4)
        << "a 25 m3 body empties in 50 carriers, over three seconds at 15 a second";
}

/// The game's tipping body on a machine of its own: 16 x 32 cells, its tail (row 0) the dumping edge, on a hinge, with
/// loose soil sliding in it as the game's ground types have it.
class TipperBodyTest : public MaterialContainerTest {
protected:
    static constexpr float kGround = 10.0f;

    TipperBodyTest() {
        table.CreateTile(0, 0, 0, true, 1, false, kGround);
        table.groundTypes = {{.id = 2, .slides = true, .slopeThreshold = 0.2f, .slideRate = 12}};
        table.slidingEnabled = true;
        Machine& machine = *Spawn(R"(name: Tipper
InertiaTunedMachine: {machineKind: 1, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6, record: {id: 8}}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - name: Tipping Body
        TestTipJoint: {}
        MaterialContainer: {stateMask: 7, acceptedMaterials: [2, 4, 6], tipPart: ., capacity: 10, tipAngleLimit: 15,
                            dumpFrom: {col: 0, row: 0}, dumpTo: {col: 15, row: 2}, profileRowStart: 0.5,
                            profileRowEnd: 1.2, profileColumnStart: 0.9, profileColumnEnd: 0.9, profileCentre: 1.25,
                            minCorner: [-1.14, 0, 0.05], maxCorner: [1.14, 0, 4.85], cellCount: {col: 16, row: 32}}
)")
                                .GetComponent<Machine>();
        machine.Setup(nullptr);
        GameObject& body = machine.GetTransform().Find("Body/Tipping Body")->GetGameObject();
        tipper = body.GetComponent<MaterialContainer>().Get();
        hinge = body.GetComponent<TestTipJoint>().Get();
        spill = Spawn("ParticleTransfer: {}").GetComponent<ParticleTransfer>().Get();
        spill->OnInitialize();
        spill->Bind(*tipper);
    }

    /// A frame of the game at 30 a second: the body looks at its hinge, its load slides.
    void Frame() {
        tipper->OnMachineUpdate();
        table.Update(1.0f / 30, false);
        RunFrames(1);
    }

    GroundTileTable& table = GroundTileManager::Table();
    MaterialContainer* tipper = nullptr;
    TestTipJoint* hinge = nullptr;
    ParticleTransfer* spill = nullptr;
};

TEST_F(TipperBodyTest, BucketsTippedIntoTheLoweredBodySettleIntoAHeapWithinItsSlopesAndItsPlan) {
    GameObject& bucketObject = Spawn("TestBucket: {}\nParticleTransfer: {}");
    TestBucket& bucket = *bucketObject.GetComponent<TestBucket>();
    ParticleTransfer& pour = *bucketObject.GetComponent<ParticleTransfer>();
    pour.OnInitialize();
    pour.Bind(bucket);
    // Six cubic metres, each bucket over the same spot in the middle of the body, a second apart, as an excavator
    // loads it.
    constexpr int kBuckets = 6;
    for (int load = 0; load < kBuckets; ++load) {
        bucket.volume = 1.0;
        while (bucket.volume > 0 && pour.DeliverAt({0, 0.5f, 2.45f})) {
        }
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
    }
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_NEAR(tipper->GetVolume(), kBuckets, 0.01 * kBuckets) << "none is lost or made";

    // No spikes: every two by two cells differ by no more than loose soil stands, and the heap keeps to the planned
    // surface that the walls shape (what comes to rest on its top may stand up to one such step above it).
    const GroundTile& top = tipper->GetTile()->GetTopTile();
    const std::vector<float>& plan = tipper->GetTile()->Data().targetHeights;
    float steepest = 0;
    float overPlan = 0;
    float highest = 0;
    for (std::int32_t row = 0; row < top.cellsZ; ++row) {
        for (std::int32_t col = 0; col < top.cellsX; ++col) {
            const float surface = top.GetHeight(col, row);
            highest = std::max(highest, surface);
            overPlan = std::max(overPlan, surface - plan[static_cast<std::size_t>(top.Index(col, row))]);
            if (col > 0 && row > 0) {
                const auto [low, high] = std::minmax({surface, top.GetHeight(col - 1, row), top.GetHeight(col, row - 1),
                                                      top.GetHeight(col - 1, row - 1)});
                steepest = std::max(steepest, high - low);
            }
        }
    }
    EXPECT_LE(steepest, 0.2f + 0.02f);
    EXPECT_LE(overPlan, 0.2f);
    EXPECT_GT(highest, 1.0f) << "heaped in the middle, not spread thin";
}

TEST_F(TipperBodyTest, AFullBodyTippedEmptiesWholeAsItsLoadSlidesToTheTail) {
    tipper->AddMaterial(6.6); // the supplier's silo fills it so far
    const double full = tipper->GetVolume();
    ASSERT_NEAR(full, 6.6, 0.05);

    // Lowered, its load lies as the silo put it: its edge gives what lies there and no more.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    while (spill->DeliverAt({12.5f, kGround, 12.5f})) {
    }
    const double edgeOnly = full - tipper->GetVolume();
    EXPECT_LT(edgeOnly, 0.6 * full);

    // Raised to 45 degrees, as the game's body tips, the rest slides down and pours: about 30 carriers a second.
    hinge->angle = 45;
    for (int second = 0; second < 20 && tipper->GetVolume() > 0.01; ++second) {
        for (int i = 0; i < 30; ++i) {
            Frame();
            spill->DeliverAt({12.5f, kGround, 12.5f});
        }
    }
    EXPECT_LT(tipper->GetVolume(), 0.01 * full) << "the whole load leaves, not only what lay on the edge";
}

} // namespace
} // namespace sitework::test
