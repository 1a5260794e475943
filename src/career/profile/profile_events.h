/// What the profile tells the rest of the game: money and level changes, sites, perks and play time. The HUD, audio,
/// achievements, analytics, popups, the autosave and the offer generator listen here; each level gained is raised on
/// the event channel `LevelChanged`. The profile changes its values whether anyone listens or not.
#pragma once

#include "engine_api/objects/event.h"

#include <cstdint>
#include <functional>

namespace sitework {

class SiteRecord;
enum class SiteKind;

struct LevelBar {
    /// The bar of the bonus levels, past the last level.
    bool bonus = false;
    std::int32_t level = 0;
    /// 0 to 1.
    float progress = 0.0f;
};

struct ProfileEvents {
    /// The signed change of the cash, also 0; the cash itself never falls below 0.
    Event<std::int32_t> moneyChanged;
    /// The cash reached a new highest value.
    Event<std::int32_t> highestMoneyReached;
    Event<std::int32_t> bonusLevelUp;
    /// Once after a gain of experience that raised one level or more.
    Event<> levelsGained;
    Event<LevelBar> levelBarChanged;
    /// Ownership of a workshop or gas station changed; the world shows or hides its content.
    Event<SiteKind, std::int32_t, bool> siteOwnershipChanged;
    Event<const SiteRecord&, std::int32_t> sitePurchased;
    Event<const SiteRecord&, std::int32_t> siteSold;
    /// Perk, level and whether it was set silently (replayed from a file).
    Event<std::int32_t, std::int32_t, bool> perkLevelSet;
    /// Scaled seconds of unpaused play in this frame.
    Event<float> playTimeAdvanced;
    /// The game services' conversion of a reward into score points; without one an amount is its points.
    std::function<std::int32_t(std::int32_t)> toRewardScore;

    static ProfileEvents& Get();
    /// Lets the profile convert rewards into the game services' leaderboard points.
    static void ConnectGameServices();
};

} // namespace sitework
