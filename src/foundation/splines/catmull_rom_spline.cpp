// A uniform Catmull-Rom path (tension 0.5): each segment depends on four neighbouring control points only, so an edit
// recomputes at most four segments.
#include "foundation/splines/catmull_rom_spline.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Turns control points into one cubic per segment, stored in the node where the segment starts.
// The base class keeps the points and calls `RecomputeAll` after a reset or `Reshape` after a
// single edit; both end in `ComputeSegment`, which reads positions and writes only coefficients.
// Measuring the changed segments again is left to the base class.
SITEWORK_COMPONENT(CatmullRomSpline);

namespace {
constexpr const char* kObjectName = "Catmull-Rom path";
}

CatmullRomSpline& CatmullRomSpline::Create() {
    return GameObject::Create(kObjectName).AddComponent<CatmullRomSpline>();
}

CatmullRomSpline& CatmullRomSpline::Create(const std::vector<Vector3>& points, SplineLoopMode mode) {
    CatmullRomSpline& path = Create();
    path.ResetPoints(points, mode);
    return path;
}

void CatmullRomSpline::RecomputeAll() {
    for (int segment = 0; segment < SegmentCount(); ++segment) {
        ComputeSegment(segment);
    }
}

// On an open path the segment must be below count - 1, as the last node starts none.
void CatmullRomSpline::ComputeSegment(int segment) {
    const int count = ControlPointCount();
    const Vector3 p1 = Node(segment).position;
    Vector3 p0;
    Vector3 p2;
    Vector3 p3;
    if (loopMode == SplineLoopMode::Closed) {
        p0 = Node(segment == 0 ? count - 1 : segment - 1).position;
        p2 = Node((segment + 1) % count).position;
        p3 = Node((segment + 2) % count).position;
    } else {
        // An open end has no outer neighbour, so the end point stands in for it.
        p0 = segment == 0 ? p1 : Node(segment - 1).position;
        p2 = Node(segment + 1).position;
        p3 = segment + 1 == count - 1 ? p2 : Node(segment + 2).position;
    }
    SplineNode& node = MutableNode(segment);
    // The curve runs from p1 to p2 with end slopes (p2 - p0) / 2 and (p3 - p1) / 2. For 0, 1, 3, 4
    // on one axis: a = 1, b = 1.5, c = 1.5, d = -1, which add up to 3 at t = 1.
    node.a = p1;
    node.b = (-p0 + p2) * 0.5f;
    node.c = ((p0 - p1 * 2.5f) + p2 * 2.0f) - p3 * 0.5f;
    node.d = (((-p0 + p1 * 3.0f) - p2 * 3.0f) + p3) * 0.5f;
}

void CatmullRomSpline::Reshape(int index) {
    const int count = ControlPointCount();
    if (count <= 1) {
        return;
    }
    if (loopMode == SplineLoopMode::Closed) {
        for (int segment = index - 2; segment <= index + 1; ++segment) {
            // The remainder of a negative number is negative in C++, hence the second one: with
            // five points and index 0, segments -2 and -1 become 3 and 4.
            ComputeSegment(((segment % count) + count) % count);
        }
        return;
    }
    const int segments = count - 1;
    if (index > 1) {
        ComputeSegment(index - 2);
        ComputeSegment(index - 1);
    }
    if (index == 1) {
        ComputeSegment(0);
    }
    if (index >= 0 && index < segments) {
        ComputeSegment(index);
    }
    // Also reached with index -1, after the first point is removed: segment 0 then has a new
    // start.
    if (index + 1 < segments) {
        ComputeSegment(index + 1);
    }
}

} // namespace sitework
