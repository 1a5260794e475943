// The world's ray test and sweep test, walking its broad phase with a cheaper test of the tree's inner nodes.
#include "engine/physics/ray_walk.h"

#include "engine/physics/tree_walk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace sitework::engine {
namespace {

/// How far (metres) the ray's box reaches beyond the ray, far more than the rounding of the walk's own test of a leaf:
/// a leaf that test lets through lies in the box, and so do all the nodes above it.
constexpr btScalar kBoxMargin = 1e-3;

/// How near (metres) the world's sweep brings a shape to another before it counts the two as touching, and how much
/// further a shape is kept for the rounding of that sweep's steps, which come far closer.
constexpr btScalar kTouchReach = 0.001;
constexpr btScalar kTouchSlack = 1e-4;
/// A ball whose centre starts at least this far (metres) from the core of a box and sets out, unturned and by at least
/// the second length, within about 60 degrees of straight away from it is one that the world's sweep gives up on at
/// once: the way leads off from the nearest point, which it finds far more closely, by far more than the turn that
/// the rounding of its poses reads into an unturned sweep.
constexpr btScalar kClearOfCore = 0.01;
constexpr btScalar kAwayLength = 0.001;
constexpr btScalar kAwayCosine = 0.5;
/// A sure touch: the ball starts at least `kClearOfCore` clear of the box, and comes at it within about 60 degrees of
/// straight on. The touch is closed in on in at most these steps.
constexpr btScalar kOnCosine = 0.5;
constexpr int kTouchSteps = 16;

bool Finite(const btVector3& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
}

/// How far `point` lies off the core of a box (half extents `core` about the origin, along its axes): from the
/// core's nearest point to it, and nothing inside.
btVector3 OffCore(const btVector3& core, const btVector3& point) {
    btVector3 nearest = point;
    nearest.setMax(-core);
    nearest.setMin(core);
    return point - nearest;
}

/// The inverse and signs of a direction for the slab test of a node's bounds; an axis the direction does not move
/// along gets a large inverse.
void SlabOf(const btVector3& direction, btVector3& inverse, unsigned int (&signs)[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
        signs[axis] = inverse[axis] < btScalar(0);
    }
}

/// The box of the way from `start` to `end`, widened by a shape's box about its start (`shapeLow`, `shapeHigh`; none
/// for a ray) and by the margin that the walk's box test leaves.
void WayBox(const btVector3& start, const btVector3& end, const btVector3& shapeLow, const btVector3& shapeHigh,
            btVector3& low, btVector3& high) {
    const btVector3 margin(kBoxMargin, kBoxMargin, kBoxMargin);
    low = start;
    low.setMin(end);
    low += shapeLow - margin;
    high = start;
    high.setMax(end);
    high += shapeHigh + margin;
}

/// Whether the basis is the identity, each side of each row a one or a zero (of either sign).
bool Unturned(const btMatrix3x3& basis) {
    const btVector3& x = basis[0];
    const btVector3& y = basis[1];
    const btVector3& z = basis[2];
    return x.x() == 1 && x.y() == 0 && x.z() == 0 && y.x() == 0 && y.y() == 1 && y.z() == 0 && z.x() == 0 &&
           z.y() == 0 && z.z() == 1;
}

/// Visits, in the order the broad phase's walk takes them, every leaf of `world`'s two trees that lies in the box from
/// `low` to `high`: each inner node's children as that walk stacks them, but only those in the box.
/// Where `near`, an object of the broad phase, is given and its leaf lies in the box, the tree that holds it is walked
/// from that leaf up (`GatherFromLeaf`), with the same leaves in the same order.
template <typename Visit>
void WalkLeaves(const btCollisionWorld& world, const btVector3& low, const btVector3& high,
                const btCollisionObject* near, Visit&& visit) {
    const auto inBox = [&low, &high](const btDbvtNode* node) { return NodeMeetsBox(*node, low, high); };
    thread_local std::vector<const btDbvtNode*> stack;
    thread_local std::vector<const btDbvtNode*> side;
    thread_local std::vector<const btDbvtNode*> met;
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
    const auto* proxy = near ? static_cast<const btDbvtProxy*>(near->getBroadphaseHandle()) : nullptr;
    const btDbvt* own = nullptr;
    if (proxy && proxy->leaf && inBox(proxy->leaf)) {
        own = &broadphase.m_sets[proxy->stage == btDbvtBroadphase::STAGECOUNT ? btDbvtBroadphase::FIXED_SET
                                                                              : btDbvtBroadphase::DYNAMIC_SET];
    }
    for (const btDbvt& tree : broadphase.m_sets) {
        if (&tree != own) {
            WalkTreeLeaves(tree, stack, inBox, visit);
            continue;
        }
        GatherFromLeaf(*proxy->leaf, true, stack, side, met, inBox);
        for (const btDbvtNode* leaf : met) {
            visit(*leaf);
        }
    }
}

/// The half extents of a box about the shape's origin, along its axes, that holds all of a ball or a box.
std::optional<btVector3> HoldingBox(const btCollisionShape& shape) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        return btVector3(radius, radius, radius);
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btVector3& core = box.getHalfExtentsWithoutMargin();
        if (core.x() >= 0 && core.y() >= 0 && core.z() >= 0) {
            return box.getHalfExtentsWithMargin();
        }
    }
    return std::nullopt;
}

