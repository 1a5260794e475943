/// Where the game's short reward notifications go: a place opened, an achievement tier reached, a message about a
/// stage or a goal with an optional amount. The interface puts its notification view in while it is there; without
/// one the notifications are dropped.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>

namespace sitework {

class Achievement;
class Location;

class IRewardNotices {
public:
    /// Made before the place is marked open, so that a place opening for the first time is announced with a sound.
    virtual void ShowRewardPopup(Location& location) = 0;
    /// `tier` is 1-based: the tier just reached.
    virtual void ShowRewardPopup(const Achievement& achievement, std::int32_t tier) = 0;
    /// `messageId` is an end kind of the missions; a value of 0 shows no amount.
    virtual void ShowRewardPopup(std::int32_t messageId, std::int32_t value) = 0;

protected:
    ~IRewardNotices() = default;
};

class RewardNotices {
public:
    static void SetView(Ref<IRewardNotices> view);
    static Ref<IRewardNotices> GetView();

    static void ShowRewardPopup(Location& location);
    static void ShowRewardPopup(const Achievement& achievement, std::int32_t tier);
    static void ShowRewardPopup(std::int32_t messageId, std::int32_t value);
};

} // namespace sitework
