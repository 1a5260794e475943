// Passes on what the profile announces to those it concerns: each level and bonus level gained to analytics and to the
// level-up popup (while the game is played), and an autosave at each level; each perk level bought and each site bought
// or sold to analytics.
#include "career/profile/profile_reporter.h"

#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/config/game_flags.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "services/analytics/analytics_events.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

namespace sitework {
namespace {

float TotalPlayTime() {
    return SaveSlotManager::GetCurrentGameState().GetTotalPlayTime();
}

} // namespace

EngineStatic<Action> ProfileReporter::autoSaveRequest;

std::string ProfileReporter::SiteKey(const SiteRecord& site) {
    return fmt::format("{}{}", site.GetKind() == SiteKind::Workshop ? "Workshop" : "GasStation",
                       site.GetRequiredStage());
}

std::string ProfileReporter::PerkKey(std::int32_t perk, std::int32_t level) {
    return fmt::format("{}{}{}", perk, AnalyticsEvents::kSeparatorTwo, level);
}

void ProfileReporter::OnEnable() {
    ManagedBehaviour::OnEnable();
    EventChannelRegistry::LevelChanged.Add({this, &ProfileReporter::OnLevelChanged});
    ProfileEvents& events = ProfileEvents::Get();
    subscriptions.push_back(events.bonusLevelUp.Subscribe({this, &ProfileReporter::OnBonusLevelUp}));
    subscriptions.push_back(events.perkLevelSet.Subscribe({this, &ProfileReporter::OnPerkLevelSet}));
    subscriptions.push_back(events.sitePurchased.Subscribe({this, &ProfileReporter::OnSitePurchased}));
    subscriptions.push_back(events.siteSold.Subscribe({this, &ProfileReporter::OnSiteSold}));
}

void ProfileReporter::OnDisable() {
    subscriptions.clear();
    EventChannelRegistry::LevelChanged.Remove({this, &ProfileReporter::OnLevelChanged});
    ManagedBehaviour::OnDisable();
}

void ProfileReporter::ShowLevelPopup(std::int32_t level, bool bonus) const {
    // Queued only while the game is played; a level reached in a menu is shown by the HUD's bar alone.
    if (showLevelPopups && GameFlags::IsInGame() && PopupManager::Instance()) {
        PopupManager::ShowLevelUp(level, bonus);
    }
}

void ProfileReporter::OnLevelChanged(const LevelChangedArgs& args) {
    AnalyticsEvents::LevelUp(args.level, kPerkPointsPerLevel, TotalPlayTime());
    ShowLevelPopup(args.level, false);
    if (*autoSaveRequest) {
        (*autoSaveRequest)();
    }
}

void ProfileReporter::OnBonusLevelUp(std::int32_t bonusLevel) {
    AnalyticsEvents::BonusLevelUp(bonusLevel, TotalPlayTime());
    ShowLevelPopup(bonusLevel, true);
}

void ProfileReporter::OnPerkLevelSet(std::int32_t perk, std::int32_t level, bool silent) {
    if (silent) {
        return; // a level replayed from the save was reported when it was bought
    }
    const std::int32_t allocated = SaveSlotManager::GetCurrentGameState().GetData().GetSpentPerkPoints();
    AnalyticsEvents::PerkPointSpent(PerkKey(perk, level), 1 + allocated, 1);
}

void ProfileReporter::OnSitePurchased(const SiteRecord& site, std::int32_t price) {
    AnalyticsEvents::SitePurchased(SiteKey(site), TotalPlayTime());
    AnalyticsEvents::MoneySpent(static_cast<float>(price));
}

void ProfileReporter::OnSiteSold(const SiteRecord& site, std::int32_t /*value*/) {
    AnalyticsEvents::SiteSold(SiteKey(site), TotalPlayTime());
}

void ProfileReporter::DescribeFields(FieldTable<ProfileReporter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("showLevelPopups", &ProfileReporter::showLevelPopups);
}

SITEWORK_COMPONENT(ProfileReporter);

} // namespace sitework
