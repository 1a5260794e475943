// A colour that changes over 0..1, with separate keys for the colour and its alpha.
#include "engine_api/math/gradient.h"

#include <algorithm>
#include <utility>

namespace sitework {

namespace {

// Finds the two neighbouring keys by binary search, so the keys must already be in order of time,
// and blends between them. Keys at 0.2 and 0.6 asked for 0.3 give the first value plus a quarter
// of the difference.
template <class Key, class Value>
Value Sample(const std::vector<Key>& keys, Value Key::* value, float time) {
    if (keys.empty()) {
        return Key{}.*value;
    }
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    const Key& from = next == keys.begin() ? *next : *(next - 1);
    // Outside the keys both ends are the same key, so the difference is zero and the outermost
    // value holds.
    const Key& to = next == keys.end() ? from : *next;
    return from.*value + (to.*value - from.*value) * Mathf::InverseLerp(from.time, to.time, time);
}

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    SetKeys(std::move(colors), std::move(alphas));
}

Color Gradient::Evaluate(float time) const {
    return Sample(colorKeys, &GradientColorKey::color, time)
        .WithAlpha(Sample(alphaKeys, &GradientAlphaKey::alpha, time));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    // A stable sort keeps keys of equal time in their given order, so the last one given wins from
    // that time on.
    std::ranges::stable_sort(colorKeys, {}, &GradientColorKey::time);
    std::ranges::stable_sort(alphaKeys, {}, &GradientAlphaKey::time);
}

} // namespace sitework
