/*
 * Pours loose material out of a test container of one cubic metre and checks where it lands and
 * that none is lost or made. Some tests call DeliverAt for single carriers, so that the amounts
 * can be reckoned, while the stream tests spawn a bucket with a particle system and let time run.
 * A delivery moves volume from the bound container to a ground tile or a deposit, or is refused
 * and leaves the container as it was. The last fixture digs a trench to check the height at which
 * a stream starts.
 */
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "ground/pouring/particle_transfer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/installations/material_deposit.h"
#include "machines/core/i_material_container.h"
#include "support/engine_test.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace sitework::test {
namespace {

/// A bucket's worth of loose material, and nothing else. Emptied, it forgets its material, as a bucket does.
class TestSource final : public Behaviour, public IMaterialContainer {
public:
    double volume = 1.0;
    int material = 2;

    double GetVolume() const override { return volume; }
    // Reaching zero clears the material, and volume added later does not bring it back. A transfer
    // that empties the container and then returns a part would leave a load of no kind. Tests that
    // write `volume` directly bypass this.
    void SetVolume(double value) override {
        volume = std::clamp(value, 0.0, 1.0);
        if (volume <= 0) {
            material = 0;
        }
    }
    // With a capacity of 1, fill ratio and volume are the same number, and a tenth of the capacity
    // is 0.1.
    float GetCapacity() const override { return 1.0f; }
    float GetFillRatio() const override { return static_cast<float>(volume); }
    void SetFillRatio(float ratio) override { volume = ratio; }
    float GetVolumeUnit() const override { return 0.04f; }
    int GetLoadState() const override { return volume > 0 ? material : 0; }
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    static void DescribeFields(FieldTable<TestSource>&) {}
};
SITEWORK_COMPONENT(TestSource);

class ParticleTransferTest : public EngineTest {
protected:
    static constexpr float kGround = 10.0f;

    ParticleTransferTest() {
        Spawn("GroundTileManager: {}");
        RunFrames(2);
        table = &GroundTileManager::Table();
        tile = &table->CreateTile(0, 0, 0, true, 1, false, kGround);
        GameObject& object = Spawn("TestSource: {}\nParticleTransfer: {}");
        source = object.GetComponent<TestSource>().Get();
        transfer = object.GetComponent<ParticleTransfer>().Get();
        // Nothing can be delivered before this: Bind gives the transfer the container it draws
        // from.
        transfer->OnInitialize();
        transfer->Bind(*source);
    }

    /// A bucket of its own at the point, mouth down and pouring.
    GameObject& SpawnPouringBucket(const Vector3& at) {
        GameObject& bucket = Spawn(fmt::format(R"(name: Bucket
position: [{}, {}, {}]
rotation: [90, 0, 0]
TestSource: {{}}
ParticleTransfer: {{particles: .}}
ParticleSystem: {{main: {{startLifetime: 3, startSpeed: 1}}, shape: {{type: Sphere, radius: 0.1}}}}
)",
                                               at.x, at.y, at.z));
        const Ref<ParticleTransfer> stream = bucket.GetComponent<ParticleTransfer>();
        stream->OnInitialize();
        stream->Bind(*bucket.GetComponent<TestSource>());
        stream->SetPouring(true);
        return bucket;
    }

    // Sums the height gained in each layer times the cell area. Root cells count from zero, so the
    // starting 10 m is taken off there, while a child layer's cells hold only their own thickness:
    // a root cell at 10.2 and a child cell at 0.2 each add 0.2 times the area. Root ground dug
    // below 10 m would count as negative.
    double VolumeAdded() const {
        double added = 0;
        for (const GroundTile* layer = tile; layer; layer = layer->Child()) {
            for (const GroundCell& cell : layer->Cells()) {
                added += (layer->IsRootLayer() ? cell.height - kGround : cell.height) * layer->GetCellArea();
            }
        }
        return added;
    }

