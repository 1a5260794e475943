// The career's achievements by id: the progress reports of every system, the game-service reports still to send, and
// the achievements' part of the save.
#include "career/achievements/achievement_manager.h"

#include "career/notifications/reward_notices.h"
#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/save/save_section_writers.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "services/game_services/game_services_manager.h"
#include "ui/icons/icon_id.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

// Keeps the career's achievements in one list with an index by id, inside a single manager made on
// first use. Progress enters through AddProgress, called directly or by the level, money and
// play-time listeners that Initialise sets up. The achievement judges the amount; the manager then
// reports the reward score or queues a percentage for the game service. Queued reports wait until
// FlushServiceReports finds the player signed in. Initialise has to run before Load, which
// restores records only into achievements already in the list.
struct Holder {
    std::unique_ptr<AchievementManager> manager;
};

EngineStatic<Holder> holder;

constexpr float kPercent = 100.0f;
// GetMedalIcon adds the tier to the first medal's icon, so raising this needs as many consecutive
// icons after it.
constexpr std::int32_t kMedalTiers = 3;

/// What the game services re-send from.
class ServiceSource final : public IAchievementProgressSource {
public:
    explicit ServiceSource(const AchievementManager& manager) : manager(&manager) {}
    std::vector<std::string> ReachedTierIds() const override { return manager->GetUnlockedServiceNames(); }
    std::vector<std::pair<std::string, double>> PendingProgress() const override {
        // These percentages are worked out afresh and unrounded, unlike the whole numbers kept in
        // the manager's queue.
        std::vector<std::pair<std::string, double>> pending;
        for (const auto& [name, percent] : manager->GetProgressReport()) {
            pending.emplace_back(name, percent);
        }
        return pending;
    }

private:
    // A bare pointer: the manager has to outlive any use of this source.
    const AchievementManager* manager;
};

} // namespace

// The first call makes an empty manager; until Initialise runs, Find returns null for every id.
AchievementManager& AchievementManager::Get() {
    if (!holder->manager) {
        holder->manager = std::make_unique<AchievementManager>();
    }
    return *holder->manager;
}

void AchievementManager::QueuePopup(const Achievement& achievement, std::int32_t tier) {
    // A name text of 0 means there is no name to show, so the tier passes without a popup.
    if (achievement.GetNameText() == 0) {
        return;
    }
    RewardNotices::ShowRewardPopup(achievement, tier);
}

void AchievementManager::Initialise(std::vector<Achievement> definitions) {
    // The list and the index are cleared together, because byId holds positions in the list.
    achievements.clear();
    byId.clear();
    // Stays at -1 when no definition has the TopSpeed id.
    speedTarget = -1.0f;
    for (Achievement& definition : definitions) {
        const AchievementId id = definition.GetId();
        if (id == AchievementId::TopSpeed) {
            // Tiers count from 1, so the tier count is also the number of the last tier: a single
            // tier of 60 gives 60. This has to be read before the definition is moved below.
            speedTarget = definition.GetTierData(definition.GetTierCount()).target;
        }
        // A repeated id overwrites the earlier entry in its place, so the positions already in
        // byId stay right.
        if (const auto found = byId.find(id); found != byId.end()) {
            achievements[found->second] = std::move(definition);
        } else {
            byId.emplace(id, achievements.size());
            achievements.push_back(std::move(definition));
        }
    }
    ResetAll();

    // Initialise can run again on the same manager. The old subscriptions go first, and the level
    // listener is removed before it is added, so that one event does not count twice.
    subscriptions.clear();
    EventChannelRegistry::LevelChanged.Remove({this, &AchievementManager::OnLevelChanged});
    EventChannelRegistry::LevelChanged.Add({this, &AchievementManager::OnLevelChanged});
    // A float holds whole amounts exactly up to 16,777,216, which is beyond the catalogue's last
    // money target of 10,000,000.
    subscriptions.push_back(ProfileEvents::Get().highestMoneyReached.Subscribe(
        [this](std::int32_t money) { SetProgressAtLeast(AchievementId::MoneyMark, static_cast<float>(money)); }));
    subscriptions.push_back(
        ProfileEvents::Get().playTimeAdvanced.Subscribe([this](float seconds) { OnPlayTimeAdvanced(seconds); }));
    // Save runs when the section is written, so the records show the progress of that moment.
    subscriptions.push_back(SaveSectionWriters::Register(SaveSection::Achievements,
                                                         [this](DataFileSection& section) { section.Add(Save()); }));
    serviceSource = std::make_shared<ServiceSource>(*this);
    GameServicesManager::SetAchievementSource(serviceSource);
}

