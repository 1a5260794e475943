// The world's queries: rays, overlaps and sweeps against the solver's colliders, filtered by layer and triggers.
#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_walk.h"
#include "engine/physics/suspension.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/content_node.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <set>

namespace sitework {
namespace {

using engine::BodyNode;
using engine::ColliderNode;
using engine::FromBullet;
using engine::PhysicsSystem;
using engine::ToBullet;

/// Queries reach no further than this (metres), so that an unlimited one stays a number.
constexpr float kFarthest = 100000;
/// A ray that meets a shape this early started inside it.
constexpr btScalar kStartedInside = 1e-7;
/// Overlaps shallower than this (metres) are touches, which an overlap query leaves out.
constexpr btScalar kTouch = 1e-4;

btCollisionWorld& SolverWorld() {
    PhysicsSystem& system = PhysicsSystem::Get();
    system.Flush();
    return system.World().World();
}

float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : kFarthest;
}

/// What a query may see.
struct Sight {
    QueryFilter filter;
    const BodyNode* ignoredBody = nullptr;
    std::set<const ColliderNode*> ignored;

    bool Sees(const ColliderNode& collider) const {
        return filter.layers.Contains(collider.Layer()) &&
               !(collider.IsTrigger() && filter.triggers == QueryTriggerInteraction::Ignore) &&
               (!ignoredBody || collider.Body() != ignoredBody) && !ignored.contains(&collider);
    }

    bool MaySee(const btCollisionObject& object) const {
        if (const ColliderNode* collider = engine::StandaloneColliderOf(object)) {
            return Sees(*collider);
        }
        // A body whose colliders the query cannot see is passed by without testing its shape.
        const BodyNode* body = engine::BodyOf(object);
        return body && body != ignoredBody &&
               std::ranges::any_of(body->Colliders(), [this](const ColliderNode* collider) { return Sees(*collider); });
    }
};

/// The collider that a ray or sweep met: the object's own, or one of its body's.
const ColliderNode* ColliderHit(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info) {
    if (const ColliderNode* collider = engine::StandaloneColliderOf(object)) {
        return collider;
    }
    const BodyNode* body = engine::BodyOf(object);
    if (!body) {
        return nullptr;
    }
    if (info && info->m_shapePart == -1) {
        return body->ChildCollider(info->m_triangleIndex);
    }
    // A triangle of a mesh inside a compound does not say which child it came from.
    for (const ColliderNode* collider : body->Colliders()) {
        if (collider->Shape() && collider->Shape()->IsConcave() && !collider->IsTrigger()) {
            return collider;
        }
    }
    return nullptr;
}

struct Found {
    const ColliderNode* collider = nullptr;
    btScalar fraction = 1;
    btVector3 point;
    btVector3 normal;
    int triangle = -1;
    /// Where this hit came among all that the ray met, first to last.
    int order = 0;
};

RaycastHit ToHit(const Found& found, float length) {
    RaycastHit hit;
    hit.point = FromBullet(found.point);
    btVector3 normal = found.normal;
    hit.normal = FromBullet(normal.safeNormalize());
    hit.distance = static_cast<float>(found.fraction) * length;
    hit.collider = found.collider->Owner();
    if (found.triangle >= 0 && found.collider->Shape()) {
        hit.triangleIndex = found.triangle;
        const btVector3 local = found.collider->WorldPose().inverse() * found.point;
        if (const auto described = found.collider->Shape()->DescribeTriangle(found.triangle, FromBullet(local))) {
            hit.barycentricCoordinate = described->barycentric;
            hit.textureCoord = described->uv;
        }
    }
    return hit;
}

/// Keeps the nearest hit of each collider, or only the nearest of all.
struct Nearest {
    bool keepAll = false;
    std::vector<Found> found;
    std::optional<Found> best; // without `keepAll`, which asks for no memory: particles cast many rays
    int met = 0;

    /// The fraction beyond which nothing more is wanted.
    btScalar Add(const Found& hit) {
        if (!keepAll) {
            if (!best || hit.fraction < best->fraction) {
                best = hit;
            }
            return best->fraction;
        }
        const auto same = std::ranges::find(found, hit.collider, &Found::collider);
        if (same == found.end()) {
            found.push_back(hit);
            found.back().order = met;
        } else if (hit.fraction < same->fraction) {
            *same = hit;
            same->order = met;
        }
        ++met;
        return 1;
    }

    std::optional<RaycastHit> Best(float length) const {
        return best ? std::optional(ToHit(*best, length)) : std::nullopt;
    }