/// Whether the centre of a ball that goes from `from` to `to` starts clear of the core of a box (half extents `core`
/// about the origin of `pose`) and sets out away from it.
bool SetsOutAway(const btVector3& core, const btTransform& pose, const btVector3& from, const btVector3& to) {
    const btVector3 start = pose.invXform(from);
    const btVector3 way = pose.invXform(to) - start;
    if (way.length() < kAwayLength) {
        return false;
    }
    const btVector3 off = OffCore(core, start);
    const btScalar apart = off.length();
    return apart >= kClearOfCore && off.dot(way) >= kAwayCosine * apart * way.length();
}

/// The radius of a ball about the shape's origin that holds all of it, for a ball or a box.
std::optional<btScalar> HoldingBall(const btConvexShape& shape) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        return static_cast<const btSphereShape&>(shape).getRadius();
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (const auto extents = HoldingBox(shape)) {
            return extents->length();
        }
    }
    return std::nullopt;
}

/// Whether the point that goes from `from` to `to` stays outside the box of half extents `extents` about the origin
/// of `pose` before the fraction `within` of its way.
bool StaysOutside(const btVector3& extents, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar within) {
    const btVector3 start = pose.invXform(from);
    const btVector3 way = pose.invXform(to) - start;
    btScalar enters = 0;
    btScalar leaves = within;
    for (int axis = 0; axis < 3; ++axis) {
        if (way[axis] == 0) {
            if (std::abs(start[axis]) > extents[axis]) {
                return true;
            }
            continue;
        }
        btScalar near = (-extents[axis] - start[axis]) / way[axis];
        btScalar far = (extents[axis] - start[axis]) / way[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enters = std::max(enters, near);
        leaves = std::min(leaves, far);
        if (enters > leaves) {
            return true;
        }
    }
    return enters >= within;
}

/// Where a ray met a shape in closed form: the fraction of its way, and the outward normal (in the shape's frame, and
/// once given, in the world's).
struct ShapeHit {
    btScalar fraction = 0;
    btVector3 normal;
};

/// Where the ray from `start` along `way` (in the box's frame) enters the box of half extents `half` about its origin,
/// by the slab of each axis; none where it passes by or starts in it or on it, as the solver's cast then finds
/// nothing. Of the faces of an edge or a corner that it meets, the one of the lowest axis.
std::optional<ShapeHit> EntersBox(const btVector3& half, const btVector3& start, const btVector3& way) {
    btScalar enters = 0;
    btScalar leaves = 1;
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (way[axis] == 0) {
            if (std::abs(start[axis]) > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const btScalar inverse = btScalar(1) / way[axis];
        btScalar near = (-half[axis] - start[axis]) * inverse;
        btScalar far = (half[axis] - start[axis]) * inverse;
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enters) {
            enters = near;
            face = axis;
        }
        leaves = std::min(leaves, far);
    }
    if (face < 0 || enters > leaves) {
        return std::nullopt;
    }
    btVector3 normal(0, 0, 0);
    normal[face] = way[face] > 0 ? -1 : 1;
    return ShapeHit{enters, normal};
}

/// Where the ray from `start` along `way` (from the ball's centre) enters a ball of `radius`; none where it passes by
/// or starts in it or on it.
std::optional<ShapeHit> EntersBall(btScalar radius, const btVector3& start, const btVector3& way) {
    const btScalar outside = start.length2() - radius * radius;
    const btScalar along = start.dot(way);
    if (!(outside > 0) || !(along < 0)) {
        return std::nullopt;
    }
    const btScalar squared = way.length2();
    const btScalar spread = along * along - squared * outside;
    if (spread < 0) {
        return std::nullopt;
    }
    // The nearer root, in the form that keeps its digits where the ray only grazes the ball.
    const btScalar fraction = outside / (std::sqrt(spread) - along);
    if (!(fraction <= 1)) {
        return std::nullopt;
    }
    return ShapeHit{fraction, start + way * fraction};
}

/// The ray from `from` to `to` met in closed form against `shape` at `pose`: whether the shape has one (a box or a
/// ball), and if so, in `hit`, what the ray meets, its normal in the world's frame.
bool MeetsInClosedForm(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                       const btVector3& to, std::optional<ShapeHit>& hit) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btVector3& core = box.getHalfExtentsWithoutMargin();
        if (!(core.x() >= 0 && core.y() >= 0 && core.z() >= 0)) {
            return false;
        }
        const btVector3 start = pose.invXform(from);
        hit = EntersBox(box.getHalfExtentsWithMargin(), start, pose.invXform(to) - start);
        if (hit) {
            hit->normal = pose.getBasis() * hit->normal;
        }
        return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        if (!(radius > 0)) {
            return false;
        }
        // About the ball's centre, unturned: a ball looks the same whichever way it is turned.
        hit = EntersBall(radius, from - pose.getOrigin(), to - from);
        return true;
    }
    default: return false;
    }
}

