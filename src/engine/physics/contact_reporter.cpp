// Turns the touching pairs of colliders after each physics step into enter, stay and exit messages.
#include "engine/physics/contact_reporter.h"

#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sitework::engine {
namespace {

enum Phase { kEnter, kStay, kExit };

/// What the contact callback writes into a point's part number when it has named the colliders by slot.
constexpr int kNamedBySlot = -77;

/// A collider on one side of a contact point, with its slot.
struct Side {
    ColliderNode* node = nullptr;
    int slot = -1;
};

/// The collider of a contact point's side, among the world's `slots`. A point named by slot gives the slot without a
/// look at the node, which lies far from the other nodes in memory: the node in a slot holds that slot.
Side ColliderAt(std::span<ColliderNode* const> slots, const btCollisionObject& object, int part, int index) {
    ColliderNode* const named = part == kNamedBySlot && static_cast<std::size_t>(index) < slots.size()
                                    ? slots[static_cast<std::size_t>(index)]
                                    : nullptr;
    if (ColliderNode* standalone = StandaloneColliderOf(object)) {
        return {standalone, named == standalone ? index : standalone->Slot()};
    }
    if (part == kNamedBySlot) {
        return {named, index};
    }
    const BodyNode* body = BodyOf(object);
    ColliderNode* node = body ? body->ChildCollider(std::max(index, 0)) : nullptr;
    return {node, node ? node->Slot() : -1};
}

bool IsResting(const btCollisionObject& object) {
    return object.isStaticObject() || !object.isActive() || object.getActivationState() == ISLAND_SLEEPING;
}

/// The body that a collider belongs to, as the solver holds it: kept on the collider, never searched for.
const Rigidbody* AttachedBody(const ColliderNode& node) {
    const BodyNode* body = node.Body();
    return body ? &body->Owner() : nullptr;
}

/// The object that hears of a collider: its body's, or its own.
GameObject& ReceiverOf(const ColliderNode& node) {
    const Rigidbody* body = AttachedBody(node);
    return body ? body->GetGameObject() : node.Owner().GetGameObject();
}

Vector3 BodyVelocity(const ColliderNode& node) {
    const Rigidbody* body = AttachedBody(node);
    return body && body->IsActiveAndEnabled() ? BodyNode::Of(*body).VelocityBeforeStep() : Vector3();
}

/// Whether any of `listeners` does something with a stay: told to the others, it does nothing.
template <class Listener>
bool HearsStays(std::span<const ContactListener<Listener>> listeners) {
    return std::ranges::any_of(listeners, &ContactListener<Listener>::hearsStays);
}

/// Whether a trigger's stay about the collider of `node` reaches a listener that hears it: on its own object, or on
/// its body's.
bool TriggerStayHeard(const ColliderNode& node) {
    const GameObject& own = node.Owner().GetGameObject();
    const Rigidbody* body = AttachedBody(node);
    return HearsStays(own.TriggerListeners()) || (body && HearsStays(body->GetGameObject().TriggerListeners()));
}

/// Whether a collision's stay about the collider of `node` reaches a listener that hears it, on the object that
/// hears of it.
bool CollisionStayHeard(const ColliderNode& node) {
    return HearsStays(ReceiverOf(node).CollisionListeners());
}

/// Calls each listener of `object`, by index, since a listener may add components or destroy its object.
template <class Listener, class Call>
void Tell(GameObject& object, std::span<const ContactListener<Listener>> (GameObject::*listeners)() const,
          const Call& call) {
    const Ref<GameObject> alive(object);
    for (std::size_t index = 0; alive && index < (object.*listeners)().size(); ++index) {
        const ContactListener<Listener> entry = (object.*listeners)()[index];
        RunGuarded([&] { call(*entry.listener); }, entry.component);
    }
}

/// Tells the trigger listeners of `self`'s object, and of its body's object where that is another, of `other`.
void TellTrigger(const Ref<Collider>& self, const Ref<Collider>& other, int phase) {
    if (!self) {
        return;
    }
    PhysicsSystem::Get().Flush(); // a listener before may have moved the collider to another body
    const ColliderNode& node = ColliderNode::Of(*self);
    std::array<Ref<GameObject>, 2> receivers{Ref<GameObject>(self->GetGameObject()), {}};
    if (const Rigidbody* body = AttachedBody(node); body && &body->GetGameObject() != receivers[0].Get()) {
        receivers[1] = body->GetGameObject();
    }
    for (const Ref<GameObject>& receiver : receivers) {
        if (receiver && other && !receiver->TriggerListeners().empty()) {
            Tell(*receiver, &GameObject::TriggerListeners, [&](ITriggerListener& listener) {
                if (!other) {
                    return;
                }
                switch (phase) {
                case kEnter: listener.OnTriggerEnter(*other); break;
                case kStay: listener.OnTriggerStay(*other); break;
                default: listener.OnTriggerExit(*other); break;
                }
            });
        }
    }
}

} // namespace

