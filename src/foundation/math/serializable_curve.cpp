// A curve of 3-D vectors over time, stored as three engine curves, one per axis, that always hold keys at the same
// times: edited and evaluated as one curve, kept in the engine's plain curve form.
#include "foundation/math/serializable_curve.h"

#include <stdexcept>

namespace sitework {

namespace {

// Takes one component of the value and of both tangents but the shared time, which is what keeps
// the three curves' keys aligned.
Keyframe AxisKey(const SerializableCurveKey& key, int axis) {
    return {key.time, key.value[axis], key.inTangent[axis], key.outTangent[axis]};
}

// Builds both two-key shapes. Linear uses the straight slope at both inner tangents: from 0 at
// time 0 to 10 at time 2 it is 5. Otherwise the slope is 0, so the curve leaves and arrives flat.
// Linear needs two different times, as it divides by their difference.
SerializableCurve FromEnds(float timeStart, const Vector3& start, float timeEnd, const Vector3& end, bool linear) {
    AnimationCurve axes[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float slope = linear ? (end[axis] - start[axis]) / (timeEnd - timeStart) : 0.0f;
        axes[axis] = AnimationCurve{{timeStart, start[axis], 0.0f, slope}, {timeEnd, end[axis], slope, 0.0f}};
    }
    return SerializableCurve::FromCurves(axes[0], axes[1], axes[2]);
}

} // namespace

SerializableCurve::SerializableCurve(std::span<const SerializableCurveKey> keys) {
    for (const SerializableCurveKey& key : keys) {
        xCurve.AddKey(AxisKey(key, 0));
        yCurve.AddKey(AxisKey(key, 1));
        zCurve.AddKey(AxisKey(key, 2));
    }
}

SerializableCurve SerializableCurve::FromCurves(const AnimationCurve& x, const AnimationCurve& y,
                                                const AnimationCurve& z) {
    // The loop below reads y and z at every index of x, so they may not be shorter. Being longer
    // is accepted, and their surplus keys are dropped.
    if (y.Length() < x.Length() || z.Length() < x.Length()) {
        throw std::out_of_range("the y and z curves hold fewer keys than the x curve");
    }
    std::vector<SerializableCurveKey> keys;
    for (int i = 0; i < x.Length(); ++i) {
        // The time comes from x alone; the times of the y and z keys are ignored, so those curves
        // should already match x. Wrap modes are not carried over either.
        keys.push_back({x[i].time,
                        {x[i].value, y[i].value, z[i].value},
                        {x[i].inTangent, y[i].inTangent, z[i].inTangent},
                        {x[i].outTangent, y[i].outTangent, z[i].outTangent}});
    }
    return SerializableCurve(keys);
}

SerializableCurve SerializableCurve::Linear(float timeStart, const Vector3& start, float timeEnd, const Vector3& end) {
    return FromEnds(timeStart, start, timeEnd, end, true);
}

SerializableCurve SerializableCurve::EaseInOut(float timeStart, const Vector3& start, float timeEnd,
                                               const Vector3& end) {
    return FromEnds(timeStart, start, timeEnd, end, false);
}

void SerializableCurve::SetPreWrapMode(WrapMode mode) {
    // All three axes get the same mode, so they continue alike outside the keyed times.
    xCurve.preWrapMode = yCurve.preWrapMode = zCurve.preWrapMode = mode;
}

void SerializableCurve::SetPostWrapMode(WrapMode mode) {
    xCurve.postWrapMode = yCurve.postWrapMode = zCurve.postWrapMode = mode;
}

Vector3 SerializableCurve::Evaluate(float time) const {
    return {xCurve.Evaluate(time), yCurve.Evaluate(time), zCurve.Evaluate(time)};
}

SerializableCurveKey SerializableCurve::GetKey(int index) const {
    // One index names the same key on all three axes because every edit here is applied to each
    // curve. The time can therefore be read from x.
    const Keyframe& x = xCurve[index];
    const Keyframe& y = yCurve[index];
    const Keyframe& z = zCurve[index];
    return {x.time,
            {x.value, y.value, z.value},
            {x.inTangent, y.inTangent, z.inTangent},
            {x.outTangent, y.outTangent, z.outTangent}};
}

std::vector<SerializableCurveKey> SerializableCurve::Keys() const {
    std::vector<SerializableCurveKey> keys;
    for (int i = 0; i < Length(); ++i) {
        keys.push_back(GetKey(i));
    }
    return keys;
}

int SerializableCurve::AddKey(const SerializableCurveKey& key) {
    xCurve.AddKey(AxisKey(key, 0));
    yCurve.AddKey(AxisKey(key, 1));
    // The z curve's index answers for all three, since they hold the same times.
    return zCurve.AddKey(AxisKey(key, 2));
}

// The key's time may change too, so use the returned index afterwards rather than the one passed
// in.
int SerializableCurve::MoveKey(int index, const SerializableCurveKey& key) {
    xCurve.MoveKey(index, AxisKey(key, 0));
    yCurve.MoveKey(index, AxisKey(key, 1));
    return zCurve.MoveKey(index, AxisKey(key, 2));
}

// Removing from all three together matters: a key left on one axis would shift its later indices
// against the others.
void SerializableCurve::RemoveKey(int index) {
    xCurve.RemoveKey(index);
    yCurve.RemoveKey(index);
    zCurve.RemoveKey(index);
}

// Each axis is smoothed from its own values, with the same weight; key times stay as they are.
void SerializableCurve::SmoothTangents(int index, float weight) {
    xCurve.SmoothTangents(index, weight);
    yCurve.SmoothTangents(index, weight);
    zCurve.SmoothTangents(index, weight);
}

} // namespace sitework