/// Gives `callback` a hit met in closed form on `object`, or on its compound's part `part`, where it is nearer than
/// the nearest so far, as the solver's ray test does.
void Report(const btCollisionObject& object, int part, const ShapeHit& hit,
            btCollisionWorld::RayResultCallback& callback) {
    if (!(hit.fraction < callback.m_closestHitFraction)) {
        return;
    }
    btVector3 normal = hit.normal;
    normal.normalize();
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = part;
    btCollisionWorld::LocalRayResult result(&object, part >= 0 ? &info : nullptr, normal, hit.fraction);
    callback.addSingleResult(result, true);
}

/// Hands the hits of a compound's part that the solver tests to the ray's own callback, naming the part, as the
/// solver's test of a compound does.
struct PartHits final : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& whole;
    int part;

    PartHits(btCollisionWorld::RayResultCallback& whole, int part) : whole(whole), part(part) {
        m_closestHitFraction = whole.m_closestHitFraction;
        m_flags = whole.m_flags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return whole.needsCollision(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = part;
        if (!result.m_localShapeInfo) {
            result.m_localShapeInfo = &info;
        }
        const btScalar nearest = whole.addSingleResult(result, normalInWorldSpace);
        m_closestHitFraction = whole.m_closestHitFraction;
        return nearest;
    }
};

/// The pose of a ray's end as the world's ray test sets it up: unturned, at the end.
btTransform Unturned(const btVector3& at) {
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(at);
    return pose;
}

/// `RayTestObject` of the ray from `start` to `end`, whose poses `poses` gives as a pair where the solver's own test
/// is left to take them: a box or a ball in closed form asks for none.
template <typename Poses>
void TestObject(const btVector3& start, const btVector3& end, Poses&& poses, const btCollisionObject& object,
                btCollisionWorld::RayResultCallback& callback) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const bool finite = Finite(start) && Finite(end);
    std::optional<ShapeHit> hit;
    if (finite && MeetsInClosedForm(shape, pose, start, end, hit)) {
        if (hit) {
            Report(object, -1, *hit, callback);
        }
        return;
    }
    // A compound's parts one by one in their order, as the solver tests a compound that keeps no tree of them.
    if (!finite || !shape.isCompound() || static_cast<const btCompoundShape&>(shape).getDynamicAabbTree()) {
        const auto [from, to] = poses();
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), &shape, pose, callback);
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape& partShape = *compound.getChildShape(i);
        const btTransform partPose = pose * compound.getChildTransform(i);
        if (MeetsInClosedForm(partShape, partPose, start, end, hit)) {
            if (hit) {
                Report(object, i, *hit, callback);
            }
            continue;
        }
        const btCollisionObjectWrapper part(nullptr, &partShape, &object, partPose, -1, i);
        PartHits partHits(callback, i);
        const auto [from, to] = poses();
        btCollisionWorld::rayTestSingleInternal(from, to, &part, partHits);
    }
}

} // namespace