AchievementManager::~AchievementManager() {
    // The channel's callback points at this object, so it must go before the object does.
    EventChannelRegistry::LevelChanged.Remove({this, &AchievementManager::OnLevelChanged});
}

void AchievementManager::OnLevelChanged(const LevelChangedArgs&) {
    AddProgress(AchievementId::Levels, 1.0f);
}

void AchievementManager::OnPlayTimeAdvanced(float seconds) {
    // Once the achievement is complete, seconds are no longer collected.
    if (IsCompleted(AchievementId::PlayTime)) {
        return;
    }
    // A frame that completes no whole second yields 0 and adds nothing; the remainder waits in
    // playSeconds.
    if (const double whole = playSeconds.Take(seconds); whole > 0.0) {
        AddProgress(AchievementId::PlayTime, static_cast<float>(whole));
    }
}

Achievement* AchievementManager::Find(AchievementId id) {
    const auto found = byId.find(id);
    // The pointer leads into the list, so it must not be kept across a call that may run
    // Initialise.
    return found == byId.end() ? nullptr : &achievements[found->second];
}

void AchievementManager::AddProgress(AchievementId id, float amount) {
    Achievement* achievement = Find(id);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(amount > 0.0f) || !achievement) {
        return;
    }
    if (achievement->AddProgress(*this, amount)) {
        // The achievement may have moved in the list if a payment initialised the manager again; look it up anew.
        achievement = Find(id);
        // A completed achievement needs no percentage any more, so a queued one is dropped before
        // a flush can send it.
        if (achievement && achievement->IsCompleted()) {
            pendingProgress.erase(id);
        }
        GameServicesManager::ReportScore(GameServicesManager::LeaderboardId(),
                                         SaveSlotManager::GetCurrentGameState().GetData().GetRewardScore());
    } else if (!achievement->IsCompleted() && achievement->ReportsProgress()) {
        QueueProgressReport(id);
    }
}

void AchievementManager::SetProgressAtLeast(AchievementId id, float value) {
    const Achievement* achievement = Find(id);
    // Only the difference is added: with progress at 300, a value of 500 adds 200 and a value of
    // 200 adds nothing.
    if (achievement && value > achievement->GetProgress()) {
        AddProgress(id, value - achievement->GetProgress());
    }
}

float AchievementManager::GetProgress(AchievementId id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? 0.0f : achievements[found->second].GetProgress();
}

bool AchievementManager::IsCompleted(AchievementId id) const {
    const auto found = byId.find(id);
    return found != byId.end() && achievements[found->second].IsCompleted();
}

std::int32_t AchievementManager::CountCompleted() const {
    return static_cast<std::int32_t>(std::ranges::count_if(achievements, &Achievement::IsCompleted));
}

std::int32_t AchievementManager::CountCompletedTiers() const {
    std::int32_t tiers = 0;
    for (const Achievement& achievement : achievements) {
        // The tier is the one being worked on, counted from 1: an achievement on tier 3 has two
        // behind it. A completed one counts all its tiers.
        tiers += achievement.IsCompleted() ? achievement.GetTierCount() : achievement.GetTier() - 1;
    }
    return tiers;
}

std::int32_t AchievementManager::CountTiers() const {
    std::int32_t tiers = 0;
    for (const Achievement& achievement : achievements) {
        tiers += achievement.GetTierCount();
    }
    return tiers;
}

void AchievementManager::ResetAll() {
    for (Achievement& achievement : achievements) {
        achievement.Reset();
    }
    // The part of a second still held goes too, so that it does not pass into the next game
    // loaded.
    playSeconds.Clear();
}

std::vector<AchievementRecord> AchievementManager::Save() const {
    std::vector<AchievementRecord> records;
    records.reserve(achievements.size());
    for (const Achievement& achievement : achievements) {
        records.push_back(
            {static_cast<std::int32_t>(achievement.GetId()), achievement.GetTier(), achievement.GetProgress()});
    }
    return records;
}

