/// A function of one variable, drawn through keys with a slope on either side of each.
#pragma once

#include <initializer_list>
#include <vector>

namespace sitework {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slopes, in value per time. An infinite slope holds the earlier key's value over its segment.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// What a curve gives outside its keys.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(keys); }
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float startTime, float endTime, float value);
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// A curve without keys gives 0.
    float Evaluate(float time) const;

    /// In order of time.
    const std::vector<Keyframe>& Keys() const { return keys; }
    void SetKeys(std::vector<Keyframe> newKeys);
    int Length() const { return static_cast<int>(keys.size()); }
    bool IsEmpty() const { return keys.empty(); }
    const Keyframe& operator[](int index) const { return keys.at(static_cast<std::size_t>(index)); }

    /// Gives the key's index, or -1 if its time is taken.
    int AddKey(Keyframe key);
    /// Likewise, and smooths the curve around the new key.
    int AddKey(float time, float value);
    /// Replaces a key and gives its new index. If another key has the new time, it keeps its old one.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    /// Gives a key one slope for both sides: weight 0 is the mean of the straight lines to its neighbours, 1 the line
    /// from the one before, -1 the line to the one after.
    void SmoothTangents(int index, float weight);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float Wrap(float time) const;

    std::vector<Keyframe> keys;
};

} // namespace sitework
