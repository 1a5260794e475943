// A natural cubic path: continuous first and second derivatives through every control point, with no bend at the ends
// of an open path.
#include "foundation/splines/natural_cubic_spline.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Finds a slope for every control point by solving one linear system, then writes each segment as
// the cubic that joins two positions with those slopes. `Recompute` picks the open or the closed
// solver, and both hand their slopes to `SetSegment`. Neighbouring segments share the slope at
// their common point, and the equations make their second derivatives agree there. Slopes are per
// unit of t, not per metre.
SITEWORK_COMPONENT(NaturalCubicSpline);

namespace {
constexpr const char* kObjectName = "Natural cubic path";
}

NaturalCubicSpline& NaturalCubicSpline::Create() {
    return GameObject::Create(kObjectName).AddComponent<NaturalCubicSpline>();
}

NaturalCubicSpline& NaturalCubicSpline::Create(const std::vector<Vector3>& points, SplineLoopMode mode) {
    NaturalCubicSpline& path = Create();
    path.ResetPoints(points, mode);
    return path;
}

void NaturalCubicSpline::Recompute() {
    // Both solvers read a second point and index back from the last one, so they need two at
    // least.
    if (ControlPointCount() < 2) {
        return;
    }
    if (loopMode == SplineLoopMode::Closed) {
        SolveClosed();
    } else if (loopMode == SplineLoopMode::Open) {
        SolveOpen();
    }
}

void NaturalCubicSpline::SetSegment(int k, const Vector3& next, const Vector3& slope, const Vector3& nextSlope) {
    SplineNode& node = MutableNode(k);
    const Vector3 rise = next - node.position;
    node.a = node.position;
    node.b = slope;
    // With rise 1 and slopes 1.5 and 0, c = 0 and d = -0.5: the segment ends at 1.5 - 0.5 = 1 with
    // slope 1.5 - 1.5 = 0.
    node.c = rise * 3.0f - slope * 2.0f - nextSlope;
    node.d = rise * -2.0f + slope + nextSlope;
}

void NaturalCubicSpline::SolveOpen() {
    const auto n = static_cast<std::size_t>(ControlPointCount());
    const auto p = [this](std::size_t i) { return Node(static_cast<int>(i)).position; };
    std::vector<float> gamma(n);
    std::vector<Vector3> delta(n);
    // The end rows are 2 D[0] + D[1] = 3 (P[1] - P[0]) and its mirror image; they state that the
    // second derivative is zero there. Inner rows are D[i-1] + 4 D[i] + D[i+1] = 3 (P[i+1] -
    // P[i-1]). Heights 0, 1, 0 give the slopes 1.5, 0, -1.5.
    gamma[0] = 0.5f;
    delta[0] = (p(1) - p(0)) * 3.0f * gamma[0];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
        delta[i] = ((p(i + 1) - p(i - 1)) * 3.0f - delta[i - 1]) * gamma[i];
    }
    gamma[n - 1] = 1.0f / (2.0f - gamma[n - 2]);
    delta[n - 1] = ((p(n - 1) - p(n - 2)) * 3.0f - delta[n - 2]) * gamma[n - 1];

    // Back substitution; the last node has no segment of its own.
    Vector3 nextSlope = delta[n - 1];
    // Runs from the back because each slope needs the one after it.
    for (std::size_t i = n - 1; i-- > 0;) {
        const Vector3 slope = delta[i] - nextSlope * gamma[i];
        SetSegment(static_cast<int>(i), p(i + 1), slope, nextSlope);
        nextSlope = slope;
    }
}

void NaturalCubicSpline::SolveClosed() {
    // The index of the last node, not the number of nodes.
    const auto m = static_cast<std::size_t>(ControlPointCount() - 1);
    const auto p = [this](std::size_t i) { return Node(static_cast<int>(i)).position; };
    std::vector<float> v(m + 1);
    std::vector<float> w(m + 1);
    std::vector<Vector3> y(m + 1);
    std::vector<Vector3> slopes(m + 1);

    // Eliminate the corner terms of the cyclic system along with the ordinary forward sweep.
    v[1] = 0.25f;
    w[1] = 0.25f;
    y[0] = (p(1) - p(m)) * 0.75f;
    // h, f and g carry the last row through the sweep: its diagonal, its right side and its entry
    // in the column being eliminated.
    float h = 4.0f;
    Vector3 f = (p(0) - p(m - 1)) * 3.0f;
    float g = 1.0f;
    for (std::size_t i = 1; i < m; ++i) {
        const float z = 1.0f / (4.0f - v[i]);
        v[i + 1] = z;
        w[i + 1] = -(z * w[i]);
        y[i] = ((p(i + 1) - p(i - 1)) * 3.0f - y[i - 1]) * z;
        h = h - g * w[i];
        f = f - y[i - 1] * g;
        g = -(g * v[i]);
    }
    // The last row has its own 1 in column m - 1, which joins what the sweep left in g.
    y[m] = f - y[m - 1] * (g + 1.0f);
    slopes[m] = y[m] / (h - (g + 1.0f) * (v[m] + w[m]));
    slopes[m - 1] = y[m - 1] - slopes[m] * (v[m] + w[m]);
    for (std::size_t k = m - 1; k-- > 0;) {
        slopes[k] = (y[k] - slopes[k + 1] * v[k + 1]) - slopes[m] * w[k + 1];
    }
    for (std::size_t k = m; k-- > 0;) {
        SetSegment(static_cast<int>(k), p(k + 1), slopes[k], slopes[k + 1]);
    }
    // The closing segment runs from the last node back to the first.
    SetSegment(static_cast<int>(m), p(0), slopes[m], slopes[0]);
}

} // namespace sitework
