/// A perk level that switches a feature on.
#pragma once

#include "career/perks/perk_step.h"

namespace sitework {

class PerkFlagStep final : public PerkStep {
public:
    /// The value of a flag step is 1.
    static constexpr float kFlagValue = 1.0f;

    PerkFlagStep(std::int32_t titleText, std::int32_t descriptionText, std::function<void(bool)> action)
        : PerkStep(Kind::Flag, titleText, descriptionText, kFlagValue, {}, std::move(action)) {}
};

} // namespace sitework
