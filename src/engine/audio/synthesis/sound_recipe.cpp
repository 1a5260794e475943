// What a `.sound.yaml` file describes: layers of notes, the instruments that play them, and the room they sound in.
#include "engine/audio/synthesis/sound_recipe.h"

#include <algorithm>
#include <cmath>

namespace sitework::engine {

float Sweep::At(float time) const {
    const auto next = std::ranges::upper_bound(points, time, {}, &Point::time);
    if (next == points.begin()) {
        return next->value;
    }
    const Point& previous = *(next - 1);
    if (next == points.end()) {
        return previous.value;
    }
    const float share = (time - previous.time) / (next->time - previous.time);
    return previous.value * std::pow(next->value / previous.value, share);
}

} // namespace sitework::engine
