/*
 * Checks a texture's pixels on their way in and out: through image files, through single
 * coordinates and blocks, and through the blocks handed over for the device. A format that lacks a
 * channel reads it as 255, whatever was written. Where the pixels live on the device only, they
 * are set, then applied, then taken as blocks to be sent.
 */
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
    // Half a file still begins like a PNG but ends too early. The width of 1 checked next shows
    // that neither failure touched the picture.
    EXPECT_FALSE(loaded.LoadImage(std::span(file).first(file.size() / 2)));
    EXPECT_EQ(loaded.Width(), 1);
    ASSERT_TRUE(loaded.LoadImage(file));
    EXPECT_EQ(loaded.GetPixels32(), picture.GetPixels32());
    // JPG has no alpha, so the picture takes on a format without it.
    ASSERT_TRUE(loaded.LoadImage(picture.EncodeToJPG()));
    EXPECT_EQ(loaded.Format(), TextureFormat::RGB24);
}

TEST(Texture2DTest, CoordinatesFollowTheWrapModeButBlocksMustFit) {
    Texture2D picture(4, 4);
    picture.SetPixel(-1, 4, Color::Red());
    // A texture repeats until told otherwise: with 4 pixels each way, x = -1 becomes 3 and y = 4
    // becomes 0.
    EXPECT_EQ(picture.GetPixel(3, 0), Color::Red());
    picture.SetWrapMode(TextureWrapMode::Clamp);
    // Clamped, 9 stops at 3 and -9 at 0, which is the pixel set above.
    EXPECT_EQ(picture.GetPixel(9, -9), Color::Red());
    // Two pixels from x = 3 would reach x = 4, past the last column: a block throws instead of
    // wrapping or clamping.
    EXPECT_THROW(picture.GetPixels(3, 3, 2, 1), std::invalid_argument);
    EXPECT_THROW(picture.SetPixels32(std::vector<Color32>(15)), std::invalid_argument);
}

TEST(Texture2DTest, ABlockKeepsTheChannelsOfTheFormatWhereverThePixelsLive) {
    const std::vector<Color32> block{{10, 20, 30, 40}, {50, 60, 70, 80}};
    const struct {
        TextureFormat format;
        Color32 second;
    } cases[] = {{TextureFormat::RGBA32, {50, 60, 70, 80}},
                 {TextureFormat::RGB24, {50, 60, 70, 255}},
                 {TextureFormat::Alpha8, {255, 255, 255, 80}}};
    for (const auto& [format, second] : cases) {
        Texture2D inMemory(3, 2, format);
        inMemory.SetPixels32(1, 1, 2, 1, block);
        EXPECT_EQ(inMemory.GetPixel32(2, 1), second) << static_cast<int>(format);
        EXPECT_EQ(inMemory.GetPixel32(0, 1), inMemory.GetPixel32(0, 0)) << "the pixel before the block is untouched";

        Texture2D onDevice(3, 2, format, false, PixelHome::DeviceOnly);
        onDevice.SetPixels32(1, 1, 2, 1, block);
        onDevice.Apply();
        const std::vector<PixelBlock> sent = onDevice.TakeAppliedBlocks(false);
        ASSERT_EQ(sent.size(), 1u);
        // The first pixel is read from the texture in memory, so both homes must reduce the same
        // block to the same colours.
        EXPECT_EQ(sent[0].pixels, (std::vector<Color32>{inMemory.GetPixel32(1, 1), second}));
    }
}

TEST(Texture2DTest, AWholeSliceGivenUpIsSentAsItCameAsItsFormatStoresIt) {
    const std::vector<std::pair<TextureFormat, Color32>> cases{{TextureFormat::RGBA32, {1, 2, 3, 4}},
                                                               {TextureFormat::RGB24, {1, 2, 3, 255}},
                                                               {TextureFormat::Alpha8, {255, 255, 255, 4}}};
    for (const auto& [format, stored] : cases) {
        Texture2D onDevice(2, 2, format, false, PixelHome::DeviceOnly);
        std::vector<Color32> slice(4, Color32{1, 2, 3, 4});
        // Moving a vector hands over its storage, so the address is noted before the move to be
        // compared with what is sent.
        const Color32* const given = slice.data();
        onDevice.SetPixels32(std::move(slice), 0);
        onDevice.Apply();
        const std::vector<PixelBlock> sent = onDevice.TakeAppliedBlocks(false);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].pixels.data(), given) << "no copy, format " << static_cast<int>(format);
        EXPECT_EQ(sent[0].pixels, std::vector<Color32>(4, stored)) << static_cast<int>(format);
        EXPECT_EQ(sent[0].width, 2);
        EXPECT_EQ(sent[0].height, 2);
        EXPECT_THROW(onDevice.SetPixels32(std::vector<Color32>(3), 0), std::invalid_argument)
            << "too few for the slice";
    }
}

} // namespace
} // namespace sitework
