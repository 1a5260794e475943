/// A speed as the player reads it: in km/h or in mph, as the unit option says.
#pragma once

#include "data/localization/text_id.h"

namespace sitework {

struct PlayerSpeed {
    static constexpr float kMphPerKmh = 0.621371f;

    /// `kmh` in the player's unit.
    static PlayerSpeed FromKmh(float kmh);
    /// The player's unit's short text, such as "km/h".
    static TextId Unit();

    float value = 0.0f;
    /// The unit's short text, such as "km/h".
    TextId unit = TextId::None;
};

} // namespace sitework
