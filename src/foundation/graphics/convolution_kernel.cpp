// A square table of weights with an odd side, centred on the pixel that it makes.
#include "foundation/graphics/convolution_kernel.h"

#include <numeric>
#include <stdexcept>
#include <string>

namespace sitework {

namespace {

int OddSize(int size) {
    if (size <= 0 || size % 2 == 0) {
        throw std::invalid_argument("A kernel needs an odd side, not " + std::to_string(size));
    }
    return size;
}

} // namespace

ConvolutionKernel::ConvolutionKernel(int size)
    : size(OddSize(size)), weights(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {}

ConvolutionKernel::ConvolutionKernel(int size, std::vector<double> values)
    : size(OddSize(size)), weights(std::move(values)) {
    if (weights.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {
        throw std::invalid_argument("A kernel's weights must fill its square");
    }
}

double ConvolutionKernel::Sum() const {
    return std::accumulate(weights.begin(), weights.end(), 0.0);
}

} // namespace sitework
