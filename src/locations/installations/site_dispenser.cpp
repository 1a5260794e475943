// A silo of a site that sells loose material: switched on over a machine's load bed it pours a stream of particles,
// each of which raises the bed's load where it lands (or fills a tank, for the liquid), and three seconds after the
// last one it bills the player for what went in.
#include "locations/installations/site_dispenser.h"

#include "audio/core/audio_source_handle.h"
#include "career/finance/economy_manager.h"
#include "career/finance/ledger_category.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/particle_renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/machine_events.h"
#include "foundation/physics/physics_layer_config.h"
#include "foundation/pools/effect_pool.h"
#include "ground/containers/material_container.h"
#include "ground/pouring/particle_transfer.h"
#include "ground/pouring/tool_effect_systems.h"
#include "ground/tiles/ground_cell_coord.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/parts/fill_container.h"
#include "services/analytics/analytics_events.h"
#include "texts/digging.h"
#include "texts/installations.h"
#include "ui/popups/popup_data.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

constexpr float kNoticeSeconds = 3.0f;

// Picks the material's name for the end of the notice in Bill. Whatever has no case of its own
// reads as gravel, the header's default material 4 included, so a silo for a further material
// needs its own case here.
TextId MaterialName(std::uint8_t material) {
    switch (material) {
    case 2: return text::kSiloMaterialSoil;
    case 6: return text::kSiloMaterialSand;
    case SiteDispenser::kLiquidMaterial: return text::kSiloMaterialWater;
    default: return text::kSiloMaterialGravel;
    }
}

} // namespace

// Leaves the silo playing its particle system with the emission off, so that SetActive only has to
// flip the emission. The hits of these particles come back through OnParticleCollision, which
// fills the container, counts the amount and puts off the bill.
void SiteDispenser::Init() {
    LocationBoundBehaviour::Init();
    // The list serves AnyActive and DeactivateAll. The search keeps a silo from being listed twice
    // when Init runs again; Teardown takes it out.
    if (std::find(all.begin(), all.end(), this) == all.end()) {
        all.push_back(this);
    }
    active = false;
    origin = GetTransform().Position();
    // A size below 1 would leave no cell to pour on. The second argument is a third of the size in
    // whole numbers and at least 1: size 7 gives 2, while size 2 would give 0 and is raised to 1.
    kernelSize = std::max(kernelSize, 1);
    kernel = ParticleTransfer::GaussianKernel(kernelSize, std::max(kernelSize / 3, 1));
    particles = GetComponent<ParticleSystem>();
    if (particles) {
        particles->collision.enabled = true;
        particles->collision.lifetimeLoss = 1;
        if (PhysicsLayerConfig::Instance()) {
            particles->collision.collidesWith = static_cast<int>(PhysicsLayerConfig::GetBaseMask().bits);
        }
        // At 30 particles a second and 0.025 per particle a silo delivers at most 0.75 units a
        // second, so 3 units take at least 4 seconds. A different rate changes the pace of filling
        // but not the price.
        particles->emission.rateOverTime = kEmissionRate;
        if (!particles->IsPlaying()) {
            particles->Play();
        }
        particles->emission.enabled = false;
        // Out of the game, behind the slot screen, the silo stands still.
        if (!GameFlags::IsInGame()) {
            particles->Pause();
        }
        // These particles only carry the material and stay invisible. What the player sees pouring
        // is the pooled effect that SpawnEffect hangs on the silo.
        if (const Ref<ParticleRenderer> renderer = GetGameObject().GetComponent<ParticleRenderer>()) {
            renderer->SetEnabled(false);
        }
    } else {
        Log::Error(*this, "A silo without a particle system never pours");
    }
    if (audio) {
        audio->SetLoop(true);
        audio->SetVolume(0);
        audio->SetDoppler(0.3f);
    }
    // Removed before it is added, so that a repeated Init leaves one handler on the channel and
    // not two.
    EventChannelRegistry::InGameChanged.Remove({this, &SiteDispenser::OnInGameChanged});
    EventChannelRegistry::InGameChanged.Add({this, &SiteDispenser::OnInGameChanged});
    // A save written while the silo pours, or in the three seconds before its bill (Leave and quitting save at
    // once), would keep the load bed's material without its price.
    billBeforeSave = SaveFileStore::Events().copyEnvironment.Subscribe([this](GameStateData& /*profile*/) {
        if (deliveredAmount > 0) {
            Bill();
        }
    });
}

