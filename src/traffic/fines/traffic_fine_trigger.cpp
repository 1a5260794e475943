// On every machine that drives itself on the town's roads: running a red light costs the company a fine.
#include "traffic/fines/traffic_fine_trigger.h"

#include "audio/core/audio_manager.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/ledger_category.h"
#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "services/analytics/analytics_events.h"
#include "texts/traffic.h"
#include "traffic/signals/traffic_light.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

namespace sitework {
namespace {

constexpr std::int32_t kFineSound = 33;
constexpr std::int32_t kFineToastKind = -45;
/// A pause longer than this starts the count of quick fines again.
constexpr float kFineMemory = 30;
/// Three fines within this span are quick.
constexpr float kQuickSpan = 15;
/// Within this time of a part's entry the same light takes the next part that enters as the rest of the machine
/// going through: a long machine at a crawl brings its parts in one after another.
constexpr float kOnePassSeconds = 5;

EngineStatic<std::vector<float>> fineTimes;

} // namespace

std::vector<float>& TrafficFineTrigger::FineTimes() {
    return *fineTimes;
}

void TrafficFineTrigger::Awake() {
    ManagedBehaviour::Awake();
    if (!body) {
        body = GetComponent<Rigidbody>();
    }
}

void TrafficFineTrigger::OnTriggerEnter(Collider& other) {
    if (!GameOptions::GetSpeedLimitWarnings() || !body) {
        return;
    }
    const Ref<TrafficLight> light = other.GetComponent<TrafficLight>();
    if (!light) {
        return;
    }
    // A machine that rides on a low-loader, carried or parked on its deck, goes through the light with it: the
    // machine that tows the low-loader answers for the pass.
    if (const Ref<Machine> machine = GetComponentInParent<Machine>();
        machine && (machine->IsCarried() || machine->IsParked())) {
        return;
    }
    lastLight = light;
    // A light that belongs to a place that is closed off (a site at work) is not enforced.
    if (!light->zoneKey.empty()) {
        const Ref<LocationManager> locations = LocationManager::Instance();
        if (locations && !locations->FindLocation(light->zoneKey)) {
            return;
        }
    }
    const auto* box = dynamic_cast<const BoxCollider*>(&other);
    if (!box) {
        return;
    }
    contactCentre = other.GetTransform().TransformPoint(box->Center());
    const Vector3 along = other.GetTransform().Position() - contactCentre;
    movingTowards = Vector3::Dot(body->Velocity().Normalized(), along) > 0;
    // Each part of the machine that has a collider enters the trigger in turn: one pass of the light is decided as
    // its first part enters. A machine that went in before the red is not fined as its rear follows on red.
    const bool samePass = passLight == light && Time::Now() - passAt < kOnePassSeconds;
    passLight = light;
    passAt = Time::Now();
    if (light->CurrentState() == TrafficLightState::Red && movingTowards && light->penaltyZone && !samePass) {
        const std::int32_t amount = PlayerLevelConfig::Settings().GetRoadFine();
        const std::string money = ValueTextFormatter::FormatMoney(amount, MoneyColor::Red);
        ChargeFine(amount, fmt::format(fmt::runtime(Localization::GetText(text::kTrafficRedLightFine)), money));
        RecordFineTime(Time::Now());
    }
}

void TrafficFineTrigger::ChargeFine(std::int32_t amount, std::string text) {
    PopupManager::ShowToast(std::move(text), kFineToastKind, true, 3);
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kFineSound);
    }
    if (GameState* state = SaveSlotManager::TryGetCurrentGameState()) {
        state->GetData().GetLedger().AddEntry(LedgerKind::Expense, LedgerCategory::Fine, -amount);
        state->GetData().statistics.roadFinesTotal += amount;
        state->AddMoney(-amount);
    }
    AchievementManager& achievements = AchievementManager::Get();
    const float largest = achievements.GetProgress(AchievementId::BiggestFine);
    if (static_cast<float>(amount) > largest) {
        achievements.AddProgress(AchievementId::BiggestFine, static_cast<float>(amount) - largest);
    }
    achievements.AddProgress(AchievementId::Fines, static_cast<float>(amount));
    AnalyticsEvents::FineIssued();
}

void TrafficFineTrigger::RecordFineTime(float time) {
    AchievementManager& achievements = AchievementManager::Get();
    if (achievements.IsCompleted(AchievementId::ThreeFines)) {
        return;
    }
    std::vector<float>& times = FineTimes();
    if (!times.empty() && time - times.back() > kFineMemory) {
        times.clear();
    }
    times.push_back(time);
    if (times.size() < 4) {
        return;
    }
    for (std::size_t newest = times.size() - 1; newest >= 3; --newest) {
        if (times[newest] - times[newest - 2] < kQuickSpan) {
            achievements.AddProgress(AchievementId::ThreeFines, 1);
        }
    }
}

void TrafficFineTrigger::DescribeFields(FieldTable<TrafficFineTrigger>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("body", &TrafficFineTrigger::body);
}
SITEWORK_COMPONENT(TrafficFineTrigger);

} // namespace sitework
