/// The world's ray test and sweep test, walking its broad phase with a cheaper test of the tree's inner nodes.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace sitework::engine {

/// How a ray tests an object that it passes: as the solver's own ray test does, or with `RayTestObject`.
enum class ShapeTest {
    Solver,
    ClosedForm,
};

/// A ray set up as the world's ray test sets up its walk of a bounds tree: its two ends, whose unturned poses are the
/// test of an object's, and its direction's inverse, signs and reach for the test of a node's bounds.
struct TreeRay {
    TreeRay(const btVector3& from, const btVector3& to, ShapeTest test = ShapeTest::Solver);

    /// Puts an object whose leaf the ray passes to `callback` as the world's walk does: not once a hit at the very
    /// start leaves nothing nearer to find, and only if the callback wants it; then tests it as `test` says.
    void Offer(btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) const;

    btVector3 from;
    btVector3 to;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar reach;
    ShapeTest test;
};

/// Tests the ray from `from` to `to` (unturned poses) against `object` alone and gives `callback` what it meets as
/// `btCollisionWorld::rayTestSingle` does: a compound's parts in their order, each hit only where it is nearer than the
/// nearest so far. A box or a ball, on its own or as a part of a compound, is met in closed form: where the ray enters
/// it (the box's corners sharp, as the solver's cast takes them), with the normal of the face it enters by (of an edge
/// or a corner, the face of the lowest axis) or the ball's own. The solver's general cast closes in on such a hit only
/// to its tolerance, and reports some rays that pass a flat box by as meeting it, up to metres beside it. A ray that
/// starts inside a shape or on it meets nothing of it, as with the solver's cast. Other shapes, and a ray that is no
/// number in some part, are left to the solver.
void RayTestObject(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& callback);

/// Offers `callback` every object of `world` (whose broad phase is a `btDbvtBroadphase`, as the engine's is) whose
/// bounds the ray from `from` to `to` passes, as `btCollisionWorld::rayTest` does: the same objects, in the same order,
/// with the same ray, each then tested as `test` says. An inner node of a tree is passed over when it lies
/// wholly outside the ray's own box, a few comparisons where the world's walk works out where the ray enters and
/// leaves every node it comes to; each leaf is still asked whether the ray passes it exactly as that walk asks. A short
/// ray, such as a wheel's, comes to a hundred nodes for the two or three leaves it finds. A ray that is no number in
/// some part, or of no length, is left to the world's own walk.
void WalkRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback, ShapeTest test = ShapeTest::Solver);

/// The objects beside one object of the world that every ray about it passes over, as it passes over the object
/// itself, whatever else its callback wants: a body's own colliders of their own, for its wheels' rays.
struct PassedOver {
    /// Whether the rays about `about` pass over `object`; none but `about` itself where it is not given.
    bool (*passes)(const btCollisionObject& object, const btCollisionObject& about) = nullptr;
    /// Moves on wherever what `passes` answers may have changed.
    std::uint64_t revision = 0;
};

/// The leaves of a world's broad phase that lie in a box about one object, in the order in which `WalkRay` meets them,
/// kept while the broad phase stands as it stood: the rays that one body's wheels cast one after another in a step
/// search these few in place of the trees, and each is offered the same objects in the same order as by its own walk,
/// but for those that every one of them passes over.
class LeavesAbout {
public:
    /// Offers `callback` what `WalkRay` would offer it but `object` and the objects that `passedOver` passes over,
    /// which the callback never wants: asked, it would turn them down. `object` stands in the world's broad phase;
    /// where the leaves kept are another object's, or were gathered before the world's `revision` or that of
    /// `passedOver` moved or its broad phase changed, they are gathered again, from the box of the object's bounds
    /// grown by `reach` each way and of the ray's own way. A ray whose way leaves their box walks the trees itself.
    void WalkRay(const btCollisionWorld& world, std::uint64_t revision, const btCollisionObject& object,
                 const PassedOver& passedOver, btScalar reach, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback, ShapeTest test);

private:
    /// What tells that the broad phase's trees hold the same nodes, as they stood when the leaves were gathered, and
    /// that the same objects are passed over.
    struct Stamp {
        std::uint64_t revision = 0;
        int created = 0;
        unsigned updates = 0;
        int stage = 0;
        int leaves[2] = {0, 0};
        unsigned optimized[2] = {0, 0};
        bool (*passes)(const btCollisionObject&, const btCollisionObject&) = nullptr;
        std::uint64_t passedOver = 0;

        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const btCollisionWorld& world, std::uint64_t revision, const PassedOver& passedOver);

