// The narrow phase of a pair with a trigger in it: a trigger only asks whether its shape touches each collider of the
// other side, so each pair of colliders is tested for one touching point and no more, without depths or normals for a
// solver that never sees them.
#include "engine/physics/trigger_overlap_algorithm.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/contact_reporter.h"
#include "engine/physics/ground_field.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <optional>

namespace sitework::engine {
namespace {

constexpr btScalar kTouching = ContactReporter::kTouching;

/// A shape that is no compound, where it stands in the world, and its place in its object's compound.
struct Leaf {
    const btCollisionShape* shape;
    btTransform world;
    int index;
};

/// Where two shapes touch: the normal points from the second at the first, the point lies on the second, and the
/// distance is below zero where they overlap (and zero where they overlap by an unknown depth).
struct ShapeContact {
    btVector3 normal;
    btVector3 point;
    btScalar distance;
};

void CollectLeaves(const btCollisionShape& shape, const btTransform& world, int index, std::vector<Leaf>& into) {
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            CollectLeaves(*compound.getChildShape(child), world * compound.getChildTransform(child),
                          index < 0 ? child : index, into);
        }
        return;
    }
    into.push_back({&shape, world, index});
}

/// Two convex shapes by the distance of their cores less their margins, which is what the solver's own test
/// measures; overlapping cores are touching whatever the depth, so the costly depth search is skipped.
std::optional<ShapeContact> ConvexTouch(const btConvexShape& first, const btTransform& firstWorld,
                                        const btConvexShape& second, const btTransform& secondWorld) {
    btVector3 guess = secondWorld.getOrigin() - firstWorld.getOrigin();
    if (guess.fuzzyZero()) {
        guess = btVector3(1, 0, 0);
    }
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&first, firstWorld, &second, secondWorld, guess, result)) {
        const btScalar distance = result.distance - first.getMargin() - second.getMargin();
        if (distance > kTouching) {
            return std::nullopt;
        }
        btVector3 normal = result.witnesses[0] - result.witnesses[1];
        normal = normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized();
        return ShapeContact{normal, result.witnesses[1] + normal * second.getMargin(), distance};
    }
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) {
        return ShapeContact{btVector3(0, 1, 0), (firstWorld.getOrigin() + secondWorld.getOrigin()) / 2, 0};
    }
    // The distance search gave up, which happens with flat shapes: the full test decides.
    if (btGjkEpaSolver2::Penetration(&first, firstWorld, &second, secondWorld, guess, result)) {
        return ShapeContact{-result.normal, result.witnesses[1], std::min<btScalar>(result.distance, 0)};
    }
    return std::nullopt;
}

/// Looks for the first triangle of a concave shape that touches a convex one, in the concave shape's frame.
class TriangleProbe final : public btTriangleCallback {
public:
    TriangleProbe(const btConvexShape& convex, const btTransform& convexLocal, btScalar triangleMargin)
        : convex(convex), convexLocal(convexLocal), triangleMargin(triangleMargin) {}

    void processTriangle(btVector3* corners, int, int) override {
        if (found) {
            return; // one touching point is all that a trigger asks for
        }
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(triangleMargin);
        found = ConvexTouch(convex, convexLocal, triangle, btTransform::getIdentity());
        touched = found.has_value();
    }

    std::optional<ShapeContact> found;
    bool touched = false; // found holds a point

private:
    const btConvexShape& convex;
    const btTransform& convexLocal;
    btScalar triangleMargin;
};

std::optional<ShapeContact> ConcaveTouch(const btConvexShape& convex, const btTransform& convexWorld,
                                         const btConcaveShape& concave, const btTransform& concaveWorld) {
    const btTransform convexLocal = concaveWorld.inverseTimes(convexWorld);
    btVector3 low;
    btVector3 high;
    convex.getAabb(convexLocal, low, high);
    const btVector3 reach(kTouching, kTouching, kTouching);
    TriangleProbe probe(convex, convexLocal, concave.getMargin());
    // The ground: one touching triangle is enough, and the walk ends with the rows in which it was found.
    if (const auto* ground =
            concave.getShapeType() == TERRAIN_SHAPE_PROXYTYPE ? dynamic_cast<const GroundField*>(&concave) : nullptr) {
        ground->WalkUntil(probe, low - reach, high + reach, probe.touched);
    } else {
        concave.processAllTriangles(&probe, low - reach, high + reach);
    }
    if (!probe.found) {
        return std::nullopt;
    }
    // From the concave shape's frame to the world's.
    ShapeContact touch = *probe.found;
    touch.normal = concaveWorld.getBasis() * touch.normal;
    touch.point = concaveWorld * touch.point;
    return touch;
}

int ChildrenRevision(const btCollisionShape& shape) {
    return shape.isCompound() ? static_cast<const btCompoundShape&>(shape).getUpdateRevision() : -1;
}

/// A compound within a compound: the outer one does not count the changes of the inner one's children.
bool HoldsCompound(const btCollisionShape& shape) {
    if (!shape.isCompound()) {
        return false;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int child = 0; child < compound.getNumChildShapes(); ++child) {
        if (compound.getChildShape(child)->isCompound()) {
            return true;
        }
    }
    return false;
}

