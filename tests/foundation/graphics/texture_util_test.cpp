/*
 * Turns and scales small textures whose pixels spell out their own source position, so that a
 * wrong mapping shows up as the coordinates it took instead. The rotations hand back a new texture
 * and leave the source as it was, while the scaler resizes the texture it is given.
 */
#include "engine_api/rendering/texture2d.h"
#include "foundation/graphics/texture_scaler.h"
#include "foundation/graphics/texture_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sitework {

namespace {

/// Each pixel's red is its column and green its row, so that a pixel says where it came from.
Texture2D Numbered(int width, int height) {
    Texture2D texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
        }
    }
    return texture;
}

Color32 From(int x, int y) {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255};
}

TEST(TextureUtil, TurnsAQuarterAndAHalf) {
    const Texture2D source = Numbered(4, 2);
    const auto quarter = TextureUtil::RotateClockwise(source);
    ASSERT_EQ(quarter->Width(), 2);
    ASSERT_EQ(quarter->Height(), 4);
    EXPECT_EQ(quarter->Format(), TextureFormat::RGB24);
    // A quarter turn reads target (x, y) from source (3 - y, x): target (1, 0) comes from (3, 1)
    // and target (0, 3) from (0, 0).
    EXPECT_EQ(quarter->GetPixel32(0, 0), From(3, 0));
    EXPECT_EQ(quarter->GetPixel32(1, 0), From(3, 1)) << "the bottom row is the right column, bottom up";
    EXPECT_EQ(quarter->GetPixel32(0, 3), From(0, 0));

    const auto half = TextureUtil::Rotate180(source);
    ASSERT_EQ(half->Width(), 4);
    EXPECT_EQ(half->GetPixel32(0, 0), From(3, 1));
    EXPECT_EQ(half->GetPixel32(3, 1), From(0, 0));

    std::map<std::string, std::string> table{{"a", "first"}};
    TextureUtil::AddIfAbsent(table, std::string("a"), std::string("second"));
    // The key was there already, so its first value stays.
    EXPECT_EQ(table["a"], "first");
}

TEST(TextureScaler, SamplesTheNearestOrBlends) {
    Texture2D point = Numbered(4, 4);
    TextureScaler::Point(point, 2, 2);
    ASSERT_EQ(point.Width(), 2);
    // Halving 4 to 2 steps two source pixels at a time, so target column 1 reads column 2.
    EXPECT_EQ(point.GetPixel32(0, 0), From(0, 0));
    EXPECT_EQ(point.GetPixel32(1, 0), From(2, 0));
    EXPECT_EQ(point.GetPixel32(0, 1), From(0, 2));
    EXPECT_EQ(point.GetPixel32(1, 1), From(2, 2));

    Texture2D bilinear = Numbered(3, 3);
    TextureScaler::Bilinear(bilinear, 2, 2);
    // The value fits a step of (3 - 1) / 2 = 1 source pixel, which lands on a pixel and leaves
    // nothing to blend.
    EXPECT_EQ(bilinear.GetPixel32(1, 1), From(1, 1));

    Texture2D line = Numbered(1, 3);
    TextureScaler::Bilinear(line, 4, 2);
    EXPECT_EQ(line.GetPixel32(3, 1), From(0, 1)) << "one pixel wide: the edge repeats";
}

} // namespace

} // namespace sitework
