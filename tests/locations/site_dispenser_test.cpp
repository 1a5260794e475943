/*
 * Checks the arithmetic of a dispenser without a scene: how a price is rounded to a bill, and how
 * a share of material is spread over a load bed. SpreadOnBed returns the amount that really
 * landed, which the tests compare with the amount given and with what the layers hold.
 */
#include "ground/pouring/particle_transfer.h"
#include "ground/tiles/ground_tile.h"
#include "locations/installations/site_dispenser.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// A root layer of cells of 1 m, lying in no table, as a load bed's stack is.
std::unique_ptr<GroundTile> Bed(std::int32_t cells) {
    auto root = GroundTile::CreateTileObject();
    root->Init({.cells = {cells, cells},
                .groundType = 3,
                .skipParentCopy = true,
                .sizeX = static_cast<float>(cells),
                .sizeZ = static_cast<float>(cells)});
    return root;
}

TEST(SiteDispenserBill, ThePriceGoesToTheNearestWholeAmountHalvesToEven) {
    struct Case {
        float price;
        std::int32_t billed;
    };
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2, while 2.51 is past the
    // half and gives 3.
    for (const Case c : {Case{0.49f, 0}, Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{2.51f, 3}}) {
        EXPECT_EQ(SiteDispenser::RoundPrice(c.price), c.billed) << c.price;
    }
}

TEST(SiteDispenserSpread, AShareLandsWholeInTheMiddleOfABedAndOnlyItsInsidePartAtAnEdge) {
    constexpr std::int32_t kSize = 7;
    // Both are integers, so kSize / 3 passes 2.
    const std::vector<double> kernel = ParticleTransfer::GaussianKernel(kSize, kSize / 3);
    constexpr std::uint8_t kGravel = 4;

    const auto middle = Bed(16);
    // A kernel of 7 reaches 3 cells to each side, from 5 to 11 here, well within the 16 cells.
    const double whole = SiteDispenser::SpreadOnBed(middle->GetTopTile(), 8, 8, kGravel,
                                                    SiteDispenser::kAmountPerParticle, kernel, kSize, 1.0f);
    EXPECT_NEAR(whole, SiteDispenser::kAmountPerParticle, 1e-6);

    const auto corner = Bed(16);
    // Around cell 0 only offsets 0 to 3 fall on the bed along each axis; the rest is left out of
    // the returned amount.
    const double part = SiteDispenser::SpreadOnBed(corner->GetTopTile(), 0, 0, kGravel,
                                                   SiteDispenser::kAmountPerParticle, kernel, kSize, 1.0f);
    EXPECT_GT(part, 0.0);
    EXPECT_LT(part, 0.5 * SiteDispenser::kAmountPerParticle) << "three quarters of the square lie outside";
}

TEST(SiteDispenserSpread, ManySharesOfOneMaterialGoIntoOneLayerOverTheBed) {
    constexpr std::int32_t kSize = 7;
    const std::vector<double> kernel = ParticleTransfer::GaussianKernel(kSize, kSize / 3);
    constexpr std::uint8_t kGravel = 4;
    const auto bed = Bed(16);
    double added = 0;
    for (int i = 0; i < 50; ++i) {
        // The centres run from 4 to 11, so the kernel covers cells 1 to 14 at most and no share
        // loses anything over an edge. The top tile is asked for each time, because the first
        // share puts a gravel layer over the bed.
        added += SiteDispenser::SpreadOnBed(bed->GetTopTile(), 4 + i % 8, 8, kGravel, SiteDispenser::kAmountPerParticle,
                                            kernel, kSize, 1.0f);
    }
    int layers = 0;
    double held = 0;
    for (const GroundTile* layer = bed.get(); layer; layer = layer->Child()) {
        ++layers;
        // The root is the bed itself, so its heights must not count as spread material.
        if (!layer->IsRootLayer()) {
            for (const GroundCell& cell : layer->Cells()) {
                held += cell.height * layer->GetCellArea();
            }
        }
    }
    EXPECT_EQ(layers, 2) << "the bed and one layer of gravel";
    // The tolerance is wider than for a single share, since 50 rounding errors add up.
    EXPECT_NEAR(added, 50 * SiteDispenser::kAmountPerParticle, 1e-4);
    EXPECT_NEAR(held, added, 1e-4) << "the bed holds what was spread";
}

} // namespace
} // namespace sitework
