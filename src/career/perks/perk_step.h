/// One level of a perk: the change it makes to the modifiers, applied at most once, with its texts. A level is a
/// `PerkFloatStep` or a `PerkFlagStep`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace sitework {

class PerkStep {
public:
    enum class Kind { Float, Flag };

    /// Refused, with a log line, once the step has been applied.
    void Apply();
    std::int32_t GetApplied() const { return applied; }
    std::int32_t GetTitleText() const { return titleText; }
    std::int32_t GetDescriptionText() const { return descriptionText; }
    float GetValue() const { return value; }
    Kind GetKind() const { return kind; }
    std::string GetTitle() const;
    /// A float step's text shows its value as a whole percentage.
    std::string GetDescription() const;

protected:
    PerkStep(Kind kind, std::int32_t titleText, std::int32_t descriptionText, float value,
             std::function<void(float)> floatAction, std::function<void(bool)> flagAction);

private:
    std::int32_t applied = 0;
    std::int32_t maxApplications = 1;
    std::int32_t titleText = 0;
    std::int32_t descriptionText = 0;
    float value = 1.0f;
    Kind kind = Kind::Float;
    std::function<void(float)> floatAction;
    std::function<void(bool)> flagAction;
};

} // namespace sitework