/// Names the collider on each side of a new contact point by its slot, and mixes the two surfaces.
bool NameContact(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                 const btCollisionObjectWrapper* second, int, int) {
    const auto find = [](const btCollisionObjectWrapper* wrapper) -> const ColliderNode* {
        for (; wrapper; wrapper = wrapper->m_parent) {
            if (const auto* node = static_cast<const ColliderNode*>(wrapper->getCollisionShape()->getUserPointer())) {
                return node;
            }
        }
        return nullptr;
    };
    const ColliderNode* a = find(first);
    const ColliderNode* b = find(second);
    if (a) {
        point.m_partId0 = kNamedBySlot;
        point.m_index0 = a->Slot();
    }
    if (b) {
        point.m_partId1 = kNamedBySlot;
        point.m_index1 = b->Slot();
    }
    if (a && b) {
        point.m_combinedFriction = (a->Friction() + b->Friction()) / 2;
        point.m_combinedRestitution = (a->Bounciness() + b->Bounciness()) / 2;
    }
    return true;
}

void ContactReporter::Forget(int slot) {
    if (reporting) {
        forgotten.push_back(slot);
        return;
    }
    const auto touches = [slot](const Pair& pair) { return pair.first == slot || pair.second == slot; };
    std::erase_if(previous, touches);
    std::erase_if(current, touches);
}

void ContactReporter::Gather(OrderedDispatcher& dispatcher) {
    current.clear();
    points.clear();
    const PhysicsSystem& system = PhysicsSystem::Get();
    // A manifold that no test touched since the last gather holds the points it held then: with its sides resting
    // then and now, and the slots as they were, it names the pair that it named.
    const GatherSources sources{
        system.Slots(), // neither grows while the contacts are read
        system.SlotTriggers(),
        !afresh && dispatcher.MarkedSince(gatheredPass) && system.SlotsRevision() == gatheredSlots &&
            system.ColliderBodiesRevision() == gatheredBodies,
    };
    const int count = dispatcher.getNumManifolds();
    gathered.resize(static_cast<std::size_t>(count));
    for (int m = 0; m < count; ++m) {
        GatherManifold(dispatcher, m, sources);
    }
    gatheredPass = dispatcher.Passes();
    gatheredSlots = system.SlotsRevision();
    gatheredBodies = system.ColliderBodiesRevision();
    SortByKey();
    MergeSameKeys();
}

