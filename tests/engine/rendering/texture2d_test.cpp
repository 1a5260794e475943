#include "engine_api/rendering/texture2d.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(Texture2DTest, PngKeepsEveryPixelAndABrokenFileChangesNothing) {
    Texture2D picture(3, 2);
    picture.SetPixel32(2, 0, {10, 20, 30, 40});
    const std::vector<std::uint8_t> file = picture.EncodeToPNG();

    Texture2D loaded(1, 1);
    EXPECT_FALSE(loaded.LoadImage({}));
    EXPECT_FALSE(loaded.LoadImage(std::span(file).first(file.size() / 2)));
    EXPECT_EQ(loaded.Width(), 1);
    ASSERT_TRUE(loaded.LoadImage(file));
    EXPECT_EQ(loaded.GetPixels32(), picture.GetPixels32());
    ASSERT_TRUE(loaded.LoadImage(picture.EncodeToJPG()));
    EXPECT_EQ(loaded.Format(), TextureFormat::RGB24);
}

TEST(Texture2DTest, CoordinatesFollowTheWrapModeButBlocksMustFit) {
    Texture2D picture(4, 4);
    picture.SetPixel(-1, 4, Color::Red());
    EXPECT_EQ(picture.GetPixel(3, 0), Color::Red());
    picture.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(picture.GetPixel(9, -9), Color::Red());
    EXPECT_THROW(picture.GetPixels(3, 3, 2, 1), std::invalid_argument);
    EXPECT_THROW(picture.SetPixels32(std::vector<Color32>(15)), std::invalid_argument);
}

} // namespace
} // namespace sitework