    std::vector<RaycastHit> Hits(float length) {
        if (best) {
            found.push_back(*best);
        }
        std::ranges::stable_sort(found, {}, &Found::fraction);
        std::vector<RaycastHit> hits;
        for (const Found& hit : found) {
            hits.push_back(ToHit(hit, length));
        }
        return hits;
    }
};

/// A ray's search for what `sight` sees: the objects it may see are offered, back faces are passed by, and a hit
/// counts only on a collider that it sees, from outside it.
struct SightedRay : btCollisionWorld::RayResultCallback {
    const Sight& sight;

    explicit SightedRay(const Sight& sight) : sight(sight) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sight.MaySee(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    /// The collider of a hit that counts, or null.
    const ColliderNode* Counts(const btCollisionWorld::LocalRayResult& result) const {
        const ColliderNode* collider = ColliderHit(*result.m_collisionObject, result.m_localShapeInfo);
        return collider && sight.Sees(*collider) && result.m_hitFraction >= kStartedInside ? collider : nullptr;
    }
};

struct RayHits final : SightedRay {
    Nearest nearest;
    btVector3 from;
    btVector3 to;

    RayHits(const Sight& sight, bool keepAll, const btVector3& from, const btVector3& to)
        : SightedRay(sight), nearest{keepAll, {}}, from(from), to(to) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ColliderNode* collider = Counts(result);
        if (!collider) {
            return m_closestHitFraction;
        }
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const bool onTriangle = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart >= 0 &&
                                collider->Shape() && collider->Shape()->IsConcave();
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = nearest.Add({collider, result.m_hitFraction, from.lerp(to, result.m_hitFraction), normal,
                                            onTriangle ? result.m_localShapeInfo->m_triangleIndex : -1});
        return m_closestHitFraction;
    }
};

/// Where a ray looks for what it passes: the world's broad phase, or for a wheel's ray, which passes over its own
/// body (the sight's ignored one), the leaves about that body that the rays of the body's other wheels search too.
enum class RayLeaves { World, AboutIgnoredBody };

/// Whether `object` is a collider of its own of the body whose object is `body`: a sight that passes over the body
/// sees none of its colliders.
bool OfTheBody(const btCollisionObject& object, const btCollisionObject& body) {
    const ColliderNode* collider = engine::StandaloneColliderOf(object);
    return collider && collider->Body() && collider->Body() == engine::BodyOf(body);
}

/// Casts a ray and keeps in `found` (emptied first) the nearest hit of each collider, nearest first; gives the
/// ray's length. Makes no allocation once `found` has room for the hits.
float CollectRay(const Ray& ray, float maxDistance, const Sight& sight, std::vector<Found>& found,
                 engine::ShapeTest test = engine::ShapeTest::Solver, RayLeaves leaves = RayLeaves::World) {
    const float length = Reach(maxDistance);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.GetPoint(length));
    RayHits hits(sight, true, from, to);
    found.clear();
    hits.nearest.found = std::move(found);
    if (length > 0) {
        btCollisionWorld& world = SolverWorld();
        if (leaves == RayLeaves::AboutIgnoredBody) {
            PhysicsSystem& system = PhysicsSystem::Get();
            // What `OfTheBody` answers changes only where a collider goes over to another body, which that count
            // follows, or where one comes into the broad phase or leaves it, which the leaves' own stamp follows.
            const engine::PassedOver ownColliders{&OfTheBody, system.ColliderBodiesRevision()};
            system.World().WheelLeaves().WalkRay(world, system.WorldRevision(), sight.ignoredBody->Body(), ownColliders,
                                                 length, from, to, hits, test);
        } else {
            engine::WalkRay(world, from, to, hits, test);
        }
    }
    found = std::move(hits.nearest.found);
    // A stable insertion sort: the library's stable sort asks for a buffer.
    for (auto next = found.begin(); next != found.end(); ++next) {
        std::rotate(std::ranges::upper_bound(found.begin(), next, next->fraction, {}, &Found::fraction), next,
                    next + 1);
    }
    return length;
}

/// Every collider the ray passes, nearest first, as hits.
std::vector<RaycastHit> CastRayThroughAll(const Ray& ray, float maxDistance, const Sight& sight) {
    std::vector<Found> found;
    const float length = CollectRay(ray, maxDistance, sight, found);
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const Found& hit : found) {
        hits.push_back(ToHit(hit, length));
    }
    return hits;
}

/// Offers `callback` what the ray from `from` to `to` passes that `sight` may see.
void OfferRay(const btVector3& from, const btVector3& to, const Sight& sight,
              btCollisionWorld::RayResultCallback& callback, engine::ShapeTest test) {
    btCollisionWorld& world = SolverWorld();
    // A ray of layers that no body's collider lies on can meet only colliders of their own: it searches their
    // layers' trees and walks past none of the bodies.
    if (const engine::LayerTrees& layers = PhysicsSystem::Get().World().Layers(); layers.HoldAll(sight.filter.layers)) {
        layers.RayTest(sight.filter.layers, from, to, callback, test);
    } else {
        engine::WalkRay(world, from, to, callback, test);
    }
}

