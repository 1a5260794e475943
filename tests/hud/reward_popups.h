/// The game's popups with the reward view that the main scene gives them.
#pragma once

#include <string_view>

namespace sitework::test {

inline constexpr std::string_view kPopupsWithRewardView = R"(
name: Popups
prefab: ui/popups/popups
PopupManager: {rewardView: Reward View}
children: [{name: Reward View, prefab: ui/hud/reward_notice}]
)";

} // namespace sitework::test