void AchievementManager::Load(const std::vector<AchievementRecord>& records) {
    for (const AchievementRecord& record : records) {
        // A saved number without an achievement in the list finds null and is skipped.
        if (Achievement* achievement = Find(AchievementId{record.id})) {
            achievement->Restore(record);
        }
    }
    // Runs even when there are no records, as after a save without this section.
    GameServicesManager::LoadAchievements();
}

void AchievementManager::LoadFromSave() {
    // Load touches only achievements that have a record; without this reset the others would keep
    // the progress of the game played before.
    ResetAll();
    const std::optional<std::vector<AchievementRecord>> records =
        SaveFileStore::ReadSectionValue<std::vector<AchievementRecord>>(SaveSection::Achievements);
    Load(records.value_or(std::vector<AchievementRecord>{}));
}

void AchievementManager::QueueProgressReport(AchievementId id) {
    const Achievement* achievement = Find(id);
    if (achievement && achievement->ReportsProgress()) {
        // Rounded to a whole percentage: a fraction of 0.334 queues 33. A later report for the
        // same id overwrites the waiting one.
        pendingProgress[id] = static_cast<std::int32_t>(std::nearbyint(achievement->GetFraction() * kPercent));
    }
}

void AchievementManager::KeepFailedUnlock(const std::string& serviceName) {
    // Each name waits once, and an empty name is ignored.
    if (!serviceName.empty() && std::ranges::find(pendingUnlocks, serviceName) == pendingUnlocks.end()) {
        pendingUnlocks.push_back(serviceName);
    }
}

void AchievementManager::FlushServiceReports() {
    // Both queues stay as they are until a call finds the player signed in.
    if (!GameServicesManager::IsSignedIn()) {
        return;
    }
    for (const auto& [id, percent] : pendingProgress) {
        if (const Achievement* achievement = Find(id)) {
            // A failure is only logged here; the entry is not put back in the queue.
            GameServicesManager::ReportAchievementProgress(achievement->GetServiceName(), percent, [](bool success) {
                if (!success) {
                    Log::Info("An achievement's progress did not reach the game service");
                }
            });
        }
    }
    pendingProgress.clear();
    // The names move to a local list before sending, so a name that KeepFailedUnlock adds
    // meanwhile enters the emptied queue and not the list being walked.
    const std::vector<std::string> unlocks = std::move(pendingUnlocks);
    pendingUnlocks.clear();
    for (const std::string& name : unlocks) {
        GameServicesManager::UnlockAchievement(name, [](bool success) {
            if (!success) {
                Log::Info("An achievement's unlock did not reach the game service");
            }
        });
    }
}

std::vector<std::string> AchievementManager::GetUnlockedServiceNames() const {
    std::vector<std::string> names;
    for (const Achievement& achievement : achievements) {
        // Lists each finished tier that has a service name, not just the latest one.
        for (std::int32_t tier = 1; tier <= achievement.GetTierCount(); ++tier) {
            if (achievement.IsTierDone(tier) && !achievement.GetServiceNameOf(tier).empty()) {
                names.push_back(achievement.GetServiceNameOf(tier));
            }
        }
    }
    return names;
}

std::map<std::string, float> AchievementManager::GetProgressReport() const {
    std::map<std::string, float> report;
    for (const Achievement& achievement : achievements) {
        // Untouched achievements are left out, and so are completed ones, whose tiers
        // GetUnlockedServiceNames lists.
        if (achievement.ReportsProgress() && !achievement.IsCompleted() && achievement.GetFraction() > 0.0f) {
            report[achievement.GetServiceName()] = achievement.GetFraction() * kPercent;
        }
    }
    return report;
}

IconId AchievementManager::GetMedalIcon(AchievementId id, std::int32_t tierShown) {
    const Achievement* achievement = Get().Find(id);
    // Tiers 1 to 3 have medals of their own; a tier outside that range, or an achievement with one
    // tier, gets the single medal. An unknown id is judged by tierShown alone.
    if ((achievement && achievement->GetTierCount() == 1) || tierShown < 1 || tierShown > kMedalTiers) {
        return IconId::MedalSingle;
    }
    // The tiers' medals follow each other from the first.
    return static_cast<IconId>(static_cast<std::int32_t>(IconId::MedalFirstTier) + tierShown - 1);
}

} // namespace sitework
