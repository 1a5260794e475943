/// A uniform Catmull-Rom path (tension 0.5): each segment depends on four neighbouring control points only, so an
/// edit recomputes at most four segments.
#pragma once

#include "foundation/splines/spline_path.h"

#include <vector>

namespace sitework {

class CatmullRomSpline : public SplinePath {
public:
    /// On a new game object of its own, without control points.
    static CatmullRomSpline& Create();
    static CatmullRomSpline& Create(const std::vector<Vector3>& points, SplineLoopMode mode);

    void ComputeSegment(int segment);

protected:
    void RecomputeAll() override;
    /// The at most four segments whose cubics use the point.
    void Reshape(int index) override;
};

} // namespace sitework
