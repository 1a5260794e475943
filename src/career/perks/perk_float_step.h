/// A perk level that passes its value to a modifier: a factor added to, or a bonus set.
#pragma once

#include "career/perks/perk_step.h"

namespace sitework {

class PerkFloatStep final : public PerkStep {
public:
    PerkFloatStep(std::int32_t titleText, std::int32_t descriptionText, float value, std::function<void(float)> action)
        : PerkStep(Kind::Float, titleText, descriptionText, value, std::move(action), {}) {}
};

} // namespace sitework
