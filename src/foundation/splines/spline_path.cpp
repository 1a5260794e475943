// A path through control points, one cubic per segment, open or closed: camera flights, the showroom turntable and
// convoys.
#include "foundation/splines/spline_path.h"

#include "engine_api/resources/field_table.h"

#include <cmath>
#include <stdexcept>

namespace sitework {

namespace {
/// Below this squared length a derivative counts as none, and curvature and torsion as 0.
constexpr float kDegenerate = 0.00001f;
} // namespace

// The stored "points" are the authored list, not the live nodes. `Awake` builds the nodes from it,
// and the edit methods below change the nodes alone.
void SplinePath::DescribeFields(FieldTable<SplinePath>& fields) {
    fields.Add("loopMode", &SplinePath::loopMode);
    fields.Add("points", &SplinePath::contentPoints);
    fields.Add("color", &SplinePath::color);
}

void SplinePath::Awake() {
    // With no authored points, the nodes are left as they are.
    if (!contentPoints.empty()) {
        ResetPoints(contentPoints, loopMode);
    }
}

void SplinePath::SetLoopMode(SplineLoopMode mode) {
    if (mode == loopMode) {
        return;
    }
    // Must precede `Reshape`, which picks neighbours by the loop mode. Only the segments near the
    // seam change for a local spline, so reshaping around both end points is enough.
    loopMode = mode;
    MarkLengthsDirty();
    Reshape(0);
    Reshape(ControlPointCount() - 1);
}

void SplinePath::AddPoint(const Vector3& point) {
    nodes.push_back({point});
    Reshape(ControlPointCount() - 1);
    MarkLengthsDirty();
}

void SplinePath::RemovePoint(int index) {
    if (index < 0 || index >= ControlPointCount()) {
        throw std::out_of_range("no control point has this index");
    }
    nodes.erase(nodes.begin() + index);
    // The gap closes between index - 1 and index, so the point before it is reshaped. Removing the
    // first point passes -1, which an override of `Reshape` must accept.
    Reshape(index - 1);
    MarkLengthsDirty();
}

void SplinePath::ClearPoints() {
    nodes.clear();
    MarkLengthsDirty();
}

void SplinePath::InsertPoint(int index, const Vector3& point) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > ControlPointCount()) {
        throw std::out_of_range("no control point has this index");
    }
    nodes.insert(nodes.begin() + index, SplineNode{point});
    Reshape(index);
    MarkLengthsDirty();
}

void SplinePath::SetControlPoint(int index, const Vector3& point) {
    MutableNode(index).position = point;
    Reshape(index);
    MarkLengthsDirty();
}

void SplinePath::ResetPoints(const std::vector<Vector3>& points, SplineLoopMode mode) {
    loopMode = mode;
    nodes.clear();
    nodes.reserve(points.size());
    for (const Vector3& point : points) {
        nodes.push_back({point});
    }
    // A lone point has no neighbour to form a cubic with.
    if (nodes.size() > 1) {
        RecomputeAll();
    }
    lengthsDirty = true;
}

int SplinePath::SegmentCount() const {
    const int count = ControlPointCount();
    // Four points make three segments when open and four when closed. An open path without points
    // gives -1, so loops up to this count do nothing.
    return loopMode == SplineLoopMode::Closed ? count : count - 1;
}

// Each segment takes an equal share of u, whatever its length. With four segments, u = 0.6 falls
// in segment 2 at t = (0.6 - 0.5) / 0.25 = 0.4.
void SplinePath::ParameterToSegment(float u, int& segment, float& t) const {
    if (u <= 0.0f) {
        segment = 0;
        t = 0.0f;
        return;
    }
    if (u >= 1.0f) {
        // The end belongs to the last segment at t = 1; multiplying out would name a segment past
        // it.
        segment = SegmentCount() - 1;
        t = 1.0f;
        return;
    }
    const auto count = static_cast<float>(SegmentCount());
    segment = static_cast<int>(count * u);
    const float step = 1.0f / count;
    t = (u - step * static_cast<float>(segment)) / step;
}

const SplineNode& SplinePath::SegmentAt(float u, float& t) const {
    if (!IsValid()) {
        throw std::logic_error("a path needs two control points before it can be followed");
    }
    int segment = 0;
    ParameterToSegment(u, segment, t);
    return Node(segment);
}

// Measures lazily: several edits in a row cost one pass at the next length query. Each node then
// holds the running total up to the end of its segment, which the distance search relies on.
void SplinePath::UpdateLengths() {
    if (!lengthsDirty) {
        return;
    }
    float running = 0.0f;
    for (int i = 0; i < SegmentCount(); ++i) {
        running = MutableNode(i).AccumulateLength(running);
    }
    lengthsDirty = false;
}

float SplinePath::GetLength() {
    if (!IsValid()) {
        return 0.0f;
    }
    UpdateLengths();
    return Node(SegmentCount() - 1).cumulativeLength;
}