void RayTestObject(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& callback) {
    TestObject(
        from.getOrigin(), to.getOrigin(),
        [&from, &to] { return std::pair<const btTransform&, const btTransform&>(from, to); }, object, callback);
}

TreeRay::TreeRay(const btVector3& from, const btVector3& to, ShapeTest test) : from(from), to(to), test(test) {
    btVector3 direction = to - from;
    direction.normalize();
    SlabOf(direction, inverse, signs);
    reach = direction.dot(to - from);
}

void TreeRay::Offer(btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) const {
    if (callback.m_closestHitFraction == btScalar(0)) {
        return;
    }
    if (callback.needsCollision(object.getBroadphaseHandle())) {
        if (test == ShapeTest::ClosedForm) {
            TestObject(from, to, [this] { return std::pair(Unturned(from), Unturned(to)); }, object, callback);
        } else {
            btCollisionWorld::rayTestSingle(Unturned(from), Unturned(to), &object, object.getCollisionShape(),
                                            object.getWorldTransform(), callback);
        }
    }
}

namespace {

/// Whether the world's walk of a ray leaves it to the world's own: the leaf's test lets a ray through along an axis
/// that is no number, and no box holds it; a ray of no length has no direction.
bool LeftToWorld(const btVector3& from, const btVector3& to) {
    return !Finite(from) || !Finite(to) || from == to;
}

/// Whether a ray from `from` that has the inverse direction and signs given passes the box `bounds` within `reach`, as
/// the solver's slab test (`btRayAabb2`, from 0) answers it, with no branch before the answer: the walk of a deep tree
/// meets boxes whose single slabs part from the ray in no order that the processor could guess. The slabs are taken
/// as that test takes them, each narrowing the way the one before left.
bool PassesBounds(const btVector3& from, const btVector3& inverse, const unsigned int signs[3],
                  const btVector3 bounds[2], btScalar reach) {
    btScalar enters = (bounds[signs[0]].getX() - from.getX()) * inverse.getX();
    btScalar leaves = (bounds[1 - signs[0]].getX() - from.getX()) * inverse.getX();
    const btScalar entersY = (bounds[signs[1]].getY() - from.getY()) * inverse.getY();
    const btScalar leavesY = (bounds[1 - signs[1]].getY() - from.getY()) * inverse.getY();
    const int apartY = static_cast<int>(enters > leavesY) | static_cast<int>(entersY > leaves);
    enters = entersY > enters ? entersY : enters;
    leaves = leavesY < leaves ? leavesY : leaves;
    const btScalar entersZ = (bounds[signs[2]].getZ() - from.getZ()) * inverse.getZ();
    const btScalar leavesZ = (bounds[1 - signs[2]].getZ() - from.getZ()) * inverse.getZ();
    const int apartZ = static_cast<int>(enters > leavesZ) | static_cast<int>(entersZ > leaves);
    enters = entersZ > enters ? entersZ : enters;
    leaves = leavesZ < leaves ? leavesZ : leaves;
    return static_cast<bool>(static_cast<int>((apartY | apartZ) == 0) & static_cast<int>(enters < reach) &
                             static_cast<int>(leaves > 0));
}

/// Whether the ray passes a leaf's bounds, asked as the world's walk asks it.
bool PassesLeaf(const TreeRay& ray, const btVector3& from, const btDbvtNode& leaf) {
    const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
    return PassesBounds(from, ray.inverse, ray.signs, bounds, ray.reach);
}

/// Offers the object of a leaf that the ray's walk came to, where the ray passes the leaf, as the world's walk does.
void OfferLeaf(const TreeRay& ray, const btVector3& from, const btDbvtNode& leaf,
               btCollisionWorld::RayResultCallback& callback) {
    if (PassesLeaf(ray, from, leaf)) {
        ray.Offer(*static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf.data)->m_clientObject),
                  callback);
    }
}

} // namespace

