/// Blurs textures on the processor, and makes the Gaussian weights that brushes paint with.
#pragma once

#include "foundation/graphics/convolution_kernel.h"

#include <memory>

namespace sitework {

class Texture2D;

enum class BlurKind {
    None = 0,
    Box3 = 1,
    Gaussian5 = 2,
    Gaussian9 = 3,
    Gaussian11 = 4,
    Gaussian13 = 5,
    Diamond7 = 6,
};

class TextureBlur {
public:
    /// `None` gives the source itself; a kind outside the enumeration gives null.
    static std::shared_ptr<Texture2D> Blur(const std::shared_ptr<Texture2D>& source, BlurKind kind);

    /// A new texture of the source's size. Each channel is `bias + sum * factor`, limited to 0..255 and truncated;
    /// beyond the edges the edge pixels repeat.
    static std::shared_ptr<Texture2D> Convolve(const Texture2D& source, const ConvolutionKernel& kernel, int bias,
                                               double factor);

    /// Weights that sum to 1. A sigma of 0 or less, which brushes under three pixels ask for, gives the kernel that
    /// changes nothing: 1 at the centre. Throws `std::invalid_argument` for an even size.
    static ConvolutionKernel GaussianKernel(int size, double sigma);

    /// Fixed tables; their weights sum to 16, 159, 25 and 61.
    static ConvolutionKernel Kernel3x3();
    static ConvolutionKernel Kernel5x5();
    static ConvolutionKernel Kernel7x7();
    static ConvolutionKernel Kernel11x11();
};

} // namespace sitework
