/// One level of a perk: the change it makes to the modifiers, applied at most once, with its texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sitework {

class PerkStep {
public:
    enum class Kind { Float, Flag };

    /// A step that passes its value to the modifier.
    static PerkStep Float(std::int32_t titleText, std::int32_t descriptionText, float value,
                          std::function<void(float)> action);
    /// A step that switches a feature on.
    static PerkStep Flag(std::int32_t titleText, std::int32_t descriptionText, std::function<void(bool)> action);

    /// Refused, with a log line, once the step has been applied.
    void Apply();
    std::int32_t GetApplied() const { return applied; }
    std::int32_t GetMaxApplications() const { return maxApplications; }
    std::int32_t GetTitleText() const { return titleText; }
    std::int32_t GetDescriptionText() const { return descriptionText; }
    float GetValue() const { return value; }
    Kind GetKind() const { return kind; }
    std::string GetTitle() const;
    /// A float step's text shows its value as a whole percentage.
    std::string GetDescription() const;

private:
    PerkStep() = default;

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