    const btCollisionObject* about = nullptr;
    Stamp stamp;
    btVector3 low;
    btVector3 high;
    std::vector<const btDbvtNode*> leaves;
};

/// Adds to `met` every leaf of `tree` whose bounds the ray (set up as `ray`) from `from` to `to` passes, asked as
/// `WalkRay` asks the leaves of the broad phase's trees and found by the same walk, in its order. False, with nothing
/// added, for a ray that is no number in some part or of no length, which that walk leaves to the world's own.
bool GatherRayLeaves(const btDbvt& tree, const btVector3& from, const btVector3& to, const TreeRay& ray,
                     std::vector<const btDbvtNode*>& met);

/// Whether the walk of the world's broad phase (as `WalkRay` and the world's own ray test walk it) comes to `first`
/// before `second`, both objects of that broad phase: its moving set before its fixed one, and in a tree a node's
/// second child, with all below it, before its first. Of two hits equally near, a ray keeps the one it came to first.
bool WalkedBefore(const btCollisionObject& first, const btCollisionObject& second);

/// What takes over a sweep's test of an object: true where it has settled what the object adds to the sweep.
class SweepSettler {
public:
    virtual bool Settle(btCollisionObject& object) = 0;

protected:
    ~SweepSettler() = default;
};

/// Sweeps `shape` from `from` to `to` through `world` as `btCollisionWorld::convexSweepTest` does with no penetration
/// allowed: `callback` is asked about the same objects in the same order and given the same hits. Its walk passes
/// over an inner node of a tree that lies wholly outside the sweep's box, and an object that `SweepStaysClear` shows
/// the shape cannot touch before the nearest hit so far is asked about but not swept against, as that sweep would
/// have reported nothing. A sweep that is no number in some part is left to the world's own. Where `settler` is given,
/// each object that would be swept against is put to it first, and is swept against only where it is not settled.
/// Where `near` is given, an object of the world's broad phase beside the sweep's way (the body that a car's look ahead
/// sets out from), the tree that holds it is walked from its leaf up when the sweep's box meets that leaf, with the
/// same objects in the same order.
void WalkSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
               const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, SweepSettler* settler = nullptr,
               const btCollisionObject* near = nullptr);

/// Whether the sweep of `shape` (a ball or a box) from `from` to `to` stays clear of `object` (balls and boxes, on
/// their own or in a compound) before the fraction `within` of its way: the shape, held in a ball about its origin,
/// comes nowhere within the distance at which the world's sweep counts a touch of the box that holds each of the
/// object's shapes; or, for a ball, it starts clear of the shape's core and sets out away from it, where the world's
/// sweep gives up at once. False where it cannot tell: another shape, or a box whose margin reaches beyond it.
bool SweepStaysClear(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     const btCollisionObject& object, btScalar within);

/// The fractions of its way between which the world's sweep of a ball reports that it touches a box.
struct SureTouch {
    btScalar low = 0;
    btScalar high = 0;
};

/// Where the world's sweep of the unturned ball `ball` from `from` to `to` is sure to report that it touches the box
/// `box` at `pose` when swept against it alone: the ball starts clear of the box, goes into it before the end of the
/// way, and comes at it no more than 60 degrees off straight on, so that the sweep's steps, which close in on the
/// touch from before it, come within the reach of a touch in a few steps. Gives the fractions of the way between which
/// that touch is reported, or none where it cannot be sure of it.
std::optional<SureTouch> SweepSurelyTouches(const btSphereShape& ball, const btTransform& from, const btTransform& to,
                                            const btBoxShape& box, const btTransform& pose);

/// Whether the ball at `from` reaches at least a centimetre into the box `box` at `pose`, by the world's own measure
/// of the gap, in which the box's edges are rounded by its margin.
bool BallStartsDeepIn(const btSphereShape& ball, const btTransform& from, const btBoxShape& box,
                      const btTransform& pose);

} // namespace sitework::engine
