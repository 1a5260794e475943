/// Integrals of a float function over an interval: the trapezoid rule, Romberg's method and the five-point
/// Gauss-Legendre rule that the spline paths measure their arc lengths with. Single precision throughout.
#pragma once

#include <concepts>
#include <functional>

namespace sitework::NumericIntegration {

using Integrand = std::function<float(float)>;

/// The five-point rule on [-1, 1].
inline constexpr float kGaussAbscissas[5] = {0.0f, -0.53846931f, 0.53846931f, -0.90617985f, 0.90617985f};
inline constexpr float kGaussWeights[5] = {0.56888889f, 0.47862867f, 0.47862867f, 0.23692689f, 0.23692689f};

/// Over `count` evenly spaced points; fewer than 2 give NaN.
float Trapezoid(const Integrand& f, int count, float a, float b);
/// A triangle of `rows` rows; fewer than 1 give NaN.
float Romberg(const Integrand& f, int rows, float a, float b);

/// Exactly five calls of `f`, no allocation; exact for polynomials up to degree 9.
template <class F>
    requires std::invocable<F&, float>
float GaussLegendre(F&& f, float a, float b) {
    const float half = (b - a) * 0.5f;
    const float mid = (a + b) * 0.5f;
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        sum += kGaussWeights[i] * static_cast<float>(f(mid + half * kGaussAbscissas[i]));
    }
    return half * sum;
}

} // namespace sitework::NumericIntegration
