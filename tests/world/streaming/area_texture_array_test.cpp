/*
 * Gives the cells around a focus a slice each in a texture array and reads back the matrix that
 * maps them. Assign takes a free slice or returns the one already held, and refuses when the array
 * is full or the cell is too far from the focus; Release frees the slice but leaves its matrix
 * entry. Applied pixels wait until they are taken for a device, and the last test follows that
 * queue.
 */
#include "engine_api/math/color.h"
#include "engine_api/rendering/pixel_texture.h"
#include "support/device_pixels.h"
#include "support/engine_test.h"
#include "world/streaming/area_texture_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {
namespace {

constexpr int kSize = 4;

std::vector<Color32> Picture(std::uint8_t alpha) {
    return std::vector<Color32>(kSize * kSize, Color32{0, 0, 0, alpha});
}

using AreaTextureArrayTest = test::EngineTest;

TEST_F(AreaTextureArrayTest, CellsTakeSlicesAndTheMatrixMapsThemAroundTheFocus) {
    AreaTextureArray areas(kSize);
    areas.SetFocus({10, 20});
    std::vector<int> slices;
    for (int i = 0; i < 4; ++i) {
        // Walks the block row by row from its lowest corner: i = 2 is cell (11, 19), i = 3 is (9,
        // 20).
        slices.push_back(areas.Assign({9 + i % 3, 19 + i / 3}, Picture(1)));
    }
    EXPECT_EQ(slices, (std::vector<int>{0, 1, 2, 3}));
    const int slice = areas.Assign({11, 19}, Picture(7));
    EXPECT_EQ(slice, 2) << "held already: the same slice, and its first pixels";
    areas.Apply();
    EXPECT_EQ(test::DevicePixels(*areas.Texture(), 2)[0].a, 1);
    EXPECT_EQ(areas.Assign({10, 21}, Picture(9)), 4);
    // Row and column are the cell's offset from the focus plus one: (10, 21) lies 0 and 1 away, so
    // row 1, column 2. Row 3 carries the focus itself in columns 2 and 3.
    EXPECT_EQ(areas.SlotMatrix()(1, 2), 4);
    EXPECT_EQ(areas.SlotMatrix()(2, 0), 2);
    EXPECT_EQ(areas.SlotMatrix()(3, 2), 10);
    EXPECT_EQ(areas.SlotMatrix()(3, 3), 20);

    EXPECT_TRUE(areas.Release({10, 21}));
    EXPECT_FALSE(areas.Release({10, 21}));
    EXPECT_EQ(areas.SlotMatrix()(1, 2), 4) << "a released cell's entry stays until it is written again";
}

TEST_F(AreaTextureArrayTest, AFullArrayRefusesAndALatePictureStaysOutOfTheMatrix) {
    AreaTextureArray areas(kSize);
    areas.SetFocus({0, 0});
    for (int i = 0; i < AreaTextureArray::kSlices; ++i) {
        ASSERT_EQ(areas.Assign({i % 3 - 1, i / 3 - 1}, Picture(1)), i);
    }
    EXPECT_EQ(areas.Assign({5, 5}, Picture(2)), AreaTextureArray::kNoSlot);

    // A picture whose load finished after the focus moved on, three cells away: dropped.
    areas.Release({-1, -1});
    const Matrix4x4 before = areas.SlotMatrix();
    // A slice is free after the release above, so it is the distance that refuses this cell and
    // not a full array.
    EXPECT_EQ(areas.Assign({3, 0}, Picture(3)), AreaTextureArray::kNoSlot);
    EXPECT_FALSE(areas.HasSlot({3, 0}));
    // The focus moves on while the slices still hold the old cells: those beyond the block stay out of the matrix.
    areas.SetFocus({2, 0});
    areas.UpdateMatrix();
    for (int column = 0; column < 3; ++column) {
        // With the focus at x = 2, row 0 is x = 1, whose cells were assigned at i = 2, 5 and 8.
        EXPECT_EQ(areas.SlotMatrix()(0, column), static_cast<float>(2 + 3 * column)) << "the cells of x = 1";
        EXPECT_EQ(areas.SlotMatrix()(1, column), before(1, column)) << "kept, not written by cells now too far";
    }
    EXPECT_EQ(areas.SlotMatrix()(3, 2), 2);
    EXPECT_EQ(areas.SlotMatrix()(3, 3), 0);
    EXPECT_EQ(areas.Assign({-1, -1}, Picture(4)), AreaTextureArray::kNoSlot) << "now too far as well";
}

TEST_F(AreaTextureArrayTest, ThePicturesLiveOnTheDeviceAndWhatWaitsForItNeverOutgrowsTheArray) {
    AreaTextureArray areas(kSize);
    areas.SetFocus({0, 0});
    Texture2DArray& texture = *areas.Texture();
    EXPECT_FALSE(texture.HoldsPixels());
    const std::vector<Color32> corner(4, Color32{0, 0, 0, 200});
    const auto write = [&](std::uint8_t lastAlpha) {
        ASSERT_EQ(areas.Assign({0, 0}, Picture(1)), 0);
        areas.Apply();
        // Written over before any device took them: only what shows last of each place waits to be sent.
        for (std::uint8_t alpha = 2; alpha <= lastAlpha; ++alpha) {
            // Each whole picture replaces the one still waiting for slice 0: with lastAlpha 40, 39
            // writes leave a single block.
            texture.SetPixels32(Picture(alpha), 0);
            texture.Apply();
        }
        texture.SetPixels32(1, 1, 2, 2, corner, 0);
        texture.SetPixels32(Picture(50), 1);
        texture.Apply();
        // Frees slice 0, so that the next call gets it again and passes the check at its start.
        areas.Release({0, 0});
    };
    write(40);
    const std::vector<PixelBlock> waiting = texture.TakeAppliedBlocks(false);
    ASSERT_EQ(waiting.size(), 3u) << "the last picture of slice 0, the corner over it, slice 1";
    EXPECT_EQ(waiting[0].pixels[0].a, 40);
    EXPECT_EQ(waiting[1].width, 2);
    EXPECT_EQ(waiting[2].slice, 1);

    write(39);
    const std::vector<Color32> first = test::DevicePixels(texture, 0);
    EXPECT_EQ(first[0].a, 39);
    // Pixel (1, 1) sits at index kSize + 1 = 5, the first one of the corner block.
    EXPECT_EQ(first[kSize + 1].a, 200) << "the corner, set after the whole slice, shows over it";
    EXPECT_EQ(test::DevicePixels(texture, 1)[0].a, 50);
    EXPECT_EQ(test::DevicePixels(texture, 2)[0].a, 0) << "a slice never written starts transparent";
    EXPECT_TRUE(texture.TakeAppliedBlocks(false).empty()) << "all was sent";
}

} // namespace
} // namespace sitework
