/// A path through control points, one cubic per segment, open or closed: camera flights, the showroom turntable and
/// convoys. The global parameter u runs from 0 to 1 and gives every segment the same share, whatever its length;
/// queries by arc length go through a distance table that `BuildDistanceTable` makes.
///
/// The kinds of path make the cubics and edit the control points; lengths are measured lazily after an edit.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/behaviour.h"
#include "foundation/splines/spline_distance_table.h"
#include "foundation/splines/spline_frame.h"
#include "foundation/splines/spline_loop_mode.h"
#include "foundation/splines/spline_node.h"
#include "foundation/splines/spline_sample.h"

#include <optional>
#include <vector>

namespace sitework {

class SplinePath : public Behaviour {
public:
    static constexpr int kDefaultSearchIterations = 32;
    static constexpr float kDefaultSearchTolerance = 0.00001f;

    virtual SplineLoopMode LoopMode() const { return loopMode; }
    virtual Vector3 GetControlPoint(int index) const { return Node(index).position; }

    // Edits of the control points. Each reshapes what it moved and marks the lengths stale; an index out of the list
    // throws `std::out_of_range`.

    /// An unchanged mode changes nothing.
    void SetLoopMode(SplineLoopMode mode);
    void InsertFirst(const Vector3& point) { InsertPoint(0, point); }
    void AddPoint(const Vector3& point);
    void RemovePoint(int index);
    /// Leaves no cubic to reshape.
    void ClearPoints();
    /// At any index from 0 to the count.
    void InsertPoint(int index, const Vector3& point);
    void InsertPointAfter(int index, const Vector3& point) { InsertPoint(index + 1, point); }
    void SetControlPoint(int index, const Vector3& point);

    int ControlPointCount() const { return static_cast<int>(nodes.size()); }
    /// As many as control points when closed, one fewer when open.
    int SegmentCount() const;
    bool IsValid() const { return nodes.size() > 1; }
    const SplineNode& Node(int index) const { return nodes.at(static_cast<std::size_t>(index)); }
    const std::optional<SplineDistanceTable>& DistanceTable() const { return distanceTable; }

    /// The segment that holds u, and where in it; u is clamped to the path.
    void ParameterToSegment(float u, int& segment, float& t) const;
    void UpdateLengths();
    /// 0 for fewer than two control points.
    float GetLength();
    /// The parameter at an arc length, by Newton steps kept inside a bracket. 0 for fewer than two control points.
    float GetParameterAtDistance(int iterations, float distance, float tolerance);
    float GetParameterAtDistance(float distance) {
        return GetParameterAtDistance(kDefaultSearchIterations, distance, kDefaultSearchTolerance);
    }
    /// Samples the arc length at `samples` (1 or more) even steps. Gives the total length, or -1 without making a
    /// table when the path has fewer than two control points.
    float BuildDistanceTable(int samples);

    // Queries by parameter; a path of fewer than two control points throws `std::logic_error`.
    Vector3 GetPoint(float u) const;
    Vector3 GetTangent(float u) const;
    SplineSample GetPointAndTangent(float u) const;
    SplineFrame GetFrame(float u) const;
    float GetCurvature(float u) const;
    float GetTorsion(float u) const;

    // Queries by arc length; they also need the distance table, or throw `std::logic_error`.
    Vector3 GetPointAtDistance(float distance) const { return GetPoint(ParameterAt(distance)); }
    Vector3 GetTangentAtDistance(float distance) const { return GetTangent(ParameterAt(distance)); }
    SplineSample GetPointAndTangentAtDistance(float distance) const {
        return GetPointAndTangent(ParameterAt(distance));
    }
    SplineFrame GetFrameAtDistance(float distance) const { return GetFrame(ParameterAt(distance)); }
    float GetCurvatureAtDistance(float distance) const { return GetCurvature(ParameterAt(distance)); }
    float GetTorsionAtDistance(float distance) const { return GetTorsion(ParameterAt(distance)); }

    void ClearSampleBuffers();

    /// Read by whoever draws the path.
    Color color = Color::White();

    static void DescribeFields(FieldTable<SplinePath>& fields);

protected:
    /// Builds the nodes from the content's points.
    void Awake() override;
    /// Makes every segment's cubic afresh.
    virtual void RecomputeAll() = 0;
    /// Makes the cubics that control point `index` shapes afresh, after it was set, added or inserted, after the one
    /// behind it was removed, or, at both ends, after the loop mode changed.
    virtual void Reshape(int index) = 0;

    SplineNode& MutableNode(int index) { return nodes.at(static_cast<std::size_t>(index)); }
    /// Sets the nodes to the points, marks the lengths stale and recomputes when there is a segment.
    void ResetPoints(const std::vector<Vector3>& points, SplineLoopMode mode);
    void MarkLengthsDirty() { lengthsDirty = true; }

    std::vector<SplineNode> nodes;
    SplineLoopMode loopMode = SplineLoopMode::Open;

private:
    /// The segment at u, after the check that there is one.
    const SplineNode& SegmentAt(float u, float& t) const;
    float ParameterAt(float distance) const;

    std::optional<SplineDistanceTable> distanceTable;
    bool lengthsDirty = true;
    /// The control points that content gives, read on waking.
    std::vector<Vector3> contentPoints;
};

} // namespace sitework
