/// One short reward notification: an achievement tier reached, a place that opened, or a message about a stage or
/// a goal with an optional amount. Whether it plays its sound is decided when it is made.
#pragma once

#include "career/achievements/achievement.h"
#include "engine_api/objects/ref.h"
#include "ui/popups/popup_data.h"

#include <cstdint>

namespace sitework {

class Location;

enum class RewardKind : std::int32_t { None = 0, Achievement = 1, Location = 2, Message = 3 };

struct RewardData : PopupData {
    /// A place that never opened before rings; one shown again on entry, or a stage yard, stays quiet.
    static RewardData ForLocation(Location& location);
    static RewardData ForAchievement(const Achievement& achievement, std::int32_t tier);
    static RewardData ForMessage(std::int32_t messageId, std::int32_t value);

    UISoundId SoundId() const override;

    RewardKind kind = RewardKind::None;
    Ref<Location> location;
    Achievement achievement;
    /// 1-based.
    std::int32_t tier = 0;
    /// An end kind of the missions.
    std::int32_t messageId = 0;
    /// Shown under the message; 0 for none.
    std::int32_t value = 0;
};

} // namespace sitework
