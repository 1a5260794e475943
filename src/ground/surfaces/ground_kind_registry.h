/// Which kind of ground each of the world's ground colliders is, read once from the colliders' names when the game
/// scene loads, so that a wheel can ask what it rolls on: 1 road, 2 grass, 3 loose gravel, dirt or sand.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace sitework {

class Collider;
class GameObject;
struct WheelHit;

class GroundKindRegistry final : public ManagedBehaviour {
public:
    enum Kind : std::int32_t { kUnknown = 0, kRoad = 1, kGrass = 2, kLoose = 3 };
    /// The scene object whose children hold the ground colliders.
    static constexpr std::string_view kHolderName = "Ground Colliders";

    static Ref<GroundKindRegistry> GetInstance() { return instance; }
    /// Files every box collider below the holder by its name (the world's ground is laid out of flat slabs); logs
    /// when there is no holder. The game-scene load calls it.
    static void Build();
    /// The kind of the collider a wheel touches; 0 for none, another type of collider, or one not filed.
    static std::int32_t GetKind(const WheelHit& hit);
    static std::int32_t GetKind(const Collider* collider);
    /// The kind a collider's name gives, in any case.
    static std::int32_t KindOfName(std::string_view name);
    /// Whether the collider is one of the slabs of the world's ground: a box below the registry's object, filed or
    /// not yet.
    static bool IsGroundSlab(const Collider& collider);

    static void DescribeFields(FieldTable<GroundKindRegistry>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<GroundKindRegistry> instance;
    static inline std::unordered_map<const Collider*, std::int32_t> kinds;
};

} // namespace sitework