void SiteDispenser::OnInGameChanged(const InGameChangedArgs& args) {
    // Switching off comes before the test for particles, because SetActive also stops the systems
    // of the visible effect, which a silo without its own particle system could still have.
    if (!args.inGame) {
        SetActive(false);
    }
    if (!particles) {
        return;
    }
    if (args.inGame) {
        particles->Resume();
    } else {
        particles->Clear();
        particles->Pause();
    }
}

void SiteDispenser::OnDestroy() {
    // The handler is bound to this object, so it has to leave the channel before the silo is gone;
    // otherwise the next change of game state would call into a destroyed silo.
    EventChannelRegistry::InGameChanged.Remove({this, &SiteDispenser::OnInGameChanged});
    LocationBoundBehaviour::OnDestroy();
}

bool SiteDispenser::AnyActive() {
    return std::any_of(all.begin(), all.end(), [](const SiteDispenser* silo) { return silo->active; });
}

void SiteDispenser::DeactivateAll() {
    for (SiteDispenser* silo : all) {
        silo->SetActive(false);
    }
}

std::int32_t SiteDispenser::RoundPrice(float price) {
    // With the default rounding mode 2.4 gives 2, 2.5 gives 2 and 3.5 gives 4. Bill relies on this
    // result for the notice, the booking and the analytics alike, so that the three agree.
    return static_cast<std::int32_t>(std::nearbyint(price));
}

bool SiteDispenser::IsMissionMachineControlled() {
    // The answer is no as soon as a link is missing: no missions, none loaded, no machine driven
    // or a machine without a record. Only then are the ids compared.
    const Ref<ILocationMissions> missions = LocationManager::GetMissions();
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    const Ref<MachineRecord> record = machine ? machine->GetRecord() : Ref<MachineRecord>{};
    return missions && missions->IsMissionLoaded() && record && record->id == missions->GetMissionMachineId();
}

void SiteDispenser::OnLocationEvent(const MachineLocationChangedArgs& args) {
    // The base goes first and settles the per-frame subscription. When a machine leaves, the
    // target and the container are dropped here as well, since no further update may come to clear
    // them.
    LocationBoundBehaviour::OnLocationEvent(args);
    if (IsOwnLocation(args) && !args.entered) {
        hasTarget = false;
        if (current == this) {
            current = nullptr;
        }
        SetActive(false);
        // Dropped after SetActive, and the amount delivered so far is left alone: the billing
        // routine that is still running charges for it when its delay is over.
        container = nullptr;
    }
}

void SiteDispenser::OnManagedUpdate() {
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    if (!machine || (missionOnly && !IsMissionMachineControlled())) {
        return;
    }
    // The target is found anew each frame. It counts as lost unless one of the two searches below
    // confirms it, so HasTarget does not keep an answer from an earlier position of the machine.
    hasTarget = false;
    if (materialType == kLiquidMaterial) {
        FindOwnTank();
    } else {
        FindContainer();
    }
    if (audio) {
        // The sound follows the hits and not the switch: it is wanted until half a second after
        // the last particle landed. Each frame closes a part of the gap equal to the frame time,
        // so at 0.02 s a volume of 0 moves to 0.01 on its way to 0.5. The cap at 1 keeps a long
        // frame from overshooting.
        const float target = Time::Now() <= lastHitTime + kSoundHold ? audioVolume : 0.0f;
        audio->SetVolume(std::lerp(audio->GetVolume(), target, std::min(Time::DeltaTime(), 1.0f)));
        audio->Refresh();
    }
}

void SiteDispenser::FindContainer() {
    // The ray starts where the silo stood during Init and not at its present position, so code
    // that moves a silo later has to renew the origin.
    const std::optional<RaycastHit> hit = Physics::Raycast(
        Ray(origin, Vector3::Down()), kRayLength, QueryFilter(LayerMask{static_cast<std::uint32_t>(kRayMask)}));
    if (!hit || !hit->collider) {
        SetActive(false);
        return;
    }
    const int layer = hit->collider->GetGameObject().Layer();
    // The first thing under the outlet is a machine's body and not its load bed, so pouring stops
    // rather than running over the machine.
    if (layer == kBlockingLayerA || layer == kBlockingLayerB) {
        SetActive(false);
        return;
    }
    if (layer != kReceiverLayer) {
        return;
    }
    // The bed is looked for from the rigidbody's object downwards, because the collider that was
    // hit may sit on a different branch of the machine than its container. Without a rigidbody the
    // collider's own object is the start.
    const Ref<Rigidbody> body = hit->GetRigidbody();
    const GameObject& holder = body ? body->GetGameObject() : hit->collider->GetGameObject();
    const Ref<MaterialContainer> bed = holder.GetComponentInChildren<MaterialContainer>();
    if (bed && bed->AcceptsMaterial(materialType) && bed->IsOwnerActive()) {
        hasTarget = true;
        current = this;
        container = bed.Get();
    }
}