bool GatherRayLeaves(const btDbvt& tree, const btVector3& from, const btVector3& to, const TreeRay& ray,
                     std::vector<const btDbvtNode*>& met) {
    if (LeftToWorld(from, to)) {
        return false;
    }
    btVector3 low;
    btVector3 high;
    WayBox(from, to, btVector3(0, 0, 0), btVector3(0, 0, 0), low, high);
    thread_local std::vector<const btDbvtNode*> stack;
    WalkTreeLeaves(
        tree, stack, [&low, &high](const btDbvtNode* node) { return NodeMeetsBox(*node, low, high); },
        [&ray, &from, &met](const btDbvtNode& leaf) {
            if (PassesLeaf(ray, from, leaf)) {
                met.push_back(&leaf);
            }
        });
    return true;
}

bool WalkedBefore(const btCollisionObject& first, const btCollisionObject& second) {
    const auto& one = static_cast<const btDbvtProxy&>(*first.getBroadphaseHandle());
    const auto& other = static_cast<const btDbvtProxy&>(*second.getBroadphaseHandle());
    const bool oneFixed = one.stage == btDbvtBroadphase::STAGECOUNT;
    if (oneFixed != (other.stage == btDbvtBroadphase::STAGECOUNT)) {
        return !oneFixed;
    }
    if (one.leaf == other.leaf) {
        return false;
    }
    // Each leaf's way up to the root; followed down from the root, they part below the node where the walk decides.
    thread_local std::vector<const btDbvtNode*> oneWay;
    thread_local std::vector<const btDbvtNode*> otherWay;
    const auto wayUp = [](const btDbvtNode* leaf, std::vector<const btDbvtNode*>& way) {
        way.clear();
        for (const btDbvtNode* node = leaf; node; node = node->parent) {
            way.push_back(node);
        }
    };
    wayUp(one.leaf, oneWay);
    wayUp(other.leaf, otherWay);
    std::size_t oneAt = oneWay.size() - 1;
    std::size_t otherAt = otherWay.size() - 1;
    while (oneAt > 0 && otherAt > 0 && oneWay[oneAt - 1] == otherWay[otherAt - 1]) {
        --oneAt;
        --otherAt;
    }
    if (oneAt == 0 || otherAt == 0) {
        return false; // a leaf lies above no other node
    }
    return oneWay[oneAt]->childs[1] == oneWay[oneAt - 1];
}

void WalkRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback, ShapeTest test) {
    if (LeftToWorld(from, to)) {
        world.rayTest(from, to, callback);
        return;
    }
    const TreeRay ray(from, to, test);
    btVector3 low;
    btVector3 high;
    WayBox(from, to, btVector3(0, 0, 0), btVector3(0, 0, 0), low, high);

    WalkLeaves(world, low, high, nullptr,
               [&ray, &from, &callback](const btDbvtNode& leaf) { OfferLeaf(ray, from, leaf, callback); });
}

LeavesAbout::Stamp LeavesAbout::StampOf(const btCollisionWorld& world, std::uint64_t revision,
                                        const PassedOver& passedOver) {
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
    // A leaf comes with a new proxy, or goes over from one tree to the other; it moves within its tree in an update,
    // which is counted; a tree's pass of optimisation counts its path.
    return {revision,
            broadphase.m_gid,
            broadphase.m_updates_call,
            broadphase.m_stageCurrent,
            {broadphase.m_sets[0].m_leaves, broadphase.m_sets[1].m_leaves},
            {broadphase.m_sets[0].m_opath, broadphase.m_sets[1].m_opath},
            passedOver.passes,
            passedOver.revision};
}

