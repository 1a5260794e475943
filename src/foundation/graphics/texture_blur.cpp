// Blurs textures on the processor, and makes the Gaussian weights that brushes paint with.
#include "foundation/graphics/texture_blur.h"

#include "engine_api/rendering/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sitework {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Each factor is one over the weight sum of its table, which keeps an evenly coloured area at its
// brightness. It must change together with the table.
constexpr double kBox3Factor = 1.0 / 16;
constexpr double kGaussian5Factor = 0.006289308176100629; // 1 / 159
constexpr double kDiamond7Factor = 0.04;                  // 1 / 25

/// Ones where |row| + |column| reaches no further than the radius.
ConvolutionKernel Diamond(int size) {
    // For size 7 the radius is 3 and the rows hold 1, 3, 5, 7, 5, 3 and 1 ones, 25 in all.
    ConvolutionKernel kernel(size);
    const int radius = kernel.Radius();
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            kernel(row, column) = std::abs(row - radius) + std::abs(column - radius) <= radius ? 1.0 : 0.0;
        }
    }
    return kernel;
}

// The limit has to come before the cast, since converting a double outside the range of the byte
// is undefined in C++.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

} // namespace

// `None` shares the caller's texture instead of copying it, so later changes to the result also
// show in the source. The other kinds read `source` and need it non-null.
std::shared_ptr<Texture2D> TextureBlur::Blur(const std::shared_ptr<Texture2D>& source, BlurKind kind) {
    switch (kind) {
    case BlurKind::None: return source;
    case BlurKind::Box3: return Convolve(*source, Kernel3x3(), 0, kBox3Factor);
    case BlurKind::Gaussian5: return Convolve(*source, Kernel5x5(), 0, kGaussian5Factor);
    // Gaussian weights already sum to 1, hence the factor of 1.0 here, unlike the integer tables.
    case BlurKind::Gaussian9: return Convolve(*source, GaussianKernel(9, 3.0), 0, 1.0);
    case BlurKind::Gaussian11: return Convolve(*source, GaussianKernel(11, 3.0), 0, 1.0);
    case BlurKind::Gaussian13: return Convolve(*source, GaussianKernel(13, 4.0), 0, 1.0);
    case BlurKind::Diamond7: return Convolve(*source, Kernel7x7(), 0, kDiamond7Factor);
    }
    return nullptr;
}

std::shared_ptr<Texture2D> TextureBlur::Convolve(const Texture2D& source, const ConvolutionKernel& kernel, int bias,
                                                 double factor) {
    const int width = source.Width();
    const int height = source.Height();
    const int size = kernel.Size();
    const int radius = kernel.Radius();
    const std::vector<Color32>& pixels = source.GetPixels32();
    // Results go into a buffer of their own, because later pixels still need the unblurred values
    // of their neighbours.
    std::vector<Color32> blurred(pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double red = 0, green = 0, blue = 0, alpha = 0;
            for (int k = 0; k < size; ++k) {
                // Positions outside the image are pulled back to the edge, so edge pixels count
                // several times. With the 3x3 table at pixel (0, 0), the corner pixel gets the
                // weights 1 + 2 + 2 + 4 = 9 of 16.
                const int row = std::clamp(y + k - radius, 0, height - 1) * width;
                for (int l = 0; l < size; ++l) {
                    const Color32 pixel =
                        pixels[static_cast<std::size_t>(row + std::clamp(x + l - radius, 0, width - 1))];
                    const double weight = kernel(k, l);
                    red += pixel.r * weight;
                    green += pixel.g * weight;
                    blue += pixel.b * weight;
                    alpha += pixel.a * weight;
                }
            }
            // The bias is added after scaling, in units of 0..255, and it shifts alpha as well as
            // the colours.
            blurred[static_cast<std::size_t>(y * width + x)] = {
                Channel(bias + red * factor), Channel(bias + green * factor), Channel(bias + blue * factor),
                Channel(bias + alpha * factor)};
        }
    }
    auto result = std::make_shared<Texture2D>(width, height);
    result->SetPixels32(blurred);
    result->Apply();
    return result;
}

ConvolutionKernel TextureBlur::GaussianKernel(int size, double sigma) {
    ConvolutionKernel kernel(size);
    const int half = size / 2;
    // Written as a negation so that a NaN sigma lands here too. Going on with a sigma of 0 would
    // divide by zero below.
    if (!(sigma > 0.0)) {
        kernel(half, half) = 1.0;
        return kernel;
    }
    double sum = 0.0;
    for (int i = -half; i <= half; ++i) {
        for (int j = -half; j <= half; ++j) {
            const int squared = i * i + j * j;
            const double weight = std::exp(-squared / (2 * sigma * sigma)) / (kTwoPi * sigma * sigma);
            kernel(i + half, j + half) = weight;
            sum += weight;
        }
    }
    // The square cuts off the tails of the bell curve, so the raw weights do not sum to exactly 1
    // and are rescaled. For size 3 and sigma 1 the centre ends near 0.204, each side near 0.124
    // and each corner near 0.075.
    const double scale = 1.0 / sum;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            kernel(row, column) *= scale;
        }
    }
    return kernel;
}

ConvolutionKernel TextureBlur::Kernel3x3() {
    return ConvolutionKernel(3, {1, 2, 1, 2, 4, 2, 1, 2, 1});
}

ConvolutionKernel TextureBlur::Kernel5x5() {
    return ConvolutionKernel(5, {2, 4, 5, 4, 2, 4, 9, 12, 9, 4, 5, 12, 15, 12, 5, 4, 9, 12, 9, 4, 2, 4, 5, 4, 2});
}

ConvolutionKernel TextureBlur::Kernel7x7() {
    return Diamond(7);
}

// Radius 5 gives 61 ones, so `Convolve` needs a factor of 1 / 61 with it to keep the brightness.
ConvolutionKernel TextureBlur::Kernel11x11() {
    return Diamond(11);
}

} // namespace sitework
