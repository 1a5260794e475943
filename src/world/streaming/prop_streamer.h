/// Shows and hides the placed props of one prop set around a moving target: a prop in range and in view has a command
/// buffer on the camera, and one in range has a collider record in the pool whether the camera looks at it or not. It
/// looks at 65 placements a frame, in turn, so the cost of a frame stays the same however many there are.
#pragma once

#include "engine_api/objects/ref.h"
#include "world/streaming/point_to_type.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {

class ColliderProxyPool;
class PlacedPropKind;
class Transform;

class PropStreamer {
public:
    static constexpr float kViewDistance = 223;
    static constexpr int kBatchSize = 65;
    /// The sphere round a placement that the view test takes, in metres.
    static constexpr float kViewRadius = 5;
    /// Owner keys of the placements' collider records: this and the placement's index.
    static constexpr std::string_view kOwnerPrefix = "placedprop.";

    float viewDistance = kViewDistance;
    int batchSize = kBatchSize;

    /// The kinds are kept by their id; the first of an id counts, and id 0 is none.
    PropStreamer(Ref<Transform> target, std::vector<PlacedPropKind>& kinds, std::vector<PointToType> placements,
                 ColliderProxyPool* pool);

    void Step();
    /// Takes every buffer and every collider record back, as for the map view; the next steps bring them again.
    void HideAll();
    /// Strictly nearer than `range` in the ground plane.
    static bool IsWithin(float ax, float az, float bx, float bz, float range);
    static std::string OwnerKey(int index);

    std::vector<PointToType>& GetPlacements() { return placements; }
    void SetTarget(Ref<Transform> value) { target = value; }
    int ShownCount() const { return shownCount; }
    int CollidingCount() const { return collidingCount; }
    int BatchStart() const { return batchStart; }

private:
    void Hide(PointToType& placement, PlacedPropKind& kind);
    void AddCollider(int index, const PlacedPropKind& kind);
    void RemoveCollider(int index);

    Ref<Transform> target;
    std::unordered_map<std::int32_t, PlacedPropKind*> renderers;
    std::vector<PointToType> placements;
    ColliderProxyPool* pool = nullptr;
    int shownCount = 0;
    int collidingCount = 0;
    int batchStart = 0;
};

} // namespace sitework