void LeavesAbout::WalkRay(const btCollisionWorld& world, std::uint64_t revision, const btCollisionObject& object,
                          const PassedOver& passedOver, btScalar reach, const btVector3& from, const btVector3& to,
                          btCollisionWorld::RayResultCallback& callback, ShapeTest test) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (LeftToWorld(from, to) || !proxy || !(reach >= 0) || !std::isfinite(reach)) {
        engine::WalkRay(world, from, to, callback, test);
        return;
    }
    btVector3 rayLow;
    btVector3 rayHigh;
    WayBox(from, to, btVector3(0, 0, 0), btVector3(0, 0, 0), rayLow, rayHigh);
    const Stamp now = StampOf(world, revision, passedOver);
    const auto holds = [this](const btVector3& boxLow, const btVector3& boxHigh) {
        return low.x() <= boxLow.x() && low.y() <= boxLow.y() && low.z() <= boxLow.z() && high.x() >= boxHigh.x() &&
               high.y() >= boxHigh.y() && high.z() >= boxHigh.z();
    };
    if (about != &object || !(stamp == now) || !holds(rayLow, rayHigh)) {
        const btVector3 grown(reach, reach, reach);
        low = proxy->m_aabbMin - grown;
        low.setMin(rayLow);
        high = proxy->m_aabbMax + grown;
        high.setMax(rayHigh);
        if (!Finite(low) || !Finite(high)) {
            about = nullptr;
            engine::WalkRay(world, from, to, callback, test);
            return;
        }
        about = &object;
        stamp = now;
        leaves.clear();
        // The object and those passed over with it are kept out: every ray would be offered them only to turn them
        // down.
        WalkLeaves(world, low, high, nullptr, [this, &object, &passedOver](const btDbvtNode& leaf) {
            const auto& met =
                *static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf.data)->m_clientObject);
            if (&met != &object && !(passedOver.passes && passedOver.passes(met, object))) {
                leaves.push_back(&leaf);
            }
        });
    }
    // The walk of the ray's own box comes to a leaf where the leaf meets that box, as every node above it then does:
    // the same leaves, in the order of the walk of the wider box.
    const TreeRay ray(from, to, test);
    for (const btDbvtNode* leaf : leaves) {
        if (NodeMeetsBox(*leaf, rayLow, rayHigh)) {
            OfferLeaf(ray, from, *leaf, callback);
        }
    }
}

void WalkSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
               const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, SweepSettler* settler,
               const btCollisionObject* near) {
    const btVector3& start = from.getOrigin();
    const btVector3& end = to.getOrigin();
    // The shape's box about its start, widened by its turn on the way, as the world's sweep works it out.
    btVector3 shapeLow;
    btVector3 shapeHigh;
    {
        // Unturned at both ends, as every ball that a car looks ahead with: the turn that the world's sweep works out
        // between them is none, to the bit.
        btVector3 angular(0, 0, 0);
        if (!(Unturned(from.getBasis()) && Unturned(to.getBasis()))) {
            btVector3 linear;
            btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
        }
        btTransform turned;
        turned.setIdentity();
        turned.setRotation(from.getRotation());
        shape.calculateTemporalAabb(turned, btVector3(0, 0, 0), angular, 1, shapeLow, shapeHigh);
    }
    if (!Finite(start) || !Finite(end) || !Finite(shapeLow) || !Finite(shapeHigh)) {
        world.convexSweepTest(&shape, from, to, callback, 0);
        return;
    }
    // The sweep's way, as the world's sweep sets up its walk.
    const btVector3 way = end - start;
    const btVector3 direction = way.fuzzyZero() ? btVector3(0, 0, 0) : way.normalized();
    btVector3 inverse;
    unsigned int signs[3];
    SlabOf(direction, inverse, signs);
    const btScalar reach = direction.dot(way);
    btVector3 low;
    btVector3 high;
    WayBox(start, end, shapeLow, shapeHigh, low, high);

    WalkLeaves(world, low, high, near, [&](const btDbvtNode& leaf) {
        const btVector3 bounds[2] = {leaf.volume.Mins() - shapeHigh, leaf.volume.Maxs() - shapeLow};
        if (!PassesBounds(start, inverse, signs, bounds, reach) || callback.m_closestHitFraction == btScalar(0)) {
            return;
        }
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf.data);
        auto& object = *static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (callback.needsCollision(object.getBroadphaseHandle()) &&
            !SweepStaysClear(shape, from, to, object, callback.m_closestHitFraction) &&
            !(settler && settler->Settle(object))) {
            btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                                object.getWorldTransform(), callback, 0);
        }
    });
}

