// The solver's side of a `Collider`: a child of its body's compound shape, or an object of its own when it is static or
// a trigger.
#include "engine/physics/collider_node.h"

#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/rigidbody.h"

#include <utility>

namespace sitework::engine {
namespace {

// Position and rotation only. The scale is built into the shape, so a solver pose stays rigid.
btTransform PoseOf(const Transform& transform) {
    return ToBullet(transform.Position(), transform.Rotation());
}

btDynamicsWorld& SolverWorld() {
    return PhysicsSystem::Get().World().World();
}

LayerTrees& Layers() {
    return PhysicsSystem::Get().World().Layers();
}

/// Wakes the bodies whose bounds meet `object`'s, before and after it moved, so that nothing sleeps in the air; and
/// when it is solid, those whose wheels stand on what it covered or now covers.
void WakeAround(const btCollisionObject& object, const btVector3& oldMin, const btVector3& oldMax) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (BodyOf(*other)) {
                PhysicsSystem::Get().Wake(*other);
            } else if (ColliderNode* trigger = StandaloneColliderOf(*other); trigger && trigger->Body()) {
                // A trigger of a body may be asleep with it and must be tested again. Static
                // colliders and triggers without a body are passed over: the first have nothing to
                // wake for, the second are kept awake.
                trigger->Nudge();
            }
            return true;
        }
    } waker;
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // One box around both places, so what lies between them is woken too: an object that moved
    // from x 0..1 to x 5..6 searches x 0..6.
    min.setMin(oldMin);
    max.setMax(oldMax);
    SolverWorld().getBroadphase()->aabbTest(min, max, waker);
    // Triggers carry this flag. The wheels' rays pass through them, so no wheel stands on one.
    if (!(object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
        PhysicsSystem::Get().WakeWheelsReaching(FromBullet(min), FromBullet(max));
    }
}

} // namespace

ColliderNode& ColliderNode::Of(const Collider& collider) {
    return *collider.node;
}

// Registered for the node's whole life, enabled or not. It enters the world only through
// `Refresh`.
ColliderNode::ColliderNode(Collider& owner) : owner(owner) {
    slot = PhysicsSystem::Get().AddCollider(*this);
}

ColliderNode::~ColliderNode() {
    // At shutdown the physics system may be gone before the last collider, and then there is no
    // world to leave.
    if (!PhysicsSystem::TryGet()) {
        return;
    }
    // The object goes before the body, because `LeaveStandalone` still tells the body that one of
    // its objects went away.
    LeaveStandalone();
    LeaveBody();
    PhysicsSystem::Get().RemoveCollider(*this);
}

float ColliderNode::Friction() const {
    return owner.SharedMaterial() ? owner.SharedMaterial()->friction : PhysicMaterial::kDefaultFriction;
}

float ColliderNode::Bounciness() const {
    return owner.SharedMaterial() ? owner.SharedMaterial()->bounciness : 0.0f;
}

// The pose comes from whoever holds the shape. The own object is asked first, since a trigger can
// have both an object and a body. A solid part is placed from its body's object, and a collider
// not in the world from its transform, without an offset while it has no shape.
btTransform ColliderNode::WorldPose() const {
    if (standalone) {
        return standalone->getWorldTransform();
    }
    if (body && body->InWorld()) {
        return body->ObjectPose() * fromBodyObject;
    }
    return PoseOf(owner.GetTransform()) * (shape ? shape->Offset() : btTransform::getIdentity());
}

void ColliderNode::Queue() {
    PhysicsSystem::Get().Queue(*this);
}

void ColliderNode::SetActive(bool value) {
    active = value;
    // Marked on both switches, so that a solid part that comes back makes its body rebuild the
    // compound.
    placeChanged = true;
    Queue();
}

void ColliderNode::MarkShapeChanged() {
    shapeChanged = true;
    Queue();
}

void ColliderNode::MarkPlaceChanged() {
    placeChanged = true;
    Queue();
}

void ColliderNode::MarkPoseChanged(const Transform& source) {
    if (PhysicsSystem::Get().IsWritingPoses()) {
        return; // the solver moved the body that holds it
    }
    // The scale is baked into the geometry, so a new one needs a new shape even when the collider
    // moves along with its body.
    if (owner.GetTransform().LossyScale() != builtScale) {
        shapeChanged = true;
    }
    // With a collider under a body under a root, writing the root carries both along and their
    // relative pose holds. Writing the collider's own transform shifts it against the body, so it
    // has to be placed again.
    if (body && body->Owner().GetTransform().IsChildOf(source) && !shapeChanged) {
        return; // the body goes with it
    }
    placeChanged = true;
    Queue();
}

// Leaves at once, so the body holds no pointer to this node afterwards; the search for another
// body waits for `Refresh`.
void ColliderNode::Detach() {
    LeaveBody();
    MarkPlaceChanged();
}