std::optional<RaycastHit> CastClosestRay(const Ray& ray, float maxDistance, const Sight& sight,
                                         engine::ShapeTest test = engine::ShapeTest::Solver) {
    const float length = Reach(maxDistance);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.GetPoint(length));
    RayHits hits(sight, false, from, to);
    if (length > 0) {
        OfferRay(from, to, sight, hits, test);
    }
    return hits.nearest.Best(length);
}

/// Whether a ray meets anything: the first hit that `RayHits` would keep ends the search. Until then it is offered
/// the same objects and hits as `RayHits`, which keeps looking only for nearer hits, so the answer is the same.
struct AnyRayHit final : SightedRay {
    using SightedRay::SightedRay;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool /*normalInWorldSpace*/) override {
        if (!Counts(result)) {
            return m_closestHitFraction;
        }
        // Nothing nearer than the start is wanted: the walk offers no more objects, and no more parts of this one.
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

/// The colliders that a shape overlaps where it stands.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    const Sight& sight;
    const btCollisionObject& probe;
    std::vector<const ColliderNode*> found;

    Overlaps(const Sight& sight, const btCollisionObject& probe) : sight(sight), probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &probe && sight.MaySee(*object);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const btCollisionObjectWrapper* other = first->getCollisionObject() == &probe ? second : first;
        if (point.getDistance() > -kTouch) {
            return 0;
        }
        for (; other; other = other->m_parent) {
            if (const auto* collider = static_cast<const ColliderNode*>(other->getCollisionShape()->getUserPointer())) {
                if (sight.Sees(*collider) && std::ranges::find(found, collider) == found.end()) {
                    found.push_back(collider);
                }
                break;
            }
        }
        return 0;
    }
};

std::vector<const ColliderNode*> Overlapping(btCollisionShape& shape, const btTransform& pose, const Sight& sight) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Overlaps overlaps(sight, probe);
    SolverWorld().contactTest(&probe, overlaps);
    std::ranges::sort(overlaps.found, {}, &ColliderNode::Slot);
    return overlaps.found;
}

struct SweepHits final : btCollisionWorld::ConvexResultCallback {
    const Sight& sight;
    Nearest nearest;

    SweepHits(const Sight& sight, bool keepAll) : sight(sight), nearest{keepAll, {}} {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sight.MaySee(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ColliderNode* collider = ColliderHit(*result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!collider || !sight.Sees(*collider)) {
            return m_closestHitFraction;
        }
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_closestHitFraction = nearest.Add({collider, result.m_hitFraction, result.m_hitPointLocal, normal, -1});
        return m_closestHitFraction;
    }
};

/// Where a sweep from `start` along `direction` ends; none for one that goes nowhere.
std::optional<btTransform> SweepEnd(const btTransform& start, const Vector3& direction, float length) {
    const Vector3 way = direction.Normalized();
    if (!(length > 0) || way == Vector3::Zero()) {
        return std::nullopt;
    }
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBullet(way * length));
    return end;
}

/// Sweeps a convex shape; what it overlaps at the start is left out, or reported at distance 0 at `center`.
std::vector<RaycastHit> Sweep(btConvexShape& shape, const btTransform& start, const Vector3& direction,
                              float maxDistance, Sight sight, bool keepAll, bool reportStart) {
    const float length = Reach(maxDistance);
    const Vector3 way = direction.Normalized();
    std::vector<RaycastHit> atStart;
    for (const ColliderNode* collider : Overlapping(shape, start, sight)) {
        sight.ignored.insert(collider);
        if (reportStart) {
            RaycastHit hit;
            hit.point = FromBullet(start.getOrigin());
            hit.normal = -way;
            hit.collider = collider->Owner();
            atStart.push_back(hit);
        }
    }
    SweepHits hits(sight, keepAll);
    if (const std::optional<btTransform> end = SweepEnd(start, direction, length)) {
        engine::WalkSweep(SolverWorld(), shape, start, *end, hits);
    }
    std::vector<RaycastHit> moving = hits.nearest.Hits(length);
    if (!keepAll) {
        return atStart.empty() || !reportStart ? moving : std::vector{atStart.front()};
    }
    atStart.insert(atStart.end(), moving.begin(), moving.end());
    return atStart;
}

/// Whether the world's bounds tree keeps `object` within the box from `low` to `high`, as its test of all that a shape
/// overlaps asks before it looks at the object.
bool HeldWithin(const btCollisionObject& object, const btVector3& low, const btVector3& high) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    return proxy && proxy->leaf && Intersect(proxy->leaf->volume, btDbvtVolume::FromMM(low, high));
}

