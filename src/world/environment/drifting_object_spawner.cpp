// A few sheets of newspaper that the wind blows about the town near the player's machine.
#include "world/environment/drifting_object_spawner.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "world/ambient/debris_piece.h"

#include <algorithm>

namespace sitework {

namespace {
struct Sources {
    Delegate<std::int32_t()> stage;
    Delegate<Vector3(float, float)> roadPoint;
    /// The litter's own sequence: how it blows moves neither the game's, the traffic's nor the looks' sequence (the
    /// looks turn the markers' posts, which a long press can meet).
    RandomGenerator random{0x5EED'DEB1};
};
EngineStatic<Sources> sources;

/// The litter's layer: it lies on the ground and the buildings, and passes through the machines, their cargo, the
/// traffic and whatever the tools pour onto, so that a sheet never blocks a load bed or a pallet's place; and no ray
/// of the game looks at it (the scene's masks leave it out).
constexpr int kDebrisLayer = 26;
constexpr int kPassedLayers[] = {2, 5, 9, 11, 15, 16, 17, 19, 20, 22, 23, 29, 30};

/// Dropped on a road this far from the camera, and this high over it.
constexpr float kNearestDrop = 25;
constexpr float kFarthestDrop = 75;
constexpr float kDropHeight = 3;
/// One tick in ten may drop a piece, in these stages.
constexpr int kDropChance = 10;
constexpr std::int32_t kLastDropStage = 2;
} // namespace

void DriftingObjectSpawner::SetStageSource(Delegate<std::int32_t()> source) {
    sources->stage = std::move(source);
}

void DriftingObjectSpawner::SetRoadPointSource(Delegate<Vector3(float, float)> source) {
    sources->roadPoint = std::move(source);
}

DriftingObjectSpawner::DriftingObjectSpawner(Ref<GameObject> prefab, Ref<Transform> parent, Delegate<Vector3()> wind)
    : wind(std::move(wind)) {
    for (const int layer : kPassedLayers) {
        Physics::IgnoreLayerCollision(kDebrisLayer, layer);
    }
    for (int i = 0; i < kPoolSize && prefab; ++i) {
        const Ref<GameObject> object = Instantiate(prefab);
        object->SetLayer(kDebrisLayer);
        object->GetTransform().SetParent(parent, true);
        if (const Ref<DebrisPiece> piece = object->GetComponent<DebrisPiece>()) {
            Release(*piece);
        } else {
            Log::Error(*object, "a drifting object has no debris piece");
        }
    }
}

void DriftingObjectSpawner::Release(DebrisPiece& piece) {
    const Ref<DebrisPiece> ref = &piece;
    pool.push_back(ref);
    std::erase(active, ref);
    piece.Deactivate();
}

Ref<DebrisPiece> DriftingObjectSpawner::TakeFromPool() {
    if (pool.empty()) {
        return {};
    }
    Ref<DebrisPiece> piece = pool.front();
    pool.pop_front();
    active.push_back(piece);
    return piece;
}

Vector3 DriftingObjectSpawner::RandomDirection() const {
    RandomGenerator& random = sources->random;
    const float x = random.Range(-90.0f, 90.0f);
    const float y = random.Range(-90.0f, 90.0f);
    const float z = random.Range(-90.0f, 90.0f);
    Vector3 direction = Quaternion::Euler(x, y, z) * (wind ? wind() : Vector3::Zero());
    if (direction.y < 0) {
        direction.y *= -0.3f;
    }
    return direction;
}

void DriftingObjectSpawner::Relocate(const Ref<DebrisPiece>& piece) {
    if (!piece) {
        Log::Error("a drifting object to place is gone");
        return;
    }
    const Vector3 point = sources->roadPoint ? sources->roadPoint(kNearestDrop, kFarthestDrop) : Vector3::Zero();
    if (point == Vector3::Zero()) {
        Release(*piece);
        return;
    }
    piece->Activate(point + Vector3::Up() * kDropHeight);
    piece->SetVelocity(RandomDirection(), speed);
}

void DriftingObjectSpawner::Tick() {
    Tick(Time::Now());
}

void DriftingObjectSpawner::Tick(float now) {
    if (lastTick < 0) {
        lastTick = now;
    }
    if (now <= lastTick + kInterval) {
        return;
    }
    lastTick = now;
    const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
    if (!machine) {
        return;
    }
    const int roll = sources->random.Range(0, 100);
    const std::int32_t stage = sources->stage ? sources->stage() : 0;
    const bool mayDrop = roll % kDropChance == 0 && (stage == 1 || stage == kLastDropStage);
    bool dropped = false;
    const Vector3 focus = machine->GetLastPosition();
    // Over a copy: a piece taken back leaves the list, and every piece out when the tick began is visited.
    const std::vector<Ref<DebrisPiece>> out = active;
    for (const Ref<DebrisPiece>& piece : out) {
        if (!piece) {
            continue;
        }
        piece->Push(RandomDirection(), speed);
        if (piece->HorizontalDistanceTo(focus) <= maxDistance) {
            continue;
        }
        if (mayDrop && !dropped) {
            Relocate(piece);
        } else {
            Release(*piece);
        }
        dropped = dropped || mayDrop;
    }
    if (!dropped && mayDrop && HasPooled()) {
        Relocate(TakeFromPool());
    }
}

} // namespace sitework
