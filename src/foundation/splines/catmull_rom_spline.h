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

    void SetLoopMode(SplineLoopMode mode) override;
    void InsertFirst(const Vector3& point) override { InsertPoint(0, point); }
    void AddPoint(const Vector3& point) override;
    void RemovePoint(int index) override;
    void ClearPoints() override;
    void InsertPoint(int index, const Vector3& point) override;
    void InsertPointAfter(int index, const Vector3& point) override;
    void SetControlPoint(int index, const Vector3& point) override;

    void ComputeSegment(int segment);
    /// Recomputes the segments that control point `index` shapes.
    void UpdateAround(int index);

protected:
    void RecomputeAll() override;

private:
    void CheckedIndex(int index, int count) const;
};

} // namespace sitework