/// The nearest hit of a sweep that the shape does not overlap at its start, as `Sweep` finds it. Only a hit nearer
/// than the nearest so far is tested for that overlap, and only against the collider's own object, as the test of
/// all that the shape overlaps would have tested it.
struct NearestSweepHit final : btCollisionWorld::ConvexResultCallback {
    const Sight& sight;
    btCollisionObject& probe;
    btVector3 probeLow;
    btVector3 probeHigh;
    std::optional<Found> best;

    NearestSweepHit(const Sight& sight, btCollisionObject& probe) : sight(sight), probe(probe) {
        probe.getCollisionShape()->getAabb(probe.getWorldTransform(), probeLow, probeHigh);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sight.MaySee(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ColliderNode* collider = ColliderHit(*result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!collider || !sight.Sees(*collider) || (best && !(result.m_hitFraction < best->fraction)) ||
            OverlapsAtStart(*collider, *result.m_hitCollisionObject)) {
            return m_closestHitFraction;
        }
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        best = Found{collider, result.m_hitFraction, result.m_hitPointLocal, normal, -1};
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    /// The same test as `Overlapping`'s, of this pair alone: an object is looked at only where the world's bounds
    /// tree keeps it within the shape's bounds, as there.
    bool OverlapsAtStart(const ColliderNode& collider, const btCollisionObject& object) const {
        if (!HeldWithin(object, probeLow, probeHigh)) {
            return false;
        }
        Overlaps overlaps(sight, probe);
        SolverWorld().contactPairTest(&probe, const_cast<btCollisionObject*>(&object), overlaps);
        return std::ranges::find(overlaps.found, &collider) != overlaps.found.end();
    }
};

std::optional<RaycastHit> SweepNearest(btConvexShape& shape, const btTransform& start, const Vector3& direction,
                                       float maxDistance, const Sight& sight) {
    const float length = Reach(maxDistance);
    const std::optional<btTransform> end = SweepEnd(start, direction, length);
    if (!end) {
        return std::nullopt;
    }
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(start);
    NearestSweepHit hits(sight, probe);
    engine::WalkSweep(SolverWorld(), shape, start, *end, hits);
    return hits.best ? std::optional(ToHit(*hits.best, length)) : std::nullopt;
}

/// A box that a swept ball surely touches, and between which fractions of its way.
struct Touch {
    const ColliderNode* collider;
    engine::SureTouch when;
};
/// The sure touches of a sweep, and those of the object in hand; kept from sweep to sweep for their room.
thread_local std::vector<Touch> sureTouches;
thread_local std::vector<Touch> partTouches;

/// Settles an object of boxes that the ball either surely touches, starts deep in, or passes clear of before the
/// nearest touch so far, keeping its touches; any other is swept against, with nothing wanted beyond the nearest
/// sure touch.
struct SureTouchSettler final : engine::SweepSettler {
    const btSphereShape& ball;
    const btTransform& start;
    const btTransform& end;
    const Sight& sight;
    NearestSweepHit& hits;

    SureTouchSettler(const btSphereShape& ball, const btTransform& start, const btTransform& end, const Sight& sight,
                     NearestSweepHit& hits)
        : ball(ball), start(start), end(end), sight(sight), hits(hits) {}

    bool Settle(btCollisionObject& object) override {
        const btCollisionShape& whole = *object.getCollisionShape();
        const ColliderNode* standalone = engine::StandaloneColliderOf(object);
        const BodyNode* body = standalone ? nullptr : engine::BodyOf(object);
        if (!standalone && !(body && whole.isCompound())) {
            return false;
        }
        partTouches.clear();
        if (!whole.isCompound()) {
            if (!Part(object, whole, object.getWorldTransform(), standalone)) {
                return false;
            }
        } else {
            const auto& compound = static_cast<const btCompoundShape&>(whole);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                if (!Part(object, *compound.getChildShape(i),
                          object.getWorldTransform() * compound.getChildTransform(i),
                          standalone ? standalone : body->ChildCollider(i))) {
                    return false;
                }
            }
        }
        for (const Touch& touch : partTouches) {
            sureTouches.push_back(touch);
            hits.m_closestHitFraction = std::min(hits.m_closestHitFraction, touch.when.high);
        }
        return true;
    }

    /// Whether the part is settled: unseen, a box that the ball starts deep in, or one that it surely touches.
    bool Part(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
              const ColliderNode* collider) {
        if (!collider || !sight.Sees(*collider)) {
            return true;
        }
        if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) {
            return false;
        }
        const auto& box = static_cast<const btBoxShape&>(shape);
        // What the ball starts deep in is one that a sweep leaves out, if it meets it at all.
        if (HeldWithin(object, hits.probeLow, hits.probeHigh) && engine::BallStartsDeepIn(ball, start, box, pose)) {
            return true;
        }
        if (const auto touch = engine::SweepSurelyTouches(ball, start, end, box, pose)) {
            partTouches.push_back({collider, *touch});
            return true;
        }
        return false;
    }
};

