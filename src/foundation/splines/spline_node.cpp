// One control point of a `SplinePath`, with the cubic of the segment that starts at it: P(t) = a + b t + c t² + d t³
// for t from 0 to 1.
#include "foundation/splines/spline_node.h"

#include "foundation/math/numeric_integration.h"

namespace sitework {

float SplineNode::PartialLength(float t0, float t1) const {
    return NumericIntegration::GaussLegendre([this](float t) { return Speed(t); }, t0, t1);
}

float SplineNode::AccumulateLength(float runningTotal) {
    length = SegmentLength();
    cumulativeLength = runningTotal + length;
    return cumulativeLength;
}

bool SplineNode::EnsureSampleBuffer() {
    if (samples) {
        return false;
    }
    samples.emplace();
    return true;
}

void SplineNode::FillSamples() {
    EnsureSampleBuffer();
    float t = 0.0f;
    for (Vector3& sample : *samples) {
        sample = Evaluate(t);
        t += 0.1f;
    }
}

} // namespace sitework
