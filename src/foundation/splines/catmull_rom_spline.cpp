// A uniform Catmull-Rom path (tension 0.5): each segment depends on four neighbouring control points only, so an edit
// recomputes at most four segments.
#include "foundation/splines/catmull_rom_spline.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"

#include <stdexcept>

namespace sitework {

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
        p0 = segment == 0 ? p1 : Node(segment - 1).position;
        p2 = Node(segment + 1).position;
        p3 = segment + 1 == count - 1 ? p2 : Node(segment + 2).position;
    }
    SplineNode& node = MutableNode(segment);
    node.a = p1;
    node.b = (-p0 + p2) * 0.5f;
    node.c = ((p0 - p1 * 2.5f) + p2 * 2.0f) - p3 * 0.5f;
    node.d = (((-p0 + p1 * 3.0f) - p2 * 3.0f) + p3) * 0.5f;
}

void CatmullRomSpline::UpdateAround(int index) {
    const int count = ControlPointCount();
    if (count <= 1) {
        return;
    }
    if (loopMode == SplineLoopMode::Closed) {
        for (int segment = index - 2; segment <= index + 1; ++segment) {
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
    if (index + 1 < segments) {
        ComputeSegment(index + 1);
    }
}

void CatmullRomSpline::SetLoopMode(SplineLoopMode mode) {
    if (mode == loopMode) {
        return;
    }
    loopMode = mode;
    MarkLengthsDirty();
    UpdateAround(0);
    UpdateAround(ControlPointCount() - 1);
}

void CatmullRomSpline::AddPoint(const Vector3& point) {
    nodes.push_back({point});
    UpdateAround(ControlPointCount() - 1);
    MarkLengthsDirty();
}

void CatmullRomSpline::RemovePoint(int index) {
    CheckedIndex(index, ControlPointCount());
    nodes.erase(nodes.begin() + index);
    UpdateAround(index - 1);
    MarkLengthsDirty();
}

void CatmullRomSpline::ClearPoints() {
    nodes.clear();
    MarkLengthsDirty();
}

void CatmullRomSpline::InsertPoint(int index, const Vector3& point) {
    CheckedIndex(index, ControlPointCount() + 1);
    nodes.insert(nodes.begin() + index, SplineNode{point});
    UpdateAround(index);
    MarkLengthsDirty();
}

void CatmullRomSpline::InsertPointAfter(int index, const Vector3& point) {
    InsertPoint(index + 1, point);
}

void CatmullRomSpline::SetControlPoint(int index, const Vector3& point) {
    MutableNode(index).position = point;
    UpdateAround(index);
    MarkLengthsDirty();
}

void CatmullRomSpline::CheckedIndex(int index, int count) const {
    if (index < 0 || index >= count) {
        throw std::out_of_range("no control point has this index");
    }
}

} // namespace sitework