BodyNode* ColliderNode::FindBody() const {
    for (Ref<Transform> at = owner.GetTransform(); at; at = at->Parent()) {
        // The nearest enabled body wins, starting with the collider's own object. A disabled one
        // on the parent is skipped in favour of an enabled one further up.
        if (const Ref<Rigidbody> found = at->GetComponent<Rigidbody>(); found && found->IsActiveAndEnabled()) {
            return &BodyNode::Of(*found);
        }
    }
    return nullptr;
}

void ColliderNode::RebuildShapeIfStale() {
    const Vector3 scale = owner.GetTransform().LossyScale();
    // A collider that got no geometry has a null shape and so tries again at each `Refresh`.
    if (!shapeChanged && scale == builtScale && shape) {
        return;
    }
    shapeChanged = false;
    builtScale = scale;
    // The solver's object and the body's compound point into the old shape, so both must be left
    // before it is replaced. `Refresh` then finds `body` null and joins the body anew, even if it
    // is the same one.
    LeaveStandalone();
    LeaveBody();
    shape = owner.MakeShape(Vector3::Abs(scale));
    if (shape) {
        shape->Shape().setUserPointer(this);
    }
}

// Works in a fixed order: trigger flag and layer, then the shape, then the body, then the place in
// the world. Each step uses the one before: the pose against the body needs the shape's offset,
// and the placing needs to know whether there is a body.
void ColliderNode::Refresh() {
    if (!active) {
        LeaveStandalone();
        LeaveBody();
        return;
    }
    const bool wasTrigger = isTrigger;
    isTrigger = owner.IsTrigger();
    if (isTrigger != wasTrigger) {
        PhysicsSystem::Get().NoteSlotTrigger(slot, isTrigger);
    }
    const int newLayer = owner.GetGameObject().Layer();
    // Both are compared with the values of the last `Refresh`, so they have to be read before the
    // members are overwritten.
    const bool filtersChanged = newLayer != layer || wasTrigger != isTrigger;
    layer = newLayer;
    RebuildShapeIfStale();
    if (!shape) {
        LeaveStandalone();
        LeaveBody();
        return;
    }
    BodyNode* const found = FindBody();
    if (found != body) {
        LeaveBody();
        body = found;
        PhysicsSystem::Get().NoteColliderBodyChange();
        if (body) {
            body->AddCollider(*this);
        }
    }
    // Only solid parts of a body are counted by layer here; -1 takes the collider out of the
    // count. Those with their own object stand in the layer's tree instead.
    Layers().CountBodyCollider(layerCountedInBody, body && !isTrigger ? layer : -1);
    // `Followed` does not record the pose against the body, which may change just below, so an old
    // record could wrongly match.
    followed.reset();
    if (body) {
        const Transform& bodyTransform = body->Owner().GetTransform();
        // With no rotations, a body at x = 10, a collider at x = 12 and a shape offset of y = 1
        // give (2, 1, 0).
        fromBodyObject = PoseOf(bodyTransform).inverse() * PoseOf(owner.GetTransform()) * shape->Offset();
    }
    if (isTrigger || !body) {
        if (filtersChanged) {
            // The flags and the activation state are set only when the object is created, so a new
            // filter means a new object.
            LeaveStandalone();
            if (body) {
                body->MarkShapeChanged(); // a solid part of it became a trigger
            }
        }
        EnterAsStandalone();
    } else {
        // A solid part must not be in the world twice, once in the compound and once alone.
        LeaveStandalone();
        if (placeChanged || filtersChanged) {
            body->MarkShapeChanged();
        }
    }
    placeChanged = false;
}

