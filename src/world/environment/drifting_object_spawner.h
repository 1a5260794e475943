/// A few sheets of newspaper that the wind blows about the town near the player's machine: every ten seconds each
/// one out is pushed along the wind, those blown too far are taken back, and now and then one is dropped on a road
/// near the camera, in the first two expansion stages only. The environment owns it and ticks it every frame.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace sitework {

class DebrisPiece;
class GameObject;
class Transform;

class DriftingObjectSpawner {
public:
    /// The expansion stage where the player's machine is; the places fill it in while they live.
    static void SetStageSource(Delegate<std::int32_t()> source);
    /// A point of a road between the two distances (m) from the camera, or zero where none is; the traffic fills it
    /// in while it lives.
    static void SetRoadPointSource(Delegate<Vector3(float, float)> source);

    /// Five pieces of `prefab` under `parent`, parked. `wind` is where the spawner reads the wind.
    DriftingObjectSpawner(Ref<GameObject> prefab, Ref<Transform> parent, Delegate<Vector3()> wind);

    /// Every frame; works once in ten seconds of game time.
    void Tick();
    void Tick(float now);

    void Release(DebrisPiece& piece);
    Ref<DebrisPiece> TakeFromPool();
    bool HasPooled() const { return !pool.empty(); }
    const std::vector<Ref<DebrisPiece>>& GetActive() const { return active; }
    /// On a road near the camera, blown off along the wind; back to the pool where there is no road.
    void Relocate(const Ref<DebrisPiece>& piece);
    /// The wind turned by up to 90 degrees about each axis, never pointing much down.
    Vector3 RandomDirection() const;

    float speed = 7;
    float maxDistance = 400;

private:
    static constexpr int kPoolSize = 5;
    static constexpr float kInterval = 10;

    Delegate<Vector3()> wind;
    float lastTick = -1;
    std::vector<Ref<DebrisPiece>> active;
    std::deque<Ref<DebrisPiece>> pool;
};

} // namespace sitework
