// One level of a perk: the change it makes to the modifiers, applied at most once, with its texts.
#include "career/perks/perk_step.h"

#include "data/localization/localization.h"
#include "engine_api/system/log.h"

#include <cmath>

namespace sitework {

namespace {

constexpr float kPercent = 100.0f;

} // namespace

PerkStep::PerkStep(Kind kind, std::int32_t titleText, std::int32_t descriptionText, float value,
                   std::function<void(float)> floatAction, std::function<void(bool)> flagAction)
    : titleText(titleText),
      descriptionText(descriptionText),
      value(value),
      kind(kind),
      floatAction(std::move(floatAction)),
      flagAction(std::move(flagAction)) {}

void PerkStep::Apply() {
    if (applied >= maxApplications) {
        Log::Info("This perk level has been applied already");
        return;
    }
    ++applied;
    if (kind == Kind::Float) {
        floatAction(value);
    } else {
        flagAction(true);
    }
}

std::string PerkStep::GetTitle() const {
    return Localization::GetText(static_cast<TextId>(titleText));
}

std::string PerkStep::GetDescription() const {
    const TextId text = static_cast<TextId>(descriptionText);
    if (kind == Kind::Flag) {
        return Localization::GetText(text);
    }
    // Rounded first: 0.15 in a float is just under 0.15, and its percentage must read 15.
    const float percent = std::round(std::abs(value) * kPercent * 1000.0f) / 1000.0f;
    return Localization::Format(text, static_cast<std::int32_t>(percent));
}

} // namespace sitework
