// Integrals of a float function over an interval: the trapezoid rule, Romberg's method and the five-point Gauss-
// Legendre rule that the spline paths measure their arc lengths with.
#include "foundation/math/numeric_integration.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace sitework::NumericIntegration {

float Trapezoid(const Integrand& f, int count, float a, float b) {
    if (count < 2) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const float fa = f(a);
    const float fb = f(b);
    float sum = (fa + fb) * 0.5f;
    const float h = (b - a) / static_cast<float>(count - 1);
    for (int i = 2; i < count; ++i) {
        sum += f(a + h * static_cast<float>(i - 1));
    }
    return h * sum;
}

float Romberg(const Integrand& f, int rows, float a, float b) {
    if (rows <= 0) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // The previous row of the triangle and the one being built.
    std::vector<float> previous(static_cast<std::size_t>(rows));
    std::vector<float> current(static_cast<std::size_t>(rows));
    const float fa = f(a);
    const float fb = f(b);
    float h = b - a;
    previous[0] = h * 0.5f * (fa + fb);
    int newPoints = 1;
    for (int row = 1; row < rows; ++row) {
        float sum = 0.0f;
        for (int k = 1; k <= newPoints; ++k) {
            sum += f(a + h * (static_cast<float>(k) - 0.5f));
        }
        current[0] = (h * sum + previous[0]) * 0.5f;
        // The factor is a 32-bit integer; past 16 rows it overflows, as the method's own limit.
        std::uint32_t factor = 4;
        for (int column = 0; column < row; ++column) {
            const auto w = static_cast<float>(static_cast<std::int32_t>(factor));
            current[static_cast<std::size_t>(column + 1)] =
                (w * current[static_cast<std::size_t>(column)] - previous[static_cast<std::size_t>(column)]) /
                (w - 1.0f);
            factor *= 4;
        }
        std::copy(current.begin(), current.begin() + row + 1, previous.begin());
        h *= 0.5f;
        newPoints *= 2;
    }
    return previous[static_cast<std::size_t>(rows - 1)];
}

} // namespace sitework::NumericIntegration