void ContactReporter::GatherManifold(OrderedDispatcher& dispatcher, int m, const GatherSources& sources) {
    const btPersistentManifold& manifold = *dispatcher.getInternalManifoldPointer()[m];
    const btCollisionObject& objectA = *manifold.getBody0();
    const btCollisionObject& objectB = *manifold.getBody1();
    const bool resting = IsResting(objectA) && IsResting(objectB);
    Gathered& kept = gathered[static_cast<std::size_t>(m)];
    if (resting) {
        const std::uint64_t number = dispatcher.ManifoldNumber(m);
        if (sources.mayTakeAgain && kept.resting && kept.manifold == number &&
            !dispatcher.TestedSince(objectA, gatheredPass) && !dispatcher.TestedSince(objectB, gatheredPass)) {
            if (kept.found && (current.empty() || current.back().key != kept.pair.key)) {
                current.push_back(kept.pair);
                current.back().pointsBegin = static_cast<std::uint32_t>(points.size());
            }
            return;
        }
        kept.manifold = number;
        kept.found = false;
    }
    kept.resting = resting;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() > kTouching) {
            continue;
        }
        Side a = ColliderAt(sources.slots, objectA, point.m_partId0, point.m_index0);
        Side b = ColliderAt(sources.slots, objectB, point.m_partId1, point.m_index1);
        if (!a.node || !b.node || a.node == b.node) {
            continue;
        }
        const bool turned = a.slot > b.slot;
        if (turned) {
            std::swap(a, b);
        }
        const std::uint64_t key = static_cast<std::uint64_t>(a.slot) << 32 | static_cast<std::uint32_t>(b.slot);
        const bool named = !current.empty() && current.back().key == key;
        if (!named || resting) {
            const bool isTrigger = sources.triggers[static_cast<std::size_t>(a.slot)] != 0 ||
                                   sources.triggers[static_cast<std::size_t>(b.slot)] != 0;
            const Pair pair{key,    a.slot,    b.slot,  a.node,
                            b.node, isTrigger, resting, static_cast<std::uint32_t>(points.size())};
            if (!named) {
                current.push_back(pair);
            }
            if (resting) {
                // What the manifold names, as the first of its key would name it.
                kept.found = true;
                kept.pair = pair;
                break; // nobody hears of the points of a resting pair
            }
        }
        Pair& pair = current.back();
        if (!pair.isTrigger) {
            // Bullet's normal lies on B and points at A.
            const Vector3 normal = FromBullet(point.m_normalWorldOnB);
            const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) / 2;
            points.push_back({FromBullet(at), turned ? -normal : normal, static_cast<float>(point.getDistance())});
            ++pair.pointsCount;
        }
    }
}

void ContactReporter::SortByKey() {
    // One pair may come from several manifolds: merge them, in the order of their slots and, within a pair, of
    // their manifolds. Sorted as small records of key and place, which are cheaper to move than the pairs.
    // Most steps meet the pairs in the order of the step before, which sorts the same way.
    if (std::ranges::is_sorted(current, {}, &Pair::key)) {
        return;
    }
    const bool sameKeys = order.size() == current.size() && std::ranges::all_of(order, [&](const auto& entry) {
                              return current[entry.second].key == entry.first;
                          });
    if (!sameKeys) {
        order.clear();
        for (std::size_t i = 0; i < current.size(); ++i) {
            order.emplace_back(current[i].key, i);
        }
        std::ranges::sort(order);
    }
    sorted.clear();
    for (const auto& [key, index] : order) {
        sorted.push_back(current[index]);
    }
    current.swap(sorted);
}

void ContactReporter::MergeSameKeys() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (kept == 0 || current[kept - 1].key != current[i].key) {
            if (kept != i) {
                current[kept] = current[i];
            }
            ++kept;
            continue;
        }
        Pair& into = current[kept - 1];
        const Pair& more = current[i];
        into.resting = into.resting && more.resting;
        if (more.pointsCount == 0) {
            continue;
        }
        if (into.pointsCount == 0 || into.pointsBegin + into.pointsCount == more.pointsBegin) {
            into.pointsBegin = into.pointsCount == 0 ? more.pointsBegin : into.pointsBegin;
            into.pointsCount += more.pointsCount;
            continue;
        }
        // Runs apart: both are copied to the end, one after the other.
        const std::size_t begin = points.size();
        points.reserve(begin + into.pointsCount + more.pointsCount);
        for (const Pair* run : std::array<const Pair*, 2>{&into, &more}) {
            for (std::uint32_t p = 0; p < run->pointsCount; ++p) {
                points.push_back(points[run->pointsBegin + p]);
            }
        }
        into.pointsBegin = static_cast<std::uint32_t>(begin);
        into.pointsCount += more.pointsCount;
    }
    current.resize(kept);
}

