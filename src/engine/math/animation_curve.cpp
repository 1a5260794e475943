// A function of one variable, drawn through keys with a slope on either side of each.
#include "engine_api/math/animation_curve.h"

#include "engine_api/math/mathf.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sitework {

namespace {

// Evaluates a curve as cubic pieces between neighbouring keys, each shaped by the slope leaving
// one key and the slope entering the next. Evaluate wraps the time into the range of the keys,
// picks the piece and calls this function. The search needs the keys sorted by time, so SetKeys
// sorts them and AddKey and MoveKey insert in place.
float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // An infinite slope on either side makes a step: the value holds until the next key's time.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    // Above 0, because Evaluate picks a next key that is strictly later than the time, which is
    // not before this key.
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1.0f - t;
    const float rise = (to.value - from.value) * t * t * (3.0f - 2.0f * t);
    // For keys (0, 0) and (1, 1) with slopes of 1, t = 0.25 gives 0.15625 + 0.09375 = 0.25, a
    // straight line.
    return from.value + rise + span * t * rest * (from.outTangent * rest - to.inTangent * t);
}

float Slope(const Keyframe& from, const Keyframe& to) {
    return to.time == from.time ? 0.0f : (to.value - from.value) / (to.time - from.time);
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Constant(float startTime, float endTime, float value) {
    return Linear(startTime, value, endTime, value);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = Slope({startTime, startValue}, {endTime, endValue});
    return {{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{startTime, startValue}, {endTime, endValue}};
}

// No keys give 0. Before the first key or after the last, once wrapped, the value of that end key
// holds.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    time = Wrap(time);
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) {
        return keys.front().value;
    }
    return next == keys.end() ? keys.back().value : Hermite(*(next - 1), *next, time);
}

float AnimationCurve::Wrap(float time) const {
    const float start = keys.front().time;
    const float end = keys.back().time;
    if (start == end || (time >= start && time <= end)) {
        return time;
    }
    switch (time < start ? preWrapMode : postWrapMode) {
    case WrapMode::Loop: return start + Mathf::Repeat(time - start, end - start);
    case WrapMode::PingPong: return start + Mathf::PingPong(time - start, end - start);
    case WrapMode::Clamp: break;
    }
    return time;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> newKeys) {
    keys = std::move(newKeys);
    // Stable, so keys at the same time keep the order they were given in.
    std::ranges::stable_sort(keys, {}, &Keyframe::time);
}

// Returns the new key's index, or -1 and no change if a key already has that exact time.
int AnimationCurve::AddKey(Keyframe key) {
    const auto place = std::ranges::lower_bound(keys, key.time, {}, &Keyframe::time);
    if (place != keys.end() && place->time == key.time) {
        return -1;
    }
    const auto index = static_cast<int>(place - keys.begin());
    keys.insert(place, key);
    return index;
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value});
    if (index >= 0) {
        // The neighbours are smoothed too, since the new key changes the lines beside them; this
        // replaces their slopes.
        for (int affected = std::max(index - 1, 0); affected <= std::min(index + 1, Length() - 1); ++affected) {
            SmoothTangents(affected, 0.0f);
        }
    }
    return index;
}

// If another key already has the new time, the key stays at its old time and index but takes the
// new value and slopes.
int AnimationCurve::MoveKey(int index, Keyframe key) {
    const float oldTime = (*this)[index].time;
    RemoveKey(index);
    if (const int moved = AddKey(key); moved >= 0) {
        return moved;
    }
    key.time = oldTime;
    keys.insert(keys.begin() + index, key);
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        throw std::out_of_range("The curve has no such key");
    }
    keys.erase(keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    Keyframe& key = keys.at(static_cast<std::size_t>(index));
    if (Length() < 2) {
        return;
    }
    // An outer key has one neighbour, whose line serves for both sides.
    const auto segmentSlope = [this](int segment) {
        segment = std::clamp(segment, 0, Length() - 2);
        return Slope((*this)[segment], (*this)[segment + 1]);
    };
    // Weight 0 averages the two slopes, so 1 before and 3 after give 2; weight 1 takes the slope
    // before and -1 the slope after.
    key.inTangent = Mathf::LerpUnclamped(segmentSlope(index), segmentSlope(index - 1), (1.0f + weight) * 0.5f);
    key.outTangent = key.inTangent;
}

} // namespace sitework