void SiteDispenser::FindOwnTank() {
    Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    // A machine that is attached to another one gives way to its host here, so the tank searched
    // for is the host's and whatever lies below it.
    if (machine && machine->IsAttachedToHost() && machine->GetHost()) {
        machine = machine->GetHost();
    }
    const Ref<FillContainer> tank =
        machine ? machine->GetGameObject().GetComponentInChildren<FillContainer>() : nullptr;
    if (!tank) {
        container = nullptr;
        return;
    }
    container = tank.Get();
    // Squared lengths are compared, which saves the root: 16 stands for 4 m. Height counts too, so
    // a tank 3 m aside and 2 m lower has 9 + 4 = 13 and is in reach, while 3 m aside and 3 m lower
    // gives 18 and is not.
    if ((tank->GetTransform().Position() - GetTransform().Position()).SqrMagnitude() < kTankReachSquared) {
        current = this;
        hasTarget = true;
    } else {
        SetActive(false);
        container = nullptr;
    }
}

void SiteDispenser::SetActive(bool on) {
    // Switching off can be repeated without harm. The billing routine is deliberately not touched,
    // since what has already been poured still has to be paid for.
    if (!on) {
        active = false;
        if (particles && particles->emission.enabled) {
            particles->emission.enabled = false;
        }
        for (const Ref<ParticleSystem>& system : effectParticles) {
            if (system) {
                system->emission.enabled = false;
                system->Stop();
            }
        }
        return;
    }
    // A full container refuses the start with a notice, and the silo keeps the state it had. The
    // limit lies slightly below 1, so that a load that rounding left just short of full counts as
    // full.
    if (container && container->GetFillRatio() >= kFullRatio) {
        PopupManager::ShowToastById(text::kLoadBedFull, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
        return;
    }
    active = true;
    if (particles) {
        particles->emission.enabled = true;
    }
    // One routine serves all pouring up to its bill. Switching off and on again before the delay
    // is over therefore adds to the same bill instead of starting a second one.
    if (!billing.IsRunning()) {
        billing = StartCoroutine(BillLater());
    }
    if (materialType == kLiquidMaterial && container) {
        // The machine is set so that its tank stands right under the outlet.
        const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
        if (machine) {
            Transform& body = machine->GetBodyTransform();
            const Vector3 local = body.InverseTransformPoint(container->GetContainerObject().GetTransform().Position());
            Vector3 forward = GetTransform().Forward();
            // The machine is lined up with the silo's axis in the direction it already faces more
            // or less, so it turns by a right angle at most and is not spun round to drive out
            // backwards.
            if (Vector3::Dot(body.Forward(), forward) <= 0) {
                forward = -forward;
            }
            const Quaternion rotation = Quaternion::LookRotation(forward, Vector3::Up());
            const Vector3 here = GetTransform().Position();
            // The tank's offset from the machine's origin, turned into the new heading, is taken
            // off the outlet's position. With the outlet at z = 50, facing along z, and a tank 2 m
            // behind the origin (local z = -2), the machine goes to z = 52 and its tank to 50. The
            // machine keeps its own height.
            const Vector3 spot =
                Vector3{here.x, body.Position().y, here.z} - rotation * Vector3{local.x, 0.0f, local.z};
            machine->Teleport(Machine::kExactPosition, Machine::kMove, spot, rotation);
        }
    }
    // The effect is fetched at the first start and kept for later ones. It must be there before
    // the loop below, which turns on the systems that SpawnEffect hands over with their emission
    // off.
    if (!effect) {
        SpawnEffect();
    }
    for (const Ref<ParticleSystem>& system : effectParticles) {
        if (system) {
            system->Play();
            system->emission.enabled = true;
        }
    }
}

void SiteDispenser::SpawnEffect() {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    effect = pool ? pool->Spawn(effectKind) : Ref<GameObject>{};
    if (!effect) {
        return;
    }
    effect->GetTransform().SetParent(GetTransform(), false);
    effect->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    const Ref<ToolEffectSystems> set = effect->GetComponent<ToolEffectSystems>();
    if (!set) {
        return;
    }
    // The order matters: index 2, the long burst, is the one that HitGround moves to the point of
    // impact and that the loop below leaves at its own speed.
    effectParticles = {set->stream, set->windBurst, set->longBurst, set->shortBurst};
    for (std::size_t i = 0; i < effectParticles.size(); ++i) {
        const Ref<ParticleSystem>& system = effectParticles[i];
        if (!system) {
            continue;
        }
        system->emission.enabled = false;
        // Systems 1, 2 and 4 of loose material fall slowly out of the outlet.
        if (i != 2 && materialType != kLiquidMaterial) {
            system->main.startSpeed = 1.0f;
        }
    }
}

bool SiteDispenser::CanAffordNext() {
    if (missionOnly) {
        return true;
    }
    // The price is that of everything not yet billed plus one more particle, so 1.0 delivered is
    // tested as 1.025. It is rounded down: 0.9 becomes 0 and passes even with no money, or with no
    // profile, which counts as 0 money.
    const float price =
        std::floor(EconomyManager::GetMaterialValue(materialType, deliveredAmount + kAmountPerParticle));
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const std::int32_t money = profile ? profile->GetMoney() : 0;
    if (price > static_cast<float>(money)) {
        SetActive(false);
        PopupManager::ShowToastById(text::kSiloNoMoney, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
        return false;
    }
    return true;
}

void SiteDispenser::OnParticleCollision(GameObject& other) {
    if (!particles) {
        return;
    }
    // Each kind of material has one layer it may land on. Hits on anything else are ignored, so
    // they neither fill nor cost anything and do not put off the bill.
    const int wanted = materialType == kLiquidMaterial ? kTankLayer : kReceiverLayer;
    if (other.Layer() != wanted) {
        return;
    }
    const float now = Time::Now();
    if (other.GetComponentInParent<FillContainer>()) {
        HitTank(other, now);
    } else {
        HitGround(other, now);
    }
}

double SiteDispenser::SpreadOnBed(GroundTile& bed, std::int32_t col, std::int32_t row, std::uint8_t material,
                                  double volume, const std::vector<double>& weights, std::int32_t size,
                                  float perkFactor) {
    // The volume becomes a height by dividing by the cell's area, and the perk factor makes the
    // load lower. With a cell area of 0.25 m², 0.025 m³ is 0.1 m to share out by the weights; a
    // factor of 2 makes it 0.05 m, so the same bed takes twice as much. A factor of 0 or less
    // counts as 1.
    const double perCell = volume / bed.GetCellArea() / (perkFactor > 0 ? perkFactor : 1.0f);
    const std::int32_t half = size / 2;
    double added = 0;
    for (std::int32_t j = 0; j < size; ++j) {
        for (std::int32_t k = 0; k < size; ++k) {
            // The square is centred on the cell that was hit: size 7 has a half of 3 and reaches
            // from -3 to +3. An even size reaches one cell further to the low side, so 4 covers -2
            // to +1.
            const std::int32_t c = col + j - half;
            const std::int32_t r = row + k - half;
            if (c < 0 || r < 0 || c >= bed.cellsX || r >= bed.cellsZ) {
                continue;
            }
            // Always the stack's top now: the first share of a new material opens its layer, the rest land on it.
            const double amount = perCell * weights[static_cast<std::size_t>(j * size + k)];
            added += bed.GetTopTile().AddHeight(c, r, material, false, static_cast<float>(amount));
        }
    }
    return added * bed.GetCellArea();
}

void SiteDispenser::HitGround(GameObject& other, float now) {
    const int count = particles->GetCollisionEvents(other, collisionEvents);
    for (int i = 0; i < count; ++i) {
        const Vector3& point = collisionEvents[static_cast<std::size_t>(i)].intersection;
        const GroundCellCoord cell = GroundTileManager::Table().GetAttachedCellAt(point);
        if (!cell.tile) {
            return;
        }
        GroundTile& bed = cell.tile->GetTopTile();
        // Only ground that rides in a material container is filled. The world's own ground has no
        // such container, and material that falls on it is not charged.
        auto* target = dynamic_cast<MaterialContainer*>(bed.GetRootTile().Container());
        if (!target) {
            return;
        }
        if (target->GetFillRatio() >= 1.0f || !target->AcceptsMaterial(materialType)) {
            PopupManager::ShowToastById(text::kLoadBedFull, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
            SetActive(false);
            continue;
        }
        // Asked before the amount is raised, because the test adds the coming particle itself.
        if (!CanAffordNext()) {
            return;
        }
        // The bill goes by particles and not by the volume that SpreadOnBed reports, so each
        // accepted hit counts as 0.025 whatever the bed's edge or the perk factor does to the
        // height.
        deliveredAmount += kAmountPerParticle;
        SpreadOnBed(bed, cell.col, cell.row, materialType, kAmountPerParticle, kernel, kernelSize,
                    PerkModifiers::Get().GetCapacityFactor());
        target->RefreshIndicator();
        billTimer = billDelay;
        if (effectParticles[2]) {
            Transform& splash = effectParticles[2]->GetTransform();
            splash.SetPosition(point);
            splash.SetRotation(Quaternion::LookRotation(Vector3::Up(), Vector3::Forward()));
        }
        lastHitTime = now;
    }
}

void SiteDispenser::HitTank(GameObject& other, float now) {
    // OnParticleCollision calls this only after it has found a tank above the object, which is why
    // the result is used without a test.
    const Ref<FillContainer> tank = other.GetComponentInParent<FillContainer>();
    const int count = particles->GetCollisionEvents(other, collisionEvents);
    for (int i = 0; i < count; ++i) {
        if (tank->GetNormalizedValue() >= 1.0f) {
            PopupManager::ShowToastById(text::kSiloTankFull, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
            SetActive(false);
            continue;
        }
        if (!CanAffordNext()) {
            return;
        }
        deliveredAmount += kAmountPerParticle;
        tank->SetAmount(tank->GetAmount() + kAmountPerParticle);
        billTimer = billDelay;
        lastHitTime = now;
    }
}

Routine SiteDispenser::BillLater() {
    // The timer runs down once a frame and each accepted hit sets it back to the full delay. With
    // a delay of 3 s and a last hit at second 10, the bill comes at about second 13.
    billTimer = billDelay;
    while (billTimer > 0) {
        billTimer -= Time::DeltaTime();
        co_await NextFrame();
    }
    Bill();
    // An empty handle lets the next SetActive start a new routine.
    billing = {};
}

void SiteDispenser::Bill() {
    // Pouring for a mission costs nothing. The amount is still cleared, so that it does not build
    // up over several fillings.
    if (missionOnly) {
        deliveredAmount = 0;
        return;
    }
    const std::int32_t price = RoundPrice(EconomyManager::GetMaterialValue(materialType, deliveredAmount));
    // Cleared before the notice and the booking, so that a save or a teardown that follows does
    // not charge for the same load again. An amount whose price rounds to 0, such as 0.5, is
    // forgiven and not carried over to the next bill.
    deliveredAmount = 0;
    if (price < 1) {
        return;
    }
    PopupManager::ShowToast(Localization::GetText(text::kMaterialBought) +
                                ValueTextFormatter::FormatNumber(price, MoneyColor::Red, false, true) + " " +
                                Localization::GetText(MaterialName(materialType)),
                            0, true, kNoticeSeconds);
    // Expenses are booked as negative amounts, while the notice and the analytics take the price
    // as a positive one.
    if (!SaveSlotManager::BookToCurrent(-price, LedgerKind::Expense, LedgerCategory::Supplies)) {
        Log::Error(*this, "No company's books to enter the purchase of {} in", price);
    }
    AnalyticsEvents::MoneySpent(static_cast<float>(price));
}

void SiteDispenser::Teardown() {
    if (current == this) {
        current = nullptr;
    }
    LocationBoundBehaviour::Teardown();
    // The routine is stopped before the rest is billed directly, as it could otherwise go on after
    // its silo has been taken down. Leaving the list comes last and keeps the static functions
    // from reaching a silo that is gone.
    if (billing.IsRunning()) {
        billing.Stop();
    }
    SetActive(false);
    if (deliveredAmount > 0) {
        Bill();
    }
    billTimer = 0;
    deliveredAmount = 0;
    std::erase(all, this);
}

void SiteDispenser::DescribeFields(FieldTable<SiteDispenser>& fields) {
    // Only the settings are described. What a running silo keeps, such as the delivered amount,
    // the timer and the container, is left out and starts from its defaults.
    fields.Inherit<LocationBoundBehaviour>();
    fields.Add("materialType", &SiteDispenser::materialType);
    fields.Add("effectKind", &SiteDispenser::effectKind);
    fields.Add("billDelay", &SiteDispenser::billDelay);
    fields.Add("kernelSize", &SiteDispenser::kernelSize);
    fields.Add("audio", &SiteDispenser::audio);
    fields.Add("audioVolume", &SiteDispenser::audioVolume);
    fields.Add("missionOnly", &SiteDispenser::missionOnly);
}

SITEWORK_COMPONENT(SiteDispenser);

} // namespace sitework