/// The collider that the sweep of `hits` meets first, where its sure touches tell it: none when they leave it open.
std::optional<const ColliderNode*> ClearlyNearest(const NearestSweepHit& hits) {
    if (sureTouches.empty()) {
        return hits.best ? hits.best->collider : nullptr;
    }
    const auto nearest = std::ranges::min_element(sureTouches, {}, [](const Touch& touch) { return touch.when.high; });
    btScalar othersFrom = hits.best ? hits.best->fraction : btScalar(2);
    for (const Touch& touch : sureTouches) {
        if (&touch != &*nearest) {
            othersFrom = std::min(othersFrom, touch.when.low);
        }
    }
    if (nearest->when.high < othersFrom) {
        return nearest->collider;
    }
    if (hits.best &&
        std::ranges::all_of(sureTouches, [&](const Touch& touch) { return hits.best->fraction < touch.when.low; })) {
        return hits.best->collider;
    }
    return std::nullopt;
}

/// The collider that `SweepNearest` meets with a ball, found without working out where it meets those boxes that the
/// ball surely touches: where the nearest such touch, or the nearest other hit, comes clearly before all the rest; else
/// by `SweepNearest` itself. The walk of the world's bounds trees begins at `near`, where it is given (`WalkSweep`).
const ColliderNode* BallSweepNearestCollider(btSphereShape& ball, const btTransform& start, const Vector3& direction,
                                             float maxDistance, const Sight& sight, const btCollisionObject* near) {
    const std::optional<btTransform> end = SweepEnd(start, direction, Reach(maxDistance));
    if (!end) {
        return nullptr;
    }
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(start);
    NearestSweepHit hits(sight, probe);
    sureTouches.clear();
    SureTouchSettler settler(ball, start, *end, sight, hits);
    engine::WalkSweep(SolverWorld(), ball, start, *end, hits, &settler, near);
    if (const std::optional<const ColliderNode*> settled = ClearlyNearest(hits)) {
        return *settled;
    }
    const auto hit = SweepNearest(ball, start, direction, maxDistance, sight);
    return hit ? &ColliderNode::Of(*hit->collider) : nullptr;
}

/// The collider that a ball of `radius` cast along `ray` meets, as `SphereCastCollider` has it.
Ref<Collider> BallCastCollider(const Ray& ray, float radius, float maxDistance, QueryFilter filter,
                               const btCollisionObject* near) {
    btSphereShape ball(std::max(radius, 1e-4f));
    const ColliderNode* collider =
        BallSweepNearestCollider(ball, ToBullet(ray.origin, Quaternion()), ray.direction, maxDistance, {filter}, near);
    return collider ? Ref<Collider>(&collider->Owner()) : Ref<Collider>();
}

std::optional<RaycastHit> First(std::vector<RaycastHit> hits) {
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::span<RaycastHit> Fill(std::span<RaycastHit> buffer, const std::vector<RaycastHit>& hits) {
    const std::size_t count = std::min(buffer.size(), hits.size());
    std::copy_n(hits.begin(), count, buffer.begin());
    return buffer.first(count);
}

btBoxShape BoxShape(const OrientedBox& box) {
    return btBoxShape(ToBullet(Vector3::Max(Vector3::Abs(box.halfExtents), Vector3::One() * 1e-4f)));
}

/// How a box stands against a shape of an object that the world's test of the pair walks child by child.
enum class BoxMeeting { Touches, Clear, Undecided };

/// Whether the solver's test of two boxes finds them overlapping deeper than a touch.
struct DeepPoint final : btDiscreteCollisionDetectorInterface::Result {
    bool deep = false;

    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        deep = deep || !(depth > -kTouch);
    }
};