    GroundTileTable* table = nullptr;
    GroundTile* tile = nullptr;
    TestSource* source = nullptr;
    ParticleTransfer* transfer = nullptr;
};

TEST_F(ParticleTransferTest, SpreadsEachCarrierOverAGaussianSquare) {
    // The 49 weights form a square of 7 by 7 cells with index 24 in its middle (3 * 7 + 3). A sum
    // other than 1 would make or lose material with each carrier.
    const std::vector<double>& kernel = transfer->GetSpreadKernel();
    ASSERT_EQ(kernel.size(), 49u);
    EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0), 1.0, 1e-12);
    EXPECT_EQ(*std::max_element(kernel.begin(), kernel.end()), kernel[24]) << "the centre gets the most";
}

TEST_F(ParticleTransferTest, WhatLeavesTheSourceLandsAsGroundOfItsKind) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(transfer->DeliverAt({12.5f, kGround, 12.5f}));
    }
    EXPECT_NEAR(source->volume, 0.6, 1e-4) << "a tenth of the capacity a carrier";
    EXPECT_NEAR(VolumeAdded(), 1.0 - source->volume, 1e-4);
    EXPECT_EQ(tile->GetTopTile().GetGroundType(), 1) << "loose soil lands as soil";
}

TEST_F(ParticleTransferTest, RefusesWhatCannotLandAndKeepsTheShareOfCappedCells) {
    source->material = 123;
    EXPECT_FALSE(transfer->DeliverAt({12.5f, kGround, 12.5f}));
    EXPECT_EQ(source->volume, 1.0);

    // A material that pours is put back, so that the next refusal can come only from the capped
    // cells.
    source->material = 2;
    for (GroundCell& cell : tile->Cells()) {
        cell.SetFlags(kCellHeightCap);
    }
    EXPECT_FALSE(transfer->DeliverAt({12.5f, kGround, 12.5f}));
    EXPECT_EQ(source->volume, 1.0) << "nothing is taken for cells that receive nothing";
}

TEST_F(ParticleTransferTest, TheLastShareKeepsWhatFoundNoRoomPourable) {
    // The last of the load, less than a carrier's amount, lands half on capped cells: what comes back still pours.
    source->volume = 0.05;
    // Caps columns 0 to 63 of 128 in each row. The point at x = 12.5 lies at the edge of that
    // half, so part of the spread finds no room; x = 14 is far enough past it for the rest to
    // land.
    for (int row = 0; row < 128; ++row) {
        for (int col = 0; col < 64; ++col) {
            tile->Cells()[static_cast<std::size_t>(col + row * 128)].SetFlags(kCellHeightCap);
        }
    }
    EXPECT_TRUE(transfer->DeliverAt({12.5f, kGround, 12.5f}));
    ASSERT_GT(source->volume, 0.0);
    // Taking all 0.05 and then putting the refused part back would pass through zero, where the
    // container forgets its material, and the second delivery would have nothing to pour.
    EXPECT_EQ(source->GetLoadState(), 2) << "the bucket still knows what it holds";
    EXPECT_NEAR(VolumeAdded() + source->volume, 0.05, 1e-5);
    EXPECT_TRUE(transfer->DeliverAt({14.0f, kGround, 12.5f}));
    EXPECT_NEAR(source->volume, 0.0, 1e-6);
    EXPECT_NEAR(VolumeAdded(), 0.05, 1e-5) << "all of it on the ground";
}

