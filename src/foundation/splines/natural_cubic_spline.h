/// A natural cubic path: continuous first and second derivatives through every control point, with no bend at the
/// ends of an open path. Every edit solves the whole (cyclic, when closed) tridiagonal system again.
#pragma once

#include "foundation/splines/spline_path.h"

#include <vector>

namespace sitework {

class NaturalCubicSpline : public SplinePath {
public:
    /// On a new game object of its own, without control points.
    static NaturalCubicSpline& Create();
    static NaturalCubicSpline& Create(const std::vector<Vector3>& points, SplineLoopMode mode);

    void Recompute();

protected:
    void RecomputeAll() override { Recompute(); }
    /// Every point shapes every cubic: the whole system is solved again.
    void Reshape(int /*index*/) override { Recompute(); }

private:
    void SolveOpen();
    void SolveClosed();
    /// The cubic from P[k] to `next` with end slopes D[k] and `nextSlope`.
    void SetSegment(int k, const Vector3& next, const Vector3& slope, const Vector3& nextSlope);
};

} // namespace sitework