/// Whether the box `probe` at `probePose`, with bounds from `low` to `high`, meets `shape` at `pose` as the world's
/// test of the two finds it, with the same test of each pair of boxes on the same poses: only a child whose bounds meet
/// the probe's, and only the boxes that are in `counted`, each by the collider that the test would name for it (its own
/// shape's, or the nearest above it, `owner`). Undecided where it comes to a shape that is neither a box nor a compound
/// without a tree of its children's bounds, as the world's test is then not the same: that test decides.
template <typename Counted>
BoxMeeting BoxMeets(const btBoxShape& probe, const btTransform& probePose, const btVector3& low, const btVector3& high,
                    const btCollisionShape& shape, const btTransform& pose, const ColliderNode* owner,
                    const Counted& counted) {
    if (const auto* own = static_cast<const ColliderNode*>(shape.getUserPointer())) {
        owner = own;
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (!owner || !counted(*owner)) {
            return BoxMeeting::Clear;
        }
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = pose;
        input.m_transformB = probePose;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        DeepPoint result;
        btBoxBoxDetector(static_cast<const btBoxShape*>(&shape), &probe).getClosestPoints(input, result, nullptr);
        return result.deep ? BoxMeeting::Touches : BoxMeeting::Clear;
    }
    if (!shape.isCompound() || static_cast<const btCompoundShape&>(shape).getDynamicAabbTree()) {
        return BoxMeeting::Undecided;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    BoxMeeting meeting = BoxMeeting::Clear;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape& child = *compound.getChildShape(i);
        const btTransform childPose = pose * compound.getChildTransform(i);
        btVector3 childLow;
        btVector3 childHigh;
        child.getAabb(childPose, childLow, childHigh);
        if (!TestAabbAgainstAabb2(childLow, childHigh, low, high)) {
            continue;
        }
        const BoxMeeting met = BoxMeets(probe, probePose, low, high, child, childPose, owner, counted);
        if (met == BoxMeeting::Touches) {
            return met;
        }
        if (met == BoxMeeting::Undecided) {
            meeting = met;
        }
    }
    return meeting;
}

std::vector<Ref<Collider>> Owners(const std::vector<const ColliderNode*>& colliders) {
    std::vector<Ref<Collider>> owners;
    for (const ColliderNode* collider : colliders) {
        owners.emplace_back(collider->Owner());
    }
    return owners;
}

} // namespace

// Physics

Vector3 Physics::Gravity() {
    return PhysicsSystem::Get().Gravity();
}

void Physics::SetGravity(const Vector3& value) {
    PhysicsSystem::Get().SetGravity(value);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        throw std::out_of_range(fmt::format("there is no layer {} or {}", layerA, layerB));
    }
    PhysicsSystem::Get().SetLayersMeet(layerA, layerB, !ignore);
}

LayerMask Physics::LayersCollidingWith(int layer) {
    return PhysicsSystem::Get().LayersMeeting(layer);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, QueryFilter filter) {
    return CastClosestRay(ray, maxDistance, {filter});
}

bool Physics::RaycastAny(const Ray& ray, float maxDistance, QueryFilter filter) {
    const float length = Reach(maxDistance);
    if (!(length > 0)) {
        return false;
    }
    const Sight sight{filter};
    AnyRayHit hit(sight);
    OfferRay(ToBullet(ray.origin), ToBullet(ray.GetPoint(length)), sight, hit, engine::ShapeTest::Solver);
    return hit.hasHit();
}

std::optional<RaycastHit> Physics::Linecast(const Vector3& from, const Vector3& to, QueryFilter filter) {
    return Raycast(Ray(from, to - from), Vector3::Distance(from, to), filter);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, QueryFilter filter) {
    return CastRayThroughAll(ray, maxDistance, {filter});
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, QueryFilter filter,
                                           const Rigidbody& passedOver) {
    return CastClosestRay(ray, maxDistance, {filter, &BodyNode::Of(passedOver)});
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, QueryFilter filter,
                                            const Rigidbody& passedOver) {
    return CastRayThroughAll(ray, maxDistance, {filter, &BodyNode::Of(passedOver)});
}

std::span<RaycastHit> Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> buffer, float maxDistance,
                                               QueryFilter filter) {
    // Kept from call to call, so that wheels casting in every step reuse its room.
    thread_local std::vector<Found> found;
    const float length = CollectRay(ray, maxDistance, {filter}, found);
    const std::size_t count = std::min(buffer.size(), found.size());
    for (std::size_t i = 0; i < count; ++i) {
        buffer[i] = ToHit(found[i], length);
    }
    return buffer.first(count);
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance, QueryFilter filter) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return SweepNearest(sphere, ToBullet(ray.origin, Quaternion()), ray.direction, maxDistance, {filter});
}

Ref<Collider> Physics::SphereCastCollider(const Ray& ray, float radius, float maxDistance, QueryFilter filter) {
    return BallCastCollider(ray, radius, maxDistance, filter, nullptr);
}

Ref<Collider> Physics::SphereCastCollider(const Ray& ray, float radius, float maxDistance, QueryFilter filter,
                                          const Rigidbody& near) {
    return BallCastCollider(ray, radius, maxDistance, filter, &BodyNode::Of(near).Body());
}

std::optional<RaycastHit> Physics::BoxCast(const OrientedBox& box, const Vector3& direction, float maxDistance,
                                           QueryFilter filter) {
    btBoxShape shape = BoxShape(box);
    return SweepNearest(shape, ToBullet(box.center, box.rotation), direction, maxDistance, {filter});
}

std::vector<RaycastHit> Physics::BoxCastAll(const OrientedBox& box, const Vector3& direction, float maxDistance,
                                            QueryFilter filter) {
    btBoxShape shape = BoxShape(box);
    return Sweep(shape, ToBullet(box.center, box.rotation), direction, maxDistance, {filter}, true, true);
}

