// Where the game's short reward notifications go: a place opened, an achievement tier reached, a message about a stage
// or a goal with an optional amount.
#include "career/notifications/reward_notices.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<Ref<IRewardNotices>> view;

Ref<IRewardNotices>& View() {
    return *view;
}
} // namespace

void RewardNotices::SetView(Ref<IRewardNotices> target) {
    View() = std::move(target);
}

Ref<IRewardNotices> RewardNotices::GetView() {
    return View();
}

void RewardNotices::ShowRewardPopup(Location& location) {
    if (const Ref<IRewardNotices> target = View()) {
        target->ShowRewardPopup(location);
    }
}

void RewardNotices::ShowRewardPopup(const Achievement& achievement, std::int32_t tier) {
    if (const Ref<IRewardNotices> target = View()) {
        target->ShowRewardPopup(achievement, tier);
    }
}

void RewardNotices::ShowRewardPopup(std::int32_t messageId, std::int32_t value) {
    if (const Ref<IRewardNotices> target = View()) {
        target->ShowRewardPopup(messageId, value);
    }
}

} // namespace sitework
