// One perk of the tree: its four levels in order and how many have been bought.
#include "career/perks/perk_node.h"

#include "career/achievements/achievement_manager.h"
#include "career/perks/perk_tree.h"
#include "engine_api/system/log.h"

#include <algorithm>

namespace sitework {

bool PerkNode::AddStep(PerkStep step) {
    if (stepCount == maxSteps) {
        Log::Info("The perk has all its levels; the level {} is not added", step.GetTitle());
        return false;
    }
    // The count is raised together with the vector, so the two stay equal and LevelUp can use the
    // count as the bound for its index.
    ++stepCount;
    steps.push_back(std::move(step));
    return true;
}

std::int32_t PerkNode::LevelUp(bool silent) {
    if (IsMaxed()) {
        Log::Info("The perk {} has no further level", index);
        return level;
    }
    // Before the increment the level is also the zero-based index of the next step: at level 2
    // this applies steps[2], the third one. A perk without steps counts as maxed and has already
    // returned above.
    steps[static_cast<std::size_t>(level)].Apply();
    ++level;
    if (level >= stepCount && !silent) {
        AchievementManager& achievements = AchievementManager::Get();
        achievements.AddProgress(AchievementId::PerkMaxed, 1.0f);
        const std::vector<PerkNode>& nodes = PerkTree::GetNodes();
        // The level is raised before this check, so a tree perk that was just finished counts as
        // maxed too.
        if (std::ranges::all_of(nodes, [](const PerkNode& node) { return node.IsMaxed(); })) {
            achievements.AddProgress(AchievementId::AllPerks, 1.0f);
        }
    }
    return std::clamp(level, 0, stepCount);
}

} // namespace sitework