TEST_F(ParticleTransferTest, CanPourOverAFreeCellOfATileOrOverTheWorldWithinTheRay) {
    Spawn("PhysicsLayerConfig: {}");
    Spawn("name: Ground\nBoxCollider: {size: [20, 1, 20], center: [-50, 0, 0]}");
    // The box spans x from -60 to -40 with its top at 0.5, so it lies 4.5 m under the second point
    // below and 59.5 m under the third.
    const auto pours = [&](Vector3 at) {
        transfer->GetTransform().SetPosition(at);
        RunFrames(1);
        return transfer->CanPour();
    };
    EXPECT_TRUE(pours({12.5f, kGround + 2, 12.5f})) << "over a tile, with no world under it";
    EXPECT_TRUE(pours({-50, 5, 0})) << "over the world, off every tile";
    EXPECT_FALSE(pours({-50, 60, 0})) << "the world lies beyond the ray";
    EXPECT_FALSE(pours({200, 5, 200})) << "over neither";
    for (GroundCell& cell : tile->Cells()) {
        cell.SetFlags(kCellHeightCap);
    }
    EXPECT_FALSE(pours({12.5f, kGround + 2, 12.5f})) << "over a capped cell";
}

TEST_F(ParticleTransferTest, AStreamOntoAFloorWithoutGroundKeepsItsLoadAndSaysSo) {
    LocalizationManager::LoadTexts(true);
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    // A yard's floor slab off every ground tile, and a bucket pouring onto it from 3 m.
    Spawn("name: Floor\nposition: [-50, 0, 0]\nBoxCollider: {size: [20, 1, 20]}");
    const Ref<TestSource> load = SpawnPouringBucket({-50, 3, 0}).GetComponent<TestSource>();
    RunSeconds(2);
    EXPECT_EQ(load->volume, 1.0) << "nothing left the bucket";
    EXPECT_EQ(PopupManager::Instance()->toastView->label->GetText(), "There is nothing here to pour onto.");
}

TEST_F(ParticleTransferTest, AStreamOntoASlabFlushWithTheGroundLandsOnTheGround) {
    LocalizationManager::LoadTexts(true);
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    // A slab over the tile, as a plain laid level with a plot: its top 0.1 m over the ground counts as the ground,
    // 0.6 m over it is a floor of its own. Each is poured onto apart from the other.
    for (const auto& [top, lands, x] : {std::tuple{0.1f, true, 6.0f}, std::tuple{0.6f, false, 19.0f}}) {
        // The slab is 0.2 m thick, so its centre goes 0.1 m under the wanted top: at 10.0 for a
        // top of 10.1, at 10.5 for 10.6. Centred on x = 6 and x = 19, the two cover 2 to 10 and 15
        // to 23 and do not overlap.
        GameObject& slab = Spawn(fmt::format("name: Slab\nposition: [{}, {}, 12.5]\nBoxCollider: {{size: [8, 0.2, 8]}}",
                                             x, kGround + top - 0.1f));
        GameObject& bucket = SpawnPouringBucket({x, kGround + 3, 12.5f});
        const Ref<TestSource> load = bucket.GetComponent<TestSource>();
        RunSeconds(3);
        if (lands) {
            EXPECT_LT(load->volume, 0.9) << "the load pours";
            // A delivery takes from the load only what lands, so the sum stays 1 whether or not
            // the bucket has run out after three seconds.
            EXPECT_NEAR(VolumeAdded() + load->volume, 1.0, 1e-4) << "onto the ground, none lost";
        } else {
            EXPECT_EQ(load->volume, 1.0) << "nothing left the bucket";
            EXPECT_EQ(PopupManager::Instance()->toastView->label->GetText(), "There is nothing here to pour onto.");
        }
        // Both go before the next pass, or the first stream could still be pouring beside the
        // second.
        Destroy(&bucket);
        Destroy(&slab);
        RunFrames(1);
    }
}

