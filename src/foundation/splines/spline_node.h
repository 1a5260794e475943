/// One control point of a `SplinePath`, with the cubic of the segment that starts at it:
/// P(t) = a + b t + c t² + d t³ for t from 0 to 1.
#pragma once

#include "engine_api/math/vector3.h"

#include <array>
#include <optional>

namespace sitework {

struct SplineNode {
    static constexpr int kSampleCount = 11;

    Vector3 position;
    Vector3 a;
    Vector3 b;
    Vector3 c;
    Vector3 d;
    /// Arc length of this node's segment, and from the start of the path to its end.
    float length = 0.0f;
    float cumulativeLength = 0.0f;
    /// Positions at t = 0, 0.1, ... 1, for whoever draws the path.
    std::optional<std::array<Vector3, kSampleCount>> samples;

    constexpr Vector3 Evaluate(float t) const { return a + (b + (c + d * t) * t) * t; }
    constexpr Vector3 FirstDerivative(float t) const { return b + (c * 2.0f + d * (3.0f * t)) * t; }
    constexpr Vector3 SecondDerivative(float t) const { return c * 2.0f + d * (6.0f * t); }
    constexpr Vector3 ThirdDerivative() const { return d * 6.0f; }
    float Speed(float t) const { return FirstDerivative(t).Magnitude(); }
    /// Zero where the segment stands still.
    Vector3 Tangent(float t) const { return FirstDerivative(t).Normalized(); }

    float SegmentLength() const { return PartialLength(0.0f, 1.0f); }
    /// By five-point Gauss-Legendre integration of the speed.
    float PartialLength(float t0, float t1) const;
    /// Measures the segment, adds it to the running total and keeps both; gives the new total.
    float AccumulateLength(float runningTotal);

    /// False when the node already has its sample buffer.
    bool EnsureSampleBuffer();
    void FillSamples();
};

} // namespace sitework
