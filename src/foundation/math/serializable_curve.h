/// A curve of 3-D vectors over time, stored as three engine curves, one per axis, that always hold keys at the same
/// times: edited and evaluated as one curve, kept in the engine's plain curve form.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "foundation/math/serializable_curve_key.h"

#include <span>
#include <vector>

namespace sitework {

class SerializableCurve {
public:
    SerializableCurve() = default;
    /// Adds the keys in order.
    explicit SerializableCurve(std::span<const SerializableCurveKey> keys);

    /// One key for each key of the x curve; y and z must have as many.
    static SerializableCurve FromCurves(const AnimationCurve& x, const AnimationCurve& y, const AnimationCurve& z);
    /// Two keys with the straight line's slope between them.
    static SerializableCurve Linear(float timeStart, const Vector3& start, float timeEnd, const Vector3& end);
    /// Two keys with flat slopes.
    static SerializableCurve EaseInOut(float timeStart, const Vector3& start, float timeEnd, const Vector3& end);

    int Length() const { return xCurve.Length(); }
    WrapMode PreWrapMode() const { return xCurve.preWrapMode; }
    WrapMode PostWrapMode() const { return xCurve.postWrapMode; }
    void SetPreWrapMode(WrapMode mode);
    void SetPostWrapMode(WrapMode mode);

    Vector3 Evaluate(float time) const;
    SerializableCurveKey GetKey(int index) const;
    std::vector<SerializableCurveKey> Keys() const;
    /// The index that the z curve gives the key, or -1 if its time is taken.
    int AddKey(const SerializableCurveKey& key);
    int MoveKey(int index, const SerializableCurveKey& key);
    void RemoveKey(int index);
    void SmoothTangents(int index, float weight);

    const std::vector<Keyframe>& XKeys() const { return xCurve.Keys(); }
    const std::vector<Keyframe>& YKeys() const { return yCurve.Keys(); }
    const std::vector<Keyframe>& ZKeys() const { return zCurve.Keys(); }

private:
    AnimationCurve xCurve;
    AnimationCurve yCurve;
    AnimationCurve zCurve;
};

} // namespace sitework