void ContactReporter::Report(OrderedDispatcher& dispatcher) {
    Gather(dispatcher);
    reporting = true;
    auto old = previous.begin();
    for (Pair& pair : current) {
        while (old != previous.end() && old->key < pair.key) {
            Send(*old++, kExit);
        }
        const bool known = old != previous.end() && old->key == pair.key;
        if (!known) {
            Send(pair, kEnter);
        } else if (!pair.resting || pair.isTrigger) {
            if (old->firstNode == pair.firstNode && old->secondNode == pair.secondNode) {
                pair.unheard = old->unheard;
                pair.unheardListeners = old->unheardListeners;
                pair.unheardBodies = old->unheardBodies;
            }
            if (!StaysUnheard(pair)) {
                Send(pair, kStay);
            }
        }
        old += known ? 1 : 0;
    }
    while (old != previous.end()) {
        Send(*old++, kExit);
    }
    reporting = false;
    previous.swap(current);
    for (const int slot : std::exchange(forgotten, {})) {
        Forget(slot);
    }
}

bool ContactReporter::StaysUnheard(const Pair& pair) {
    // With no change waiting, telling of the stay would read the scene only: what it hears is what it heard.
    const PhysicsSystem& system = PhysicsSystem::Get();
    return pair.unheard && !system.HasQueuedChanges() && pair.unheardListeners == GameObject::ListenersRevision() &&
           pair.unheardBodies == system.ColliderBodiesRevision();
}

void ContactReporter::Send(Pair& pair, int phase) const {
    PhysicsSystem& system = PhysicsSystem::Get();
    ColliderNode* firstNode = system.ColliderInSlot(pair.first);
    ColliderNode* secondNode = system.ColliderInSlot(pair.second);
    if (!firstNode || !secondNode || firstNode != pair.firstNode || secondNode != pair.secondNode) {
        return;
    }
    if (!firstNode->Owner().IsActiveAndEnabled() || !secondNode->Owner().IsActiveAndEnabled()) {
        return; // switched off: no exit
    }
    if (phase == kStay) {
        // Most pairs stay for many steps with nobody on either side who hears a stay: told nothing, they are done.
        system.Flush();
        const auto heard = pair.isTrigger ? &TriggerStayHeard : &CollisionStayHeard;
        pair.unheard = !heard(*firstNode) && !heard(*secondNode);
        if (pair.unheard) {
            pair.unheardListeners = GameObject::ListenersRevision();
            pair.unheardBodies = system.ColliderBodiesRevision();
            return;
        }
    }
    const Ref<Collider> first(firstNode->Owner());
    const Ref<Collider> second(secondNode->Owner());
    if (pair.isTrigger) {
        TellTrigger(first, second, phase);
        TellTrigger(second, first, phase);
        return;
    }
    TellCollision(pair, first, second, phase, false);
    TellCollision(pair, second, first, phase, true);
}

void ContactReporter::TellCollision(const Pair& pair, const Ref<Collider>& self, const Ref<Collider>& other, int phase,
                                    bool flip) const {
    if (!self || !other) {
        return;
    }
    PhysicsSystem::Get().Flush(); // a listener before may have moved the collider to another body
    GameObject& receiver = ReceiverOf(ColliderNode::Of(*self));
    if (receiver.CollisionListeners().empty()) {
        return;
    }
    std::span<const ContactPoint> told;
    if (phase != kExit && flip) {
        const std::span<const ContactPoint> own = PointsOf(pair);
        flipped.assign(own.begin(), own.end());
        for (ContactPoint& point : flipped) {
            point.normal = -point.normal;
        }
        told = flipped;
    } else if (phase != kExit) {
        told = PointsOf(pair);
    }
    const Collision collision{self, other,
                              BodyVelocity(ColliderNode::Of(*other)) - BodyVelocity(ColliderNode::Of(*self)), told};
    Tell(receiver, &GameObject::CollisionListeners, [&](ICollisionListener& listener) {
        switch (phase) {
        case kEnter: listener.OnCollisionEnter(collision); break;
        case kStay: listener.OnCollisionStay(collision); break;
        default: listener.OnCollisionExit(collision); break;
        }
    });
}

} // namespace sitework::engine
