/// The solver's side of a `Collider`: a child of its body's compound shape, or an object of its own when it is
/// static or a trigger.
#pragma once

#include "engine/physics/collider_shape.h"
#include "engine/physics/layer_trees.h"
#include "engine/physics/physics_fwd.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>

namespace sitework::engine {

class ColliderNode {
public:
    explicit ColliderNode(Collider& owner);
    ~ColliderNode();
    ColliderNode(const ColliderNode&) = delete;
    ColliderNode& operator=(const ColliderNode&) = delete;

    static ColliderNode& Of(const Collider& collider);

    Collider& Owner() const { return owner; }
    /// A small number, unique among the live colliders, that contacts carry.
    int Slot() const { return slot; }
    int Layer() const { return layer; }
    bool IsTrigger() const { return isTrigger; }
    float Friction() const;
    float Bounciness() const;

    /// Null for a static collider.
    BodyNode* Body() const { return body; }
    /// Null while the collider is off or has no geometry.
    const ColliderShape* Shape() const { return shape.get(); }
    /// Its own object in the world, for a static collider or a trigger.
    btCollisionObject* Standalone() const { return standalone.get(); }
    /// From the body's object (unscaled) to the shape's frame; valid while it belongs to a body.
    const btTransform& FromBodyObject() const { return fromBodyObject; }
    /// The shape's frame in the world now.
    btTransform WorldPose() const;

    // Changes from the component, applied by `Refresh` before the next step or query.
    void SetActive(bool value);
    void MarkShapeChanged();
    void MarkPlaceChanged();
    /// `source`, its transform or one above, was written.
    void MarkPoseChanged(const Transform& source);
    void Refresh();
    /// Whether it waits among the physics system's changes for its `Refresh`, which it joins once.
    bool Queued() const { return queued; }
    void SetQueued(bool value) { queued = value; }
    /// The body that it belongs to left the world or changed: it looks for its place again.
    void Detach();

    /// Moves a trigger that belongs to a body with the body.
    void FollowBody();
    /// The same, with the object's pose where the solver holds its body (`BodyNode::ObjectPose`) worked out into
    /// `objectPose` when it is needed and not there yet: the triggers of one body share it.
    void FollowBody(std::optional<btTransform>& objectPose);
    /// A trigger that belongs to a body sleeps while its body sleeps: its pairs with what stands still are then left
    /// out of the step, and keep the touch that they had. Called before each step.
    /// True when it is awake for this step only, nudged while its body sleeps.
    bool RestWithBody(bool bodyAwake);
    /// Something moved across a trigger: it is tested in the next step even if its body sleeps.
    void Nudge();

private:
    BodyNode* FindBody() const;
    void RebuildShapeIfStale();
    void EnterAsStandalone();
    void LeaveStandalone();
    void LeaveBody();
    void Queue();

    /// Where a trigger of a body last followed it from (the body's pose in the world and its frame), where that put
    /// it and the bounds that its broad phase was given: following from there again gives the same.
    struct Followed {
        btTransform bodyPose;
        btTransform objectToBody;
        btTransform pose;
        btVector3 min;
        btVector3 max;
    };

    // What the passes of a step and the contacts read of each collider comes first, close together.
    Collider& owner;
    BodyNode* body = nullptr;
    std::unique_ptr<ColliderShape> shape;
    std::unique_ptr<btCollisionObject> standalone;
    int slot = -1;
    int layer = 0;
    int layerCountedInBody = -1;
    bool isTrigger = false;
    bool nudged = false;
    bool active = false;
    bool shapeChanged = true;
    bool placeChanged = true;
    bool queued = false;
    LayerTrees::Entry layerEntry; // where `standalone` stands in its layer's tree
    std::optional<Followed> followed;
    btTransform fromBodyObject = btTransform::getIdentity();
    Vector3 builtScale;
};

} // namespace sitework::engine