std::span<RaycastHit> Physics::BoxCastNonAlloc(const OrientedBox& box, const Vector3& direction,
                                               std::span<RaycastHit> buffer, float maxDistance, QueryFilter filter) {
    return Fill(buffer, BoxCastAll(box, direction, maxDistance, filter));
}

bool Physics::CheckSphere(const Vector3& center, float radius, QueryFilter filter) {
    return !OverlapSphere(center, radius, filter).empty();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, QueryFilter filter) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Owners(Overlapping(sphere, ToBullet(center, Quaternion()), {filter}));
}

std::vector<Ref<Collider>> Physics::OverlapBox(const OrientedBox& box, QueryFilter filter) {
    btBoxShape shape = BoxShape(box);
    return Owners(Overlapping(shape, ToBullet(box.center, box.rotation), {filter}));
}

bool Physics::OverlapBoxTouches(const OrientedBox& box, const GameObject& object, QueryFilter filter) {
    btCollisionWorld& world = SolverWorld();
    btBoxShape shape = BoxShape(box);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBullet(box.center, box.rotation));
    btVector3 low;
    btVector3 high;
    shape.getAabb(probe.getWorldTransform(), low, high);
    const Sight sight{filter};
    const auto belongs = [&object](const ColliderNode* collider) {
        const Collider& owner = collider->Owner();
        const Ref<Rigidbody> attached = owner.AttachedRigidbody();
        return &owner.GetGameObject() == &object || (attached && &attached->GetGameObject() == &object);
    };
    const auto counted = [&](const ColliderNode& collider) { return sight.Sees(collider) && belongs(&collider); };
    // Each as the world's test of all that the box overlaps tests it: only where its bounds tree keeps it within the
    // box's bounds. A body's compound of boxes is walked here as that test walks it, without the test's set-up for
    // each pair of shapes, and only until a box is met.
    const auto touches = [&](btCollisionObject& holder) {
        if (!HeldWithin(holder, low, high) || !sight.MaySee(holder)) {
            return false;
        }
        if (const btCollisionShape& whole = *holder.getCollisionShape(); whole.isCompound()) {
            const BoxMeeting met = BoxMeets(shape, probe.getWorldTransform(), low, high, whole,
                                            holder.getWorldTransform(), nullptr, counted);
            if (met != BoxMeeting::Undecided) {
                return met == BoxMeeting::Touches;
            }
        }
        Overlaps overlaps(sight, probe);
        world.contactPairTest(&probe, &holder, overlaps);
        return std::ranges::any_of(overlaps.found, belongs);
    };
    // The solver's objects that hold the colliders asked about: the body on the object, and each of the object's own
    // colliders, on its own or in the body it is part of. The body first, and the colliders looked for only where it
    // is not touched.
    const Ref<Rigidbody> rigidbody = object.GetComponent<Rigidbody>();
    btCollisionObject* const body = rigidbody ? &BodyNode::Of(*rigidbody).Body() : nullptr;
    if (body && touches(*body)) {
        return true;
    }
    std::vector<btCollisionObject*> holders;
    for (const Ref<Collider>& collider : object.GetComponents<Collider>()) {
        const ColliderNode& node = ColliderNode::Of(*collider);
        btCollisionObject* const holder = node.Standalone() ? node.Standalone()
                                          : node.Body()     ? &node.Body()->Body()
                                                            : nullptr;
        if (holder && holder != body && std::ranges::find(holders, holder) == holders.end()) {
            holders.push_back(holder);
        }
    }
    return std::ranges::any_of(holders, [&](btCollisionObject* holder) { return touches(*holder); });
}

// One collider

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    SolverWorld();
    if (!IsActiveAndEnabled() || !node->Shape() || (!node->Standalone() && !node->Body())) {
        return std::nullopt;
    }
    const float length = Reach(maxDistance);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.GetPoint(length));
    const Sight sight{QueryFilter(LayerMask::All())};
    RayHits hits(sight, false, from, to);
    // Tested as an object of its own, so that the hit names this collider even inside a compound.
    btCollisionObject alone;
    alone.setCollisionShape(&node->Shape()->Shape());
    alone.setWorldTransform(node->WorldPose());
    alone.setUserIndex(static_cast<int>(engine::WorldObjectKind::Collider));
    alone.setUserPointer(node.get());
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &alone, &node->Shape()->Shape(),
                                    alone.getWorldTransform(), hits);
    return hits.nearest.Best(length);
}

// Sweeps of a body