TEST_F(ParticleTransferTest, APlaceThatBuysMaterialTakesOneMaterialOnly) {
    Spawn("LocationManager: {}");
    const Ref<MaterialDeposit> deposit = Spawn("MaterialDeposit: {}").GetComponent<MaterialDeposit>();
    RunFrames(1);
    EXPECT_TRUE(transfer->DeliverToDeposit(*deposit, Vector3::Zero()));
    EXPECT_TRUE(transfer->DeliverToDeposit(*deposit, Vector3::Zero()));
    EXPECT_EQ(deposit->GetMaterialType(), 2);
    EXPECT_NEAR(deposit->GetCollectedAmount(), 0.2, 1e-6) << "a tenth of the capacity a carrier";
    EXPECT_NEAR(source->volume + deposit->GetCollectedAmount(), 1.0, 1e-6) << "what left the source was sold";

    source->material = 4;
    EXPECT_FALSE(transfer->DeliverToDeposit(*deposit, Vector3::Zero()));
    EXPECT_NEAR(source->volume, 0.8, 1e-6) << "gravel is not taken where soil is collected";
    // Gone unpaid with no company to pay, as the deposit reports.
    Destroy(&deposit->GetGameObject());
    RunFrames(1);
    TakeErrors();
}

/// A flat tile at 10 m with the ground's rendering, which gives it its collider, and a trench dug 1 m deep across
/// columns 60 to 89.
class PourOnDugGroundTest : public EngineTest {
protected:
    static constexpr float kGround = 10.0f;
    static constexpr float kCell = GroundTileTable::kCellSize;

    PourOnDugGroundTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("GroundRenderer: {priority: 2, groundTypes: [{id: 1}]}");
        RunFrames(3);
        GroundTileTable& table = GroundTileManager::Table();
        GroundTile& tile = table.CreateTile(0, 0, 0, true, 1, false, kGround);
        // Rows 30 to 99 of these columns go down by 1 m, which puts the floor at 9 m with the
        // ground around it still at 10 m.
        for (int col = 60; col < 90; ++col) {
            for (int row = 30; row < 100; ++row) {
                tile.AddHeight(col, row, 1, false, -1.0f);
            }
        }
        // The pending count is read anew after each update, and as many fixed steps are run. The
        // test casts rays at the ground's physics, which has to have caught up with the digging by
        // then.
        for (int update = 0; update < 2; ++update) {
            table.Update(1.0f / 30, false);
            RunFixedSteps(static_cast<int>(GroundCollider::PendingCount()));
        }
    }
};

TEST_F(PourOnDugGroundTest, AStreamHeldDownInTheCutStartsACarriersSizeOverTheGroundThatCarriesTheMachines) {
    // A bucket emptied against the trench's walls and on its floor, held 0.3 m into the ground: its stream is lifted
    // out to a carrier's size over the ground's physics, neither inside the ground (whence its carriers fall on
    // through it) nor high over the bucket.
    for (const float col : {59.5f, 59.9f, 60.5f, 61.2f, 88.8f, 89.6f, 90.1f, 90.6f}) {
        // The first four columns lie on either side of the wall at 60, the last four on either
        // side of the wall at 90. Row 64.5 is well away from the trench's ends.
        SCOPED_TRACE(fmt::format("at column {}", col));
        const float x = col * kCell;
        const float z = 64.5f * kCell;
        // The ray runs from 15 m down to 5 m, past the floor at 9 m. The height is taken from the
        // physics and not from the cells, because the stream has to clear the surface that its
        // carriers meet.
        const auto hit = Physics::Raycast(Ray({x, kGround + 5, z}, Vector3::Down()), 10);
        ASSERT_TRUE(hit);
        GameObject& bucket = Spawn(
            fmt::format("position: [{}, {}, {}]\nTestSource: {{}}\nParticleTransfer: {{}}", x, hit->point.y - 0.3f, z));
        const Ref<ParticleTransfer> stream = bucket.GetComponent<ParticleTransfer>();
        stream->OnInitialize();
        stream->Bind(*bucket.GetComponent<TestSource>());
        stream->SetPouring(true);
        // No frame runs after SetPouring, so the lift has to happen inside that call: where the
        // ray hits the floor at 9 m, from 8.7 m to 9.25 m.
        EXPECT_NEAR(stream->GetTransform().Position().y, hit->point.y + 0.25f, 0.005f);
        Destroy(&bucket);
    }
}

} // namespace
} // namespace sitework::test
