// A traffic vehicle's crash: what it ran into, the fall and the smaller collider it stands on while crashed, the fine
// the player pays for running a machine into it, and the way back to its body collider once it is clear.
#include "traffic/vehicles/traffic_vehicle_crash.h"

#include "audio/core/audio_manager.h"
#include "audio/world/traffic_vehicle_sound.h"
#include "career/finance/ledger_category.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/physics/physics.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "services/analytics/analytics_events.h"
#include "texts/traffic.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// The interface sound of a fine.
constexpr std::int32_t kFineSound = 33;
/// The toast of a fine.
constexpr std::int32_t kFineToastKind = -45;

} // namespace

void TrafficVehicleCrash::Begin() {
    vehicle.crashed = true;
    vehicle.crashTimer = 0;
    vehicle.StartCoroutine(CrashRoutine());
}

Routine TrafficVehicleCrash::CrashRoutine() {
    co_await Seconds(0.25f);
    if (vehicle.body) {
        vehicle.body->useGravity = true;
    }
    if (vehicle.crashCollider) {
        vehicle.crashCollider->SetEnabled(true);
        if (vehicle.bodyCollider) {
            vehicle.bodyCollider->SetEnabled(false);
        }
    }
}

void TrafficVehicleCrash::Recover() {
    if (vehicle.crashTimer < vehicle.crashRecoveryTime) {
        return;
    }
    vehicle.crashTimer = 0;
    vehicle.crashed = false;
    if (vehicle.body) {
        vehicle.body->useGravity = false;
    }
    // The crash collider is a little smaller than the body: the two may stand as near as they were when they met, and
    // the body back inside the other would begin the crash again, every few seconds, for as long as they stand. It
    // comes back once the vehicle has moved clear, or the other has gone.
    vehicle.clearingCrash = vehicle.crashCollider && vehicle.crashCollider->IsEnabled() && TouchesWhatItRanInto();
    if (!vehicle.clearingCrash) {
        RestoreBodyCollider();
    }
}

void TrafficVehicleCrash::RestoreBodyCollider() {
    vehicle.clearingCrash = false;
    vehicle.heldAgainstCrash = 0;
    vehicle.crashedInto = {};
    if (vehicle.crashCollider) {
        vehicle.crashCollider->SetEnabled(false);
    }
    if (vehicle.bodyCollider) {
        vehicle.bodyCollider->SetEnabled(true);
    }
}

bool TrafficVehicleCrash::TouchesWhatItRanInto() const {
    if (!vehicle.crashedInto || !vehicle.crashedInto->IsActiveInHierarchy() || !vehicle.bodyCollider) {
        return false;
    }
    const BoxCollider& shape = *vehicle.bodyCollider;
    const Transform& transform = shape.GetTransform();
    const Vector3 scale = transform.LossyScale();
    // The other may stand on its own crash collider too, a few centimetres short of its body: clear is a quarter
    // of a metre apart.
    constexpr float kClearance = 0.25f;
    const Vector3 half(shape.Size().x * scale.x / 2 + kClearance, shape.Size().y * scale.y / 2,
                       shape.Size().z * scale.z / 2 + kClearance);
    const OrientedBox box{transform.TransformPoint(shape.Center()), half, transform.Rotation()};
    return Physics::OverlapBoxTouches(box, *vehicle.crashedInto, QueryFilter::Solid(LayerMask::All()));
}

namespace {

/// Whether the vehicle has come to stand on the ground, as a crashed one does once its weight is back: the
/// scenery below it pushes it up.
bool StandsOn(const Collision& collision) {
    if (collision.GetRigidbody() || collision.contacts.empty()) {
        return false;
    }
    Vector3 normal;
    for (const ContactPoint& contact : collision.contacts) {
        normal += contact.normal;
    }
    return normal.Normalized().y > 0.7f;
}

} // namespace

void TrafficVehicleCrash::OnCollisionEnter(const Collision& collision) {
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    GameObject& other = collision.GetGameObject();
    // Neither the ground that a crashed car comes down on, nor the car that it is crashed with meeting a collider
    // of its own that has changed, begins the crash again: it would last as long as they touch, and hold up the
    // crossing that they stand in.
    if (StandsOn(collision) || ((vehicle.crashed || vehicle.clearingCrash) && vehicle.crashedInto.Get() == &other)) {
        return;
    }
    if (!traffic || !traffic->quiet) {
        Log::Info("A traffic vehicle ran into {}", other.Name());
    }
    vehicle.crashedInto = &other;
    Begin();
    const Ref<Machine> machine =
        other.GetComponent<Machine>() ? other.GetComponent<Machine>() : other.GetComponentInParent<Machine>();
    const Ref<Rigidbody> otherBody = collision.GetRigidbody();
    if (GameOptions::GetSpeedLimitWarnings() && vehicle.collisionCooldown <= 0.01f && machine && otherBody &&
        !otherBody->IsKinematic() && machine->IsMoving()) {
        const std::int32_t amount = PlayerLevelConfig::Settings().GetTrafficCollisionFine();
        if (const Ref<MachineRecord> record = machine->GetRecord()) {
            if (record->GetRequiredLevel() > 0 && record->state == 2) {
                record->ChangeCondition(-0.02f);
            }
        }
        vehicle.collisionCooldown = 10;
        vehicle.StartCoroutine(FineRoutine(amount));
    }
    if (vehicle.sound) {
        vehicle.sound->PlayBrake();
    }
    if (vehicle.hornOnCollision && vehicle.sound) {
        vehicle.sound->PlayRandomHorn();
    }
    if (vehicle.flashOnCollision) {
        vehicle.StartHazardFlash();
    }
}

Routine TrafficVehicleCrash::FineRoutine(std::int32_t amount) {
    co_await Seconds(1);
    const std::string money = ValueTextFormatter::FormatMoney(amount, MoneyColor::Red);
    PopupManager::ShowToast(fmt::format(fmt::runtime(Localization::GetText(text::kTrafficCollisionFine)), money),
                            kFineToastKind, true, 2);
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kFineSound);
    }
    SaveSlotManager::BookToCurrent(-amount, LedgerKind::Expense, LedgerCategory::Fine);
    AnalyticsEvents::TrafficEvent();
}

} // namespace sitework
