/// The career's achievements as the game ships them: ids, tiers, targets, rewards and service names.
#pragma once

#include "career/achievements/achievement.h"

#include <vector>

namespace sitework {

class AchievementCatalogue {
public:
    static std::vector<Achievement> Defaults();
};

} // namespace sitework
