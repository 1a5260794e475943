// One short reward notification: an achievement tier reached, a place that opened, or a message about a stage or a goal
// with an optional amount.
#include "hud/notifications/reward_data.h"

#include "locations/core/location.h"
#include "missions/runtime/end_kind.h"

namespace sitework {

RewardData RewardData::ForLocation(Location& location) {
    RewardData data;
    data.kind = RewardKind::Location;
    data.location = location;
    // Decided when the record is made, not when it is shown, so the notice has to be created
    // before the place is unlocked to have its sound. A locked depot gives true, an unlocked one
    // false, and a stage yard false in both cases.
    data.playSound = location.kind != LocationKind::StageYard && !location.IsUnlocked();
    return data;
}

RewardData RewardData::ForAchievement(const Achievement& achievement, std::int32_t tier) {
    RewardData data;
    data.kind = RewardKind::Achievement;
    data.achievement = achievement;
    data.tier = tier;
    return data;
}

RewardData RewardData::ForMessage(std::int32_t messageId, std::int32_t value) {
    RewardData data;
    data.kind = RewardKind::Message;
    // Holds the number of an EndKind; SoundId and the widget's ShowMessage cast it back.
    data.messageId = messageId;
    data.value = value;
    return data;
}

// Chooses by kind alone and does not look at playSound, so whoever plays the sound has to check
// that flag separately.
UISoundId RewardData::SoundId() const {
    switch (kind) {
    case RewardKind::Achievement: return UISoundId::Achievement;
    case RewardKind::Location: return UISoundId::LocationDiscovered;
    case RewardKind::Message: {
        const auto end = static_cast<EndKind>(messageId);
        return end == EndKind::StageEndedNow || end == EndKind::ObjectiveCancelled ? UISoundId::MissionFailed
                                                                                   : UISoundId::Message;
    }
    case RewardKind::None: break;
    }
    return UISoundId::None;
}

} // namespace sitework
