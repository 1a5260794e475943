/// What a mission's end grants the company, apart from the pay that its stages booked as they ended.
#pragma once

namespace sitework {

class Mission;

/// The introduction's reward: the first level's experience and the place it opens, or the developer bonus of a test
/// build.
void GrantIntroReward();
/// Records, the expansion and site stages, completed entries and the achievements of a completed mission.
void GrantCompletionRewards(Mission& mission);

} // namespace sitework