bool SweepStaysClear(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     const btCollisionObject& object, btScalar within) {
    const std::optional<btScalar> ball = HoldingBall(shape);
    if (!ball) {
        return false;
    }
    const btScalar reach = *ball + kTouchReach + kTouchSlack;
    const bool isBall = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const auto clearOf = [&](const btCollisionShape& part, const btTransform& pose) {
        const std::optional<btVector3> extents = HoldingBox(part);
        if (!extents) {
            return false;
        }
        if (StaysOutside(*extents + btVector3(reach, reach, reach), pose, from.getOrigin(), to.getOrigin(), within)) {
            return true;
        }
        // A ball that starts against the part, as a car's look ahead starts at its own bonnet, and leaves it.
        const btVector3 core = part.getShapeType() == BOX_SHAPE_PROXYTYPE
                                   ? static_cast<const btBoxShape&>(part).getHalfExtentsWithoutMargin()
                                   : btVector3(0, 0, 0);
        return isBall && from.getBasis() == to.getBasis() && SetsOutAway(core, pose, from.getOrigin(), to.getOrigin());
    };
    const btCollisionShape& whole = *object.getCollisionShape();
    if (!whole.isCompound()) {
        return clearOf(whole, object.getWorldTransform());
    }
    const auto& compound = static_cast<const btCompoundShape&>(whole);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!clearOf(*compound.getChildShape(i), object.getWorldTransform() * compound.getChildTransform(i))) {
            return false;
        }
    }
    return true;
}

bool BallStartsDeepIn(const btSphereShape& ball, const btTransform& from, const btBoxShape& box,
                      const btTransform& pose) {
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    if (!(core.x() >= 0 && core.y() >= 0 && core.z() >= 0)) {
        return false;
    }
    const btVector3 centre = pose.invXform(from.getOrigin());
    return OffCore(core, centre).length() - ball.getMargin() - box.getMargin() <= -kClearOfCore;
}

std::optional<SureTouch> SweepSurelyTouches(const btSphereShape& ball, const btTransform& from, const btTransform& to,
                                            const btBoxShape& box, const btTransform& pose) {
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    if (!(from.getBasis() == to.getBasis()) || !(core.x() >= 0 && core.y() >= 0 && core.z() >= 0)) {
        return std::nullopt;
    }
    // The sweep measures the gap between the ball's centre and the box's core, less both margins (the ball's is its
    // radius).
    const btScalar reach = ball.getMargin() + box.getMargin();
    if (!(reach > kClearOfCore)) {
        return std::nullopt;
    }
    const btVector3 start = pose.invXform(from.getOrigin());
    const btVector3 way = pose.invXform(to.getOrigin()) - start;
    const btScalar length = way.length();
    if (!(length >= kAwayLength) || !Finite(start) || !Finite(way)) {
        return std::nullopt;
    }
    // How far the ball's centre is off the box's core at a fraction of the way.
    const auto offCore = [&](btScalar fraction) { return OffCore(core, start + way * fraction); };
    // Closes in on the touch as the sweep's steps do, from the start: each step goes as far as the gap would take to
    // close at the rate at which it closes where the step starts, which never passes the touch, as the gap to a box
    // along a straight way is convex.
    btScalar at = 0;
    btScalar gap = 0;
    btScalar closing = 0;
    for (int step = 0;; ++step) {
        const btVector3 off = offCore(at);
        const btScalar apart = off.length();
        gap = apart - reach;
        closing = apart > 0 ? -off.dot(way) / apart : 0;
        if ((step == 0 && !(gap >= kClearOfCore)) || !(closing > 0) || step == kTouchSteps) {
            return std::nullopt;
        }
        if (gap <= kTouchSlack) {
            break;
        }
        at += gap / closing;
        if (!(at < 1)) {
            return std::nullopt;
        }
    }
    // A little beyond the touch, before the end of the way, the gap is below nothing: the sweep's steps stop by there.
    const btScalar high = std::min(at + (gap + 2 * kTouchSlack) / closing, btScalar(1));
    const btVector3 off = offCore(high);
    const btScalar apart = off.length();
    if (!(apart - reach <= -kTouchSlack) || !(apart > 0)) {
        return std::nullopt;
    }
    // Straight enough on there that each of the sweep's steps closes at least half the way to the touch: they never
    // come in more steeply than there.
    const btScalar closingThere = -off.dot(way) / apart;
    if (!(closingThere >= kOnCosine * length)) {
        return std::nullopt;
    }
    // Before `at` the gap lies above its tangent there, which falls at least as fast as it closes beyond: so this far
    // back it is still wider than the reach of a touch, with slack, and the sweep has not stopped yet.
    const btScalar low = std::max(at - (kTouchReach + 3 * kTouchSlack) / closingThere, btScalar(0));
    return SureTouch{low, high};
}

} // namespace sitework::engine