namespace {

std::vector<RaycastHit> SweepBody(const Rigidbody& body, const Vector3& direction, float maxDistance, bool keepAll) {
    SolverWorld();
    const BodyNode& node = BodyNode::Of(body);
    std::vector<RaycastHit> all;
    for (const ColliderNode* collider : node.Colliders()) {
        if (collider->IsTrigger() || !collider->Shape() || !collider->Shape()->Shape().isConvex()) {
            continue;
        }
        Sight sight{QueryFilter::Solid(PhysicsSystem::Get().LayersMeeting(collider->Layer())), &node, {}};
        auto& shape = static_cast<btConvexShape&>(collider->Shape()->Shape());
        for (const RaycastHit& hit :
             Sweep(shape, collider->WorldPose(), direction, maxDistance, sight, keepAll, keepAll)) {
            const auto same = std::ranges::find(all, hit.collider, &RaycastHit::collider);
            if (same == all.end()) {
                all.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
        }
    }
    std::ranges::stable_sort(all, {}, &RaycastHit::distance);
    if (!keepAll && all.size() > 1) {
        all.resize(1);
    }
    return all;
}

} // namespace

std::optional<RaycastHit> Rigidbody::SweepTest(const Vector3& direction, float maxDistance) const {
    return First(SweepBody(*this, direction, maxDistance, false));
}

std::vector<RaycastHit> Rigidbody::SweepTestAll(const Vector3& direction, float maxDistance) const {
    return SweepBody(*this, direction, maxDistance, true);
}

// Hits and collisions

Ref<Rigidbody> RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : Ref<Rigidbody>();
}

Transform& RaycastHit::GetTransform() const {
    const Ref<Rigidbody> body = GetRigidbody();
    return body ? body->GetTransform() : collider->GetTransform();
}

Ref<Rigidbody> Collision::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : Ref<Rigidbody>();
}

GameObject& Collision::GetGameObject() const {
    const Ref<Rigidbody> body = GetRigidbody();
    return body ? body->GetGameObject() : collider->GetGameObject();
}

Transform& Collision::GetTransform() const {
    return GetGameObject().GetTransform();
}

} // namespace sitework

namespace sitework::engine {

FirstHit FirstSolidHit(const Ray& ray, float maxDistance, LayerMask layers, const Rigidbody& passedOver) {
    thread_local std::vector<Found> found; // its room kept, as every wheel casts in every step
    const BodyNode& body = BodyNode::Of(passedOver);
    const float length = CollectRay(ray, maxDistance, {QueryFilter::Solid(layers), &body}, found, ShapeTest::ClosedForm,
                                    RayLeaves::AboutIgnoredBody);
    if (found.empty()) {
        return {};
    }
    // Each collider is met once: a hit as near as the first is another collider's.
    return {ToHit(found.front(), length), found.size() > 1 && found[1].fraction == found.front().fraction};
}

SharedRayHits CastSharedRay(const Ray& ray, float maxDistance, LayerMask nearestLayers, LayerMask firstLayers,
                            const Rigidbody& passedOver) {
    const QueryFilter nearestFilter = QueryFilter::Solid(nearestLayers);
    // A ray of layers that the layers' own trees hold whole is cast there for its nearest hit, which keeps of equally
    // near hits the one that the world's walk would.
    if (PhysicsSystem::Get().World().Layers().HoldAll(nearestLayers)) {
        FirstHit first = FirstSolidHit(ray, maxDistance, firstLayers, passedOver);
        return {CastClosestRay(ray, maxDistance, {nearestFilter, &BodyNode::Of(passedOver)}, ShapeTest::ClosedForm),
                std::move(first.hit), first.tied};
    }
    thread_local std::vector<Found> found;
    const BodyNode& body = BodyNode::Of(passedOver);
    const float length = CollectRay(ray, maxDistance, {QueryFilter::Solid(nearestLayers | firstLayers), &body}, found,
                                    ShapeTest::ClosedForm, RayLeaves::AboutIgnoredBody);
    // The hits come nearest first, each collider's nearest; of equally near ones, the collider met first leads.
    const Found* first = nullptr;
    bool firstTied = false;
    const Found* nearest = nullptr;
    for (const Found& hit : found) {
        if (firstLayers.Contains(hit.collider->Layer())) {
            if (!first) {
                first = &hit;
            } else if (hit.fraction == first->fraction) {
                firstTied = true;
            }
        }
        // The nearest ray keeps the hit it met first of the equally near ones, which may be another collider's.
        if (nearestLayers.Contains(hit.collider->Layer()) &&
            (!nearest || (hit.fraction == nearest->fraction && hit.order < nearest->order))) {
            nearest = &hit;
        }
    }
    const auto hitOf = [length](const Found* hit) { return hit ? std::optional(ToHit(*hit, length)) : std::nullopt; };
    // Mostly both are the same hit, on the ground under the wheel.
    std::optional<RaycastHit> nearestHit = hitOf(nearest);
    return {nearestHit, first == nearest ? nearestHit : hitOf(first), firstTied};
}

} // namespace sitework::engine
