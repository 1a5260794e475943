/// What a mission's end grants the company, apart from the pay that its stages booked as they ended.
#pragma once

#include "foundation/events/achievement_id.h"

namespace sitework {

class Mission;

/// One step of progress on the achievement, as a mission's end counts its kinds of work.
void AddAchievement(AchievementId id);
/// The introduction's reward: the first level's experience and the place it opens, or the developer bonus of a test
/// build.
void GrantIntroReward();
/// Records, the expansion and site stages, completed entries and the achievements of a completed mission.
void GrantCompletionRewards(Mission& mission);

} // namespace sitework
