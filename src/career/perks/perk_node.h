/// One perk of the tree: its four levels in order and how many have been bought.
#pragma once

#include "career/perks/perk_step.h"

#include <cstdint>
#include <vector>

namespace sitework {

class PerkNode {
public:
    PerkNode(std::int32_t index, std::int32_t maxSteps, std::int32_t titleText, std::int32_t descriptionText)
        : maxSteps(maxSteps), titleText(titleText), descriptionText(descriptionText), index(index) {}

    /// Refused, with a log line, beyond the node's number of levels.
    bool AddStep(PerkStep step);
    /// Buys or replays the next level and returns the new level. A bought last level counts towards the perk
    /// achievements; a replayed one does not, since it was counted when it was bought.
    std::int32_t LevelUp(bool silent = false);
    /// Levels 1 to the step count.
    const PerkStep& GetStep(std::int32_t atLevel) const { return steps.at(static_cast<std::size_t>(atLevel - 1)); }
    bool IsMaxed() const { return level >= stepCount; }
    std::int32_t GetIndex() const { return index; }
    std::int32_t GetLevel() const { return level; }
    std::int32_t GetStepCount() const { return stepCount; }
    std::int32_t GetTitleText() const { return titleText; }
    std::int32_t GetDescriptionText() const { return descriptionText; }

private:
    std::int32_t stepCount = 0;
    std::int32_t maxSteps;
    std::int32_t level = 0;
    std::int32_t titleText;
    std::int32_t descriptionText;
    std::int32_t index;
    std::vector<PerkStep> steps;
};

} // namespace sitework
