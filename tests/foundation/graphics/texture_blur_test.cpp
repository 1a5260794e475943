/*
 * Tests TextureBlur from its kernels up to whole images. Kernels are checked for their sum and
 * symmetry, flat images show that a blur neither shifts the colour nor darkens the edges, and a
 * single bright pixel pins the exact arithmetic of Convolve.
 */
#include "engine_api/rendering/texture2d.h"
#include "foundation/graphics/texture_blur.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

std::shared_ptr<Texture2D> Filled(int width, int height, Color32 color) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(width * height), color));
    return texture;
}

TEST(TextureBlur, GaussianKernelsAreNormalisedAndSymmetric) {
    EXPECT_EQ(TextureBlur::GaussianKernel(1, 1.0)(0, 0), 1.0);
    const ConvolutionKernel kernel = TextureBlur::GaussianKernel(9, 3.0);
    EXPECT_NEAR(kernel.Sum(), 1.0, 1e-12);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Mirroring the rows and swapping rows with columns together imply mirrored columns
            // too, so these two checks cover the full symmetry.
            EXPECT_EQ(kernel(row, column), kernel(8 - row, column));
            EXPECT_EQ(kernel(row, column), kernel(column, row));
            EXPECT_LE(kernel(row, column), kernel(4, 4));
        }
    }
}

TEST(TextureBlur, SmallBrushesGetTheKernelThatChangesNothing) {
    // Brushes ask for sigma = size / 3 in whole numbers, which is 0 below three.
    for (const double sigma : {0.0, -1.0}) {
        // A Gaussian divides by sigma squared, so 0 needs a case of its own: all the weight goes
        // to the centre cell.
        const ConvolutionKernel kernel = TextureBlur::GaussianKernel(3, sigma);
        EXPECT_EQ(kernel(1, 1), 1.0);
        EXPECT_EQ(kernel.Sum(), 1.0);
    }
    // An even size has no centre cell, and a size of 0 has no cells at all.
    EXPECT_THROW(TextureBlur::GaussianKernel(4, 1.0), std::invalid_argument);
    EXPECT_THROW(TextureBlur::GaussianKernel(0, 1.0), std::invalid_argument);
}

TEST(TextureBlur, KeepsUniformImagesAndRepeatsTheEdges) {
    const Color32 color{200, 100, 50, 255};
    for (const BlurKind kind : {BlurKind::Box3, BlurKind::Gaussian5, BlurKind::Gaussian9, BlurKind::Gaussian11,
                                BlurKind::Gaussian13, BlurKind::Diamond7}) {
        // A 1 by 1 image is smaller than the kernels, so nearly all of their weight falls on
        // repeated edge pixels.
        for (const auto& [width, height] : {std::pair{1, 1}, std::pair{64, 16}}) {
            const auto blurred = TextureBlur::Blur(Filled(width, height, color), kind);
            ASSERT_EQ(blurred->Width(), width);
            for (const Color32 pixel : blurred->GetPixels32()) {
                // A channel may come out one lower but not higher, which leaves room for a sum
                // just under the colour being cut to a whole number.
                EXPECT_LE(color.r - pixel.r, 1);
                EXPECT_LE(pixel.r, color.r);
                EXPECT_LE(color.a - pixel.a, 1);
            }
        }
    }
    const auto source = Filled(2, 2, color);
    // None hands back the very same texture, not a copy. Values outside the enum give null and do
    // not throw.
    EXPECT_EQ(TextureBlur::Blur(source, BlurKind::None), source);
    EXPECT_EQ(TextureBlur::Blur(source, static_cast<BlurKind>(7)), nullptr);
    EXPECT_EQ(TextureBlur::Blur(source, static_cast<BlurKind>(-1)), nullptr);
}

TEST(TextureBlur, ConvolutionSpreadsAndClampsChannels) {
    auto texture = Filled(3, 1, {0, 0, 0, 0});
    texture->SetPixel32(1, 0, {160, 0, 0, 0});
    const auto blurred = TextureBlur::Convolve(*texture, TextureBlur::Kernel3x3(), 0, 1.0 / 16);
    // The right column of the kernel holds 4 of 16 over its three rows and the middle one 8, so
    // the bright 160 gives 40 beside it and 80 in place.
    EXPECT_EQ(blurred->GetPixel32(0, 0).r, 40) << "2 of 16 from each of the three rows, which repeat";
    EXPECT_EQ(blurred->GetPixel32(1, 0).r, 80);
    // The offset is added after scaling, and the result is held between 0 and 255: 640 + 250
    // becomes 255, and 0 - 5 becomes 0 where a bare byte would wrap around.
    EXPECT_EQ(TextureBlur::Convolve(*texture, TextureBlur::Kernel3x3(), 250, 1.0)->GetPixel32(0, 0).r, 255);
    EXPECT_EQ(TextureBlur::Convolve(*texture, TextureBlur::Kernel3x3(), -5, 1.0)->GetPixel32(0, 0).g, 0);
}

} // namespace

} // namespace sitework