void ColliderNode::EnterAsStandalone() {
    PhysicsSystem::Get().NoteWorldChange();
    if (!standalone) {
        followed.reset();
        standalone = std::make_unique<btCollisionObject>();
        if (body) {
            body->NoteStandaloneChange();
        }
        standalone->setUserIndex(static_cast<int>(WorldObjectKind::Collider));
        standalone->setUserPointer(this);
        standalone->setCollisionShape(&shape->Shape());
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK | btCollisionObject::CF_STATIC_OBJECT;
        if (isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        standalone->setCollisionFlags(flags);
        standalone->setFriction(Friction());
        standalone->setRestitution(Bounciness());
        // The same formula as in `FollowBody`, so a trigger starts where the following would put
        // it.
        standalone->setWorldTransform(body && body->InWorld() ? body->ObjectPose() * fromBodyObject
                                                              : PoseOf(owner.GetTransform()) * shape->Offset());
        // A trigger must be tested while it stands still. A static collider counts as asleep: the solver then
        // skips it with the bodies that sleep on it, and its bounds are only worked out when it moves.
        standalone->setActivationState(isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // All bits are set in group and mask, so these do not tell the layers apart.
        SolverWorld().addCollisionObject(standalone.get(), -1, -1);
        Layers().Place(layerEntry, *standalone, layer);
        if (body) {
            body->Stir(); // a trigger of its own, which follows it after each step
        }
        // Only after the object was added does it have a broad phase handle. Old and new bounds
        // are the same here, as nothing was left behind.
        WakeAround(*standalone, standalone->getBroadphaseHandle()->m_aabbMin,
                   standalone->getBroadphaseHandle()->m_aabbMax);
        return;
    }
    FollowBody();
    if (!body) {
        // Bounds and standing are read before the pose is overwritten, so that what rested at the
        // old place is woken and the move is noted from there.
        const btVector3 oldMin = standalone->getBroadphaseHandle()->m_aabbMin;
        const btVector3 oldMax = standalone->getBroadphaseHandle()->m_aabbMax;
        const ChangedPlaces::Standing before = ChangedPlaces::StandingOf(*standalone);
        standalone->setWorldTransform(PoseOf(owner.GetTransform()) * shape->Offset());
        SolverWorld().updateSingleAabb(standalone.get());
        PhysicsSystem::Get().World().World().Changes().NoteMove(before, *standalone);
        Layers().Place(layerEntry, *standalone, layer);
        WakeAround(*standalone, oldMin, oldMax);
    }
}

void ColliderNode::FollowBody() {
    std::optional<btTransform> objectPose;
    FollowBody(objectPose);
}

void ColliderNode::FollowBody(std::optional<btTransform>& objectPose) {
    // A trigger, which the wheels' solid rays pass through: its moves are not among the world's changed places.
    if (!standalone || !body || !body->InWorld()) {
        return;
    }
    PhysicsSystem::Get().NoteWorldChange();
    btDynamicsWorld& world = SolverWorld();
    const btTransform& bodyPose = body->Body().getWorldTransform();
    // Compared bit by bit, so the slightest change takes the full way. The object's own pose is
    // compared too, in case it was set from elsewhere.
    if (followed && SameBits(followed->bodyPose, bodyPose) && SameBits(followed->objectToBody, body->ObjectToBody()) &&
        SameBits(followed->pose, standalone->getWorldTransform())) {
        // Its body stands where it stood: set there again, it gives the broad phase the same bounds as each step does.
        standalone->setWorldTransform(followed->pose);
        world.getBroadphase()->setAabb(standalone->getBroadphaseHandle(), followed->min, followed->max,
                                       world.getDispatcher());
        return;
    }
    // Worked out at most once and shared by the caller, so one `objectPose` must only be passed to
    // triggers of the same body.
    if (!objectPose) {
        objectPose = body->ObjectPose();
    }
    standalone->setWorldTransform(*objectPose * fromBodyObject);
    world.updateSingleAabb(standalone.get());
    Layers().Place(layerEntry, *standalone, layer);
    const btBroadphaseProxy& proxy = *standalone->getBroadphaseHandle();
    // Recorded after the bounds were updated, so that the shortcut hands back exactly what the
    // broad phase was given.
    followed =
        Followed{bodyPose, body->ObjectToBody(), standalone->getWorldTransform(), proxy.m_aabbMin, proxy.m_aabbMax};
}

void ColliderNode::Nudge() {
    // Stays set until `RestWithBody` takes it before a step.
    nudged = true;
    if (body) {
        body->NudgeTriggers();
    }
}

bool ColliderNode::RestWithBody(bool bodyAwake) {
    // Cleared even when the function returns early, so a nudge counts for one step.
    const bool wasNudged = std::exchange(nudged, false);
    if (!standalone || !isTrigger || !body) {
        return false;
    }
    const int wanted = bodyAwake || wasNudged ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    if (standalone->getActivationState() != wanted) {
        // Bullet's `setActivationState` leaves `DISABLE_DEACTIVATION` in place, so only the forced
        // version can put a trigger to sleep.
        standalone->forceActivationState(wanted);
    }
    return wasNudged && !bodyAwake;
}

void ColliderNode::LeaveStandalone() {
    if (standalone) {
        PhysicsSystem::Get().NoteWorldChange();
        // Neighbours are woken first, while the bounds can still be read: removing the object from
        // the world also drops its broad phase handle. Without it, a body asleep on this collider
        // would stay hanging.
        WakeAround(*standalone, standalone->getBroadphaseHandle()->m_aabbMin,
                   standalone->getBroadphaseHandle()->m_aabbMax);
        Layers().Remove(layerEntry);
        SolverWorld().removeCollisionObject(standalone.get());
        // Freed only after the removal, because the world keeps a plain pointer to it.
        standalone.reset();
        if (body) {
            body->NoteStandaloneChange();
        }
    }
}

void ColliderNode::LeaveBody() {
    if (body) {
        // A trigger's own object outlives the body's hold on it and may be asleep, with no
        // `RestWithBody` left to wake it.
        if (standalone && isTrigger) { // on its own it is tested while it stands still
            standalone->forceActivationState(DISABLE_DEACTIVATION);
        }
        body->RemoveCollider(*this);
        body = nullptr;
        PhysicsSystem::Get().NoteColliderBodyChange();
        Layers().CountBodyCollider(layerCountedInBody, -1);
    }
}

} // namespace sitework::engine
