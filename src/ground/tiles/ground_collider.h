/// The physics of one ground stack: a height field on its own object whose heights follow the stack's surface, its
/// top layer included, so that wheels and tools meet heaps and loads as well as the dug ground. A stack whose surface
/// changed queues its collider; the ground's physics step refits one queued collider at a time, since rebuilding the
/// collision data of a field costs far more than the edit that caused it. A stack laid over the land's own height
/// field (a plot on the rising land) has the land's field sink under it while it lies there, and one laid on the
/// level plain has the plain's slab on its square stand aside, so that a pit dug in the stack is a pit for the wheels
/// too.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <deque>
#include <vector>

namespace sitework {

class GroundTile;
class HeightfieldCollider;

class GroundCollider final : public Behaviour {
public:
    /// A load bed's field floats this far over the bed's floor.
    static constexpr float kAttachedLift = 0.1f;

    /// A new collider object under `parent` (none: the scene's root), on `layer`.
    static GroundCollider& Create(Transform* parent, int layer);

    /// Takes the stack whose root is `root` and places the field over it. The root must outlive the binding, or
    /// `Unbind` first.
    void Bind(GroundTile& root);
    void Unbind();
    /// Heights from the surface of the stack as it is now.
    void Refit();
    /// Waits for its refit, once however often it is queued.
    void Queue();

    Ref<HeightfieldCollider> GetCollider() const { return field; }
    GroundTile* GetTile() const { return tile; }
    bool IsRefitted() const { return refitted; }
    bool IsQueued() const { return queued; }

    /// How far the land's field sinks under a stack laid over it (m): deeper than any dig.
    static constexpr float kLandSinkDepth = 10.0f;

    /// Refits the collider that has waited longest, if any; dead or unbound ones are dropped. True when one refitted.
    static bool RefitNext();
    static std::size_t PendingCount();

    static void DescribeFields(FieldTable<GroundCollider>& fields);

private:
    void OnDestroy() override;
    /// The land's fields under the stack sink there and the ground's slabs wholly under it stand aside; `Unbind`
    /// gives the fields back their heights and the slabs their place.
    void SinkLand();
    void RestoreLand();

    Ref<HeightfieldCollider> field;
    GroundTile* tile = nullptr;
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    bool refitted = false;
    bool queued = false;
};

} // namespace sitework
