// The speed cameras along the town's roads.
#include "traffic/fines/speed_camera_network.h"

#include "audio/core/audio_manager.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/ledger_category.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/player_speed.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/guid.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/pools/prefab_pool.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "services/analytics/analytics_events.h"
#include "texts/traffic.h"
#include "ui/popups/popup_manager.h"
#include "world/halos/light_halo.h"

#include <fmt/format.h>

#include <cmath>

namespace sitework {
namespace {

// Init turns each configured zone into a location named by a fresh id, and the machine-location
// event later leads back to the zone through that name. OnAreaEvent decides on the spot whether
// the entry is an offence, records the photograph and the achievements, and starts FineSequence.
// That coroutine shows the flash, then the notice, and books the money last, so the booking trails
// the offence by a few frames and 1.5 seconds. The list of photographs is shared by all instances
// and only ever grows here.
EngineStatic<std::vector<SpeedCameraPhoto>> photographs;

constexpr std::int32_t kCameraSound = 19;
constexpr float kZoneHeight = 10;
const Color32 kFineColour{255, 196, 64, 255};

} // namespace

// The id is left out, since Init gives each zone a new one.
void SpeedCameraZone::DescribeFields(FieldTable<SpeedCameraZone>& fields) {
    fields.Add("zoneCentre", &SpeedCameraZone::zoneCentre);
    fields.Add("flashPosition", &SpeedCameraZone::flashPosition);
    fields.Add("speedLimit", &SpeedCameraZone::speedLimit);
    fields.Add("halfSize", &SpeedCameraZone::halfSize);
}

// Init may already have run by now; registered zones show that it did, and it is then not
// repeated, which would create every location a second time. Without a location manager nothing is
// registered here.
void SpeedCameraNetwork::Start() {
    ManagedBehaviour::Start();
    // The places are the location manager's: they are made once it runs.
    if (registeredZones.empty() && LocationManager::Instance()) {
        Init();
    }
}

void SpeedCameraNetwork::Init() {
    ManagedBehaviour::Init();
    // The flag keeps the handler on the channel once. A second subscription would handle each
    // entry twice and so fine it twice.
    if (!subscribed) {
        EventChannelRegistry::MachineLocationChanged.Add({this, &SpeedCameraNetwork::OnAreaEvent});
        subscribed = true;
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SpeedCameraZone& zone = zones[i];
        // The id must be set before the location is created, because it becomes the location's
        // name and FindZone compares against it.
        zone.id = Guid::NewGuid().ToString();
        const std::array<Vector3, 4> corners = GetZoneCorners(zone);
        LocationManager::CreateLocationFromPoints(zone.id, LocationKind::SpeedCamera,
                                                  std::vector<Vector3>(corners.begin(), corners.end()), nullptr, 1,
                                                  false, false, kZoneHeight);
        registeredZones.push_back(static_cast<int>(i));
    }
}

// Undoes Init. The locations are removed by the ids in `zones`, and the index list is cleared only
// afterwards. As that list holds positions in `zones`, the vector must not shrink or be reordered
// between Init and this call.
void SpeedCameraNetwork::Disable() {
    if (subscribed) {
        EventChannelRegistry::MachineLocationChanged.Remove({this, &SpeedCameraNetwork::OnAreaEvent});
        subscribed = false;
    }
    for (const int index : registeredZones) {
        LocationManager::RemoveLocation(zones[static_cast<std::size_t>(index)].id);
    }
    registeredZones.clear();
}

// The channel outlives this object and holds a handler bound to it, so the handler has to go
// before the object does. The flag makes this harmless after Disable.
void SpeedCameraNetwork::OnDestroy() {
    if (subscribed) {
        EventChannelRegistry::MachineLocationChanged.Remove({this, &SpeedCameraNetwork::OnAreaEvent});
        subscribed = false;
    }
    ManagedBehaviour::OnDestroy();
}

// The result points into `zones` and is valid only until that vector changes; null means the name
// belongs to no zone here.
const SpeedCameraZone* SpeedCameraNetwork::FindZone(std::string_view name) const {
    for (const SpeedCameraZone& zone : zones) {
        if (zone.id == name) {
            return &zone;
        }
    }
    return nullptr;
}

// The corners run around the edge, not across it, so that they join up as an outline. `h` is half
// the side: centre (10, 0, 20) with h = 6 gives (4, 0, 14), (4, 0, 26), (16, 0, 26), (16, 0, 14).
std::array<Vector3, 4> SpeedCameraNetwork::MakeSquare(float x, float y, float z, float h) {
    return {Vector3(x - h, y, z - h), Vector3(x - h, y, z + h), Vector3(x + h, y, z + h), Vector3(x + h, y, z - h)};
}

std::array<Vector3, 4> SpeedCameraNetwork::GetZoneCorners(const SpeedCameraZone& zone) {
    return MakeSquare(zone.zoneCentre.x, zone.zoneCentre.y, zone.zoneCentre.z, zone.halfSize);
}

const std::vector<SpeedCameraPhoto>& SpeedCameraNetwork::Photographs() {
    return *photographs;
}

// The tolerance decides whether there is a fine but does not reduce it. With a limit of 50 and 10
// per km/h, a speed of 53 costs nothing, while 54 costs 10 * 4 = 40, counted from the limit.
std::optional<float> SpeedCameraNetwork::FineFor(float speed, float limit, std::int32_t finePerKmh) {
    if (speed <= limit + kTolerance) {
        return std::nullopt;
    }
    return static_cast<float>(finePerKmh) * (speed - limit);
}

void SpeedCameraNetwork::OnAreaEvent(const MachineLocationChangedArgs& args) {
    // Out of service while the traffic's scenery is switched off.
    if (!GetGameObject().IsActiveInHierarchy() || !args.entered || !args.location ||
        args.location->kind != LocationKind::SpeedCamera || !args.record) {
        return;
    }
    const SpeedCameraZone* zone = FindZone(args.location->name);
    const Ref<Machine> machine = args.record->machine;
    // The zone is null when the location is a speed camera that this network did not create. With
    // the warnings option off, neither a photograph nor a fine results.
    if (!zone || !machine || !GameOptions::GetSpeedLimitWarnings() || machine->IsCarried()) {
        return;
    }
    const float speed = machine->GetAbsSpeedKmh();
    const std::optional<float> fine =
        FineFor(speed, zone->speedLimit, PlayerLevelConfig::Settings().GetSpeedingFinePerKmh());
    if (!fine) {
        return;
    }
    photographs->push_back({speed, zone->speedLimit});
    // Only the notice uses the player's unit; the fine has been worked out in km/h. The excess is
    // rounded up, so 4.2 over reads as 5.
    const PlayerSpeed excessSpeed = PlayerSpeed::FromKmh(speed - zone->speedLimit);
    const int excess = Mathf::CeilToInt(excessSpeed.value);
    const std::string unit = Localization::GetText(excessSpeed.unit);
    // The colour is applied to the pattern before the values are filled in. The pattern is known
    // only at run time, hence `fmt::runtime`, and a translation must keep placeholders that fit
    // three arguments: excess, unit and money.
    const std::string format =
        ValueTextFormatter::Colorize(Localization::GetText(text::kTrafficSpeedingFine), kFineColour);
    const std::string money = ValueTextFormatter::FormatMoney(static_cast<int>(*fine), MoneyColor::Red);
    StartCoroutine(FineSequence(fmt::format(fmt::runtime(format), excess, unit, money), zone->flashPosition, *fine));
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kCameraSound);
    }
    AchievementManager& achievements = AchievementManager::Get();
    // Counted at once and with the fraction, whereas the notice and the booking use whole amounts:
    // a fine of 147.8 adds 147.8 here but costs 147.
    achievements.SetProgressAtLeast(AchievementId::BiggestFine, *fine);
    achievements.AddProgress(AchievementId::Fines, *fine);
}