float SplinePath::GetParameterAtDistance(int iterations, float distance, float tolerance) {
    if (!IsValid()) {
        return 0.0f;
    }
    UpdateLengths();
    const int count = SegmentCount();
    if (distance <= 0.0f) {
        return 0.0f;
    }
    if (distance >= Node(count - 1).cumulativeLength) {
        return 1.0f;
    }
    int segment = 0;
    // Ends before the last node runs out, because the distance is below the total here. Stepping
    // past equal totals also skips segments of zero length, so the division by `node.length` below
    // has a positive divisor.
    while (Node(segment).cumulativeLength <= distance) {
        ++segment;
    }
    if (segment > 0) {
        distance -= Node(segment - 1).cumulativeLength;
    }
    const SplineNode& node = Node(segment);
    const auto toGlobal = [&](float t) { return (static_cast<float>(segment) + t) / static_cast<float>(count); };
    float t = distance / node.length;
    if (iterations < 1) {
        return toGlobal(t);
    }
    // Newton steps on the partial length, falling back to bisection when a step leaves the bracket.
    float lower = 0.0f;
    float upper = 1.0f;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const float difference = node.PartialLength(0.0f, t) - distance;
        if (std::abs(difference) <= tolerance) {
            return toGlobal(t);
        }
        // The slope of the partial length is the speed. Where the speed is zero the step becomes
        // infinite, and the bracket tests below turn it into a bisection.
        float next = t - difference / node.Speed(t);
        // Too far along: the step goes down, so only the lower bound can be crossed, and t becomes
        // the new upper bound. The other branch mirrors this.
        if (difference > 0.0f) {
            if (next <= lower) {
                next = (lower + t) * 0.5f;
            }
            upper = t;
        } else {
            if (next >= upper) {
                next = (upper + t) * 0.5f;
            }
            lower = t;
        }
        t = next;
    }
    // The iterations ran out, so this last estimate may miss the tolerance.
    return toGlobal(t);
}

// Samples the inverse of arc length at equal distances: 10 samples on a path of 50 give 11
// entries, 5 apart. An invalid path returns -1 and keeps the table it had.
float SplinePath::BuildDistanceTable(int samples) {
    if (!IsValid()) {
        return -1.0f;
    }
    if (samples < 1) {
        throw std::invalid_argument("a distance table needs one sample at least");
    }
    const float total = GetLength();
    SplineDistanceTable table;
    const auto size = static_cast<std::size_t>(samples) + 1;
    table.distances.resize(size);
    table.parameters.resize(size);
    table.slopes.resize(size);
    const float step = total / static_cast<float>(samples);
    for (std::size_t i = 1; i < size - 1; ++i) {
        table.distances[i] = step * static_cast<float>(i);
        table.parameters[i] =
            GetParameterAtDistance(kDefaultSearchIterations, table.distances[i], kDefaultSearchTolerance);
        // Kept at the upper entry of each step, where `Lookup` reads it.
        table.slopes[i] =
            (table.parameters[i] - table.parameters[i - 1]) / (table.distances[i] - table.distances[i - 1]);
    }
    const std::size_t last = size - 1;
    // Set directly instead of searched, so that the table ends exactly at the total length and
    // parameter 1.
    table.distances[last] = total;
    table.parameters[last] = 1.0f;
    table.slopes[last] = (1.0f - table.parameters[last - 1]) / (total - table.distances[last - 1]);
    table.totalLength = total;
    distanceTable = std::move(table);
    return total;
}

// Being const, it cannot build the table itself; `BuildDistanceTable` must have run first.
float SplinePath::ParameterAt(float distance) const {
    if (!distanceTable) {
        throw std::logic_error("a path is followed by distance only once its distance table is built");
    }
    return distanceTable->Lookup(distance);
}

Vector3 SplinePath::GetPoint(float u) const {
    float t = 0.0f;
    return SegmentAt(u, t).Evaluate(t);
}

Vector3 SplinePath::GetTangent(float u) const {
    float t = 0.0f;
    return SegmentAt(u, t).Tangent(t);
}

SplineSample SplinePath::GetPointAndTangent(float u) const {
    float t = 0.0f;
    const SplineNode& node = SegmentAt(u, t);
    return {node.Evaluate(t), node.Tangent(t)};
}

SplineFrame SplinePath::GetFrame(float u) const {
    float t = 0.0f;
    const SplineNode& node = SegmentAt(u, t);
    const Vector3 d1 = node.FirstDerivative(t);
    const Vector3 d2 = node.SecondDerivative(t);
    SplineFrame frame;
    frame.position = node.Evaluate(t);
    // The part of the second derivative at right angles to the first, scaled by the squared speed
    // to spare a division. For d1 = (2, 0, 0) and d2 = (1, 3, 0) it is (0, 12, 0), hence the
    // normal (0, 1, 0).
    frame.normal = (d2 * Vector3::Dot(d1, d1) - d1 * Vector3::Dot(d1, d2)).Normalized();
    frame.tangent = d1.Normalized();
    frame.binormal = Vector3::Cross(frame.tangent, frame.normal);
    return frame;
}

float SplinePath::GetCurvature(float u) const {
    float t = 0.0f;
    const SplineNode& node = SegmentAt(u, t);
    const Vector3 d1 = node.FirstDerivative(t);
    const float speedSqr = d1.SqrMagnitude();
    if (speedSqr < kDegenerate) {
        return 0.0f;
    }
    // The squared speed to the power 1.5 is the speed cubed. The cross product of (2, 0, 0) and
    // (1, 3, 0) has length 6, so the curvature is 6 / 8 = 0.75.
    return Vector3::Cross(d1, node.SecondDerivative(t)).Magnitude() / std::pow(speedSqr, 1.5f);
}

float SplinePath::GetTorsion(float u) const {
    float t = 0.0f;
    const SplineNode& node = SegmentAt(u, t);
    const Vector3 cross = Vector3::Cross(node.FirstDerivative(t), node.SecondDerivative(t));
    const float crossSqr = cross.SqrMagnitude();
    // The cross product vanishes on a straight stretch or a standstill, where no plane of bending
    // exists.
    if (crossSqr < kDegenerate) {
        return 0.0f;
    }
    // Zero for a path in one plane, since the third derivative then lies in that plane too.
    return Vector3::Dot(cross, node.ThirdDerivative()) / crossSqr;
}

void SplinePath::ClearSampleBuffers() {
    for (SplineNode& node : nodes) {
        // Drops only the drawing positions; cubics and lengths stay valid.
        node.samples.reset();
    }
}

} // namespace sitework
