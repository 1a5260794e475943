/// Passes on what the profile announces to those it concerns: each level and bonus level gained to analytics and to
/// the level-up popup (while the game is played), and an autosave at each level; each perk level bought and each
/// site bought or sold to analytics. One sits in the game scene beside the other career managers.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class SiteRecord;
struct LevelChangedArgs;

class ProfileReporter final : public ManagedBehaviour {
public:
    /// The perk points a level gives, as analytics counts them.
    static constexpr std::int32_t kPerkPointsPerLevel = 1;

    /// Whether levels and bonus levels gained in play show their popup.
    bool showLevelPopups = true;

    /// Asks the game for an autosave; set by the game while it runs.
    static EngineStatic<Action> autoSaveRequest;

    /// The key of a site in analytics: its kind and its number, "Workshop2".
    static std::string SiteKey(const SiteRecord& site);
    /// The key of a perk level in analytics: the perk and the level, "3_2".
    static std::string PerkKey(std::int32_t perk, std::int32_t level);

    static void DescribeFields(FieldTable<ProfileReporter>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLevelPopup(std::int32_t level, bool bonus) const;
    void OnLevelChanged(const LevelChangedArgs& args);
    void OnBonusLevelUp(std::int32_t bonusLevel);
    void OnPerkLevelSet(std::int32_t perk, std::int32_t level, bool silent);
    void OnSitePurchased(const SiteRecord& site, std::int32_t price);
    void OnSiteSold(const SiteRecord& site, std::int32_t value);

    std::vector<Subscription> subscriptions;
};

} // namespace sitework