// Text and position are taken by value because the coroutine runs on after OnAreaEvent has
// returned and its locals are gone.
Routine SpeedCameraNetwork::FineSequence(std::string text, Vector3 flashPosition, float fine) {
    co_await NextFrame();
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    // The flash is optional: without a pool or an instance the waits, the notice and the booking
    // still follow.
    const Ref<GameObject> flash = pool ? pool->Spawn(PrefabKind::Flash) : Ref<GameObject>();
    if (flash) {
        // The flash is moved before CachePose is called, so that the call finds it at the camera
        // already.
        flash->GetTransform().SetPosition(flashPosition);
        if (const Ref<LightHalo> halo = flash->GetComponent<LightHalo>()) {
            halo->CachePose();
        }
    }
    co_await NextFrame();
    co_await NextFrame();
    // Given back after two frames; whatever is spawned from the pool has to be released under the
    // same kind.
    if (flash && pool) {
        pool->Release(PrefabKind::Flash, *flash);
    }
    co_await Seconds(1.5f);
    // Cut to a whole number just as in the notice, so the sum shown is the sum booked. It is
    // booked with a minus sign, as an expense.
    const auto amount = static_cast<std::int32_t>(fine);
    PopupManager::ShowToast(std::move(text), 0, true, 4);
    SaveSlotManager::BookToCurrent(-amount, LedgerKind::Expense, LedgerCategory::Fine);
    AnalyticsEvents::FineIssued();
}

// Only the zones are described; the registered indices and the subscription flag are running state
// that Init and Disable maintain.
void SpeedCameraNetwork::DescribeFields(FieldTable<SpeedCameraNetwork>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("zones", &SpeedCameraNetwork::zones);
}
SITEWORK_COMPONENT(SpeedCameraNetwork);

} // namespace sitework
