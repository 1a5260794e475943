/// A square table of weights with an odd side, centred on the pixel that it makes.
#pragma once

#include <vector>

namespace sitework {

class ConvolutionKernel {
public:
    /// Throws `std::invalid_argument` for a side that is not odd and positive.
    explicit ConvolutionKernel(int size);
    /// Row by row; throws `std::invalid_argument` when the weights do not fill an odd square.
    ConvolutionKernel(int size, std::vector<double> weights);

    int Size() const { return size; }
    int Radius() const { return (size - 1) / 2; }

    double& operator()(int row, int column) { return weights[static_cast<std::size_t>(row * size + column)]; }
    double operator()(int row, int column) const { return weights[static_cast<std::size_t>(row * size + column)]; }

    double Sum() const;

private:
    int size;
    std::vector<double> weights;
};

} // namespace sitework