std::optional<ShapeContact> LeavesTouch(const Leaf& first, const Leaf& second) {
    btVector3 firstLow;
    btVector3 firstHigh;
    btVector3 secondLow;
    btVector3 secondHigh;
    first.shape->getAabb(first.world, firstLow, firstHigh);
    second.shape->getAabb(second.world, secondLow, secondHigh);
    const btVector3 reach(kTouching, kTouching, kTouching);
    if (!TestAabbAgainstAabb2(firstLow - reach, firstHigh + reach, secondLow, secondHigh)) {
        return std::nullopt;
    }
    const bool firstConvex = first.shape->isConvex();
    const bool secondConvex = second.shape->isConvex();
    if (firstConvex && secondConvex) {
        return ConvexTouch(static_cast<const btConvexShape&>(*first.shape), first.world,
                           static_cast<const btConvexShape&>(*second.shape), second.world);
    }
    if (firstConvex && second.shape->isConcave()) {
        return ConcaveTouch(static_cast<const btConvexShape&>(*first.shape), first.world,
                            static_cast<const btConcaveShape&>(*second.shape), second.world);
    }
    if (secondConvex && first.shape->isConcave()) {
        // Found from the other side: turned round, with the point carried across the gap onto the second.
        std::optional<ShapeContact> touch = ConcaveTouch(static_cast<const btConvexShape&>(*second.shape), second.world,
                                                         static_cast<const btConcaveShape&>(*first.shape), first.world);
        if (touch) {
            touch->point += touch->normal * touch->distance;
            touch->normal = -touch->normal;
        }
        return touch;
    }
    return std::nullopt; // two concave shapes never meet, as in the solver's own narrow phase
}

} // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, ShapesMeet meet,
                                                 MeetRevision meetRevision)
    : btCollisionAlgorithm(info), meet(meet), meetRevision(meetRevision) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    for (const LeafManifold& entry : manifolds) {
        m_dispatcher->releaseManifold(entry.manifold);
    }
}

bool TriggerOverlapAlgorithm::Handles(const btCollisionObject& first, const btCollisionObject& second) {
    return !first.hasContactResponse() || !second.hasContactResponse();
}

bool TriggerOverlapAlgorithm::ReadAsTested(const btCollisionObjectWrapper& first,
                                           const btCollisionObjectWrapper& second) const {
    // Every pair is asked in every step, and most stand still: they are compared where they stand, a pair that moves
    // by its poses first.
    if (!tested || !SameBits(first.getWorldTransform(), tested->firstWorld) ||
        !SameBits(second.getWorldTransform(), tested->secondWorld)) {
        return false;
    }
    const btCollisionShape& firstShape = *first.getCollisionShape();
    const btCollisionShape& secondShape = *second.getCollisionShape();
    return &firstShape == tested->firstShape && &secondShape == tested->secondShape &&
           ChildrenRevision(firstShape) == tested->firstChildren &&
           ChildrenRevision(secondShape) == tested->secondChildren &&
           (meetRevision ? meetRevision() : 0) == tested->meetRevision;
}

TriggerOverlapAlgorithm::Tested TriggerOverlapAlgorithm::Inputs(const btCollisionObjectWrapper& first,
                                                                const btCollisionObjectWrapper& second) const {
    return {first.getWorldTransform(),
            second.getWorldTransform(),
            first.getCollisionShape(),
            second.getCollisionShape(),
            ChildrenRevision(*first.getCollisionShape()),
            ChildrenRevision(*second.getCollisionShape()),
            meetRevision ? meetRevision() : 0};
}

btPersistentManifold& TriggerOverlapAlgorithm::ManifoldFor(const btCollisionObjectWrapper& first,
                                                           const btCollisionObjectWrapper& second) {
    const auto found = std::ranges::find_if(manifolds, [&](const LeafManifold& entry) {
        return entry.firstIndex == first.m_index && entry.secondIndex == second.m_index;
    });
    if (found != manifolds.end()) {
        return *found->manifold;
    }
    btPersistentManifold* made = m_dispatcher->getNewManifold(first.getCollisionObject(), second.getCollisionObject());
    manifolds.push_back({first.m_index, second.m_index, made});
    return *made;
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* first,
                                               const btCollisionObjectWrapper* second, const btDispatcherInfo&,
                                               btManifoldResult*) {
    if (ReadAsTested(*first, *second)) {
        return; // the same test again would find the same touches: the points of the last one stand
    }
    const Tested now = Inputs(*first, *second);
    tested.reset();
    for (const LeafManifold& entry : manifolds) {
        m_dispatcher->clearManifold(entry.manifold);
    }
    // Kept between steps, so that a step allocates nothing once the pair has been seen.
    thread_local std::vector<Leaf> firstLeaves;
    thread_local std::vector<Leaf> secondLeaves;
    firstLeaves.clear();
    secondLeaves.clear();
    CollectLeaves(*first->getCollisionShape(), first->getWorldTransform(), -1, firstLeaves);
    CollectLeaves(*second->getCollisionShape(), second->getWorldTransform(), -1, secondLeaves);
    for (const Leaf& a : firstLeaves) {
        for (const Leaf& b : secondLeaves) {
            if (meet && !meet(a.shape, b.shape)) {
                continue;
            }
            const std::optional<ShapeContact> touch = LeavesTouch(a, b);
            if (!touch) {
                continue;
            }
            // Wrapped as the solver wraps a compound's child, so that the contact callback names the colliders.
            const btCollisionObjectWrapper firstLeaf(first, a.shape, first->getCollisionObject(), a.world, -1, a.index);
            const btCollisionObjectWrapper secondLeaf(second, b.shape, second->getCollisionObject(), b.world, -1,
                                                      b.index);
            btManifoldResult result(&firstLeaf, &secondLeaf);
            result.setPersistentManifold(&ManifoldFor(firstLeaf, secondLeaf));
            result.addContactPoint(touch->normal, touch->point, touch->distance);
        }
    }
    if (!HoldsCompound(*now.firstShape) && !HoldsCompound(*now.secondShape)) {
        tested = now;
    }
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& into) {
    for (const LeafManifold& entry : manifolds) {
        into.push_back(entry.manifold);
    }
}

} // namespace sitework::engine
