#include "engine/physics/ray_walk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace sitework::engine {
namespace {

/// What a ray test or a sweep offers its callback, in order: each object asked about, and each hit with its fraction
/// and normal.
using Offer = std::tuple<const void*, btScalar, btScalar, btScalar, btScalar>;

const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& result) {
    return result.m_collisionObject;
}

const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& result) {
    return result.m_hitCollisionObject;
}

/// Keeps every question and every hit of a ray test or a sweep; turns down the objects of odd index, and either keeps
/// looking along the whole way or shortens it to the nearest hit so far.
template <typename Callback, typename Result>
class Recording final : public Callback {
public:
    explicit Recording(bool nearestOnly) : nearestOnly(nearestOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        offers.emplace_back(object, -1, 0, 0, 0);
        return object->getUserIndex() % 2 == 0;
    }

    btScalar addSingleResult(Result& result, bool) override {
        const btVector3& normal = result.m_hitNormalLocal;
        offers.emplace_back(HitObject(result), result.m_hitFraction, normal.x(), normal.y(), normal.z());
        if (nearestOnly && result.m_hitFraction < this->m_closestHitFraction) {
            this->m_closestHitFraction = result.m_hitFraction;
        }
        return this->m_closestHitFraction;
    }

    mutable std::vector<Offer> offers;

private:
    bool nearestOnly;
};

using Recorder = Recording<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepRecorder = Recording<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult>;

/// A yard of ground tiles side by side at one height (so that rays down meet two at once on their seams), boxes and
/// balls at random, turned boxes and compounds of a box and a ball like the town's cars, and cylinders, some of them
/// moved about so that both of the broad phase's trees hold objects.
class Yard {
public:
    Yard() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        std::mt19937 random(23);
        std::uniform_real_distribution<btScalar> across(-40, 40);
        std::uniform_real_distribution<btScalar> size(0.2, 3);
        for (int x = -4; x < 4; ++x) {
            for (int z = -4; z < 4; ++z) {
                Add(std::make_unique<btBoxShape>(btVector3(5, 0.5, 5)), {x * 10 + 5.0, -0.5, z * 10 + 5.0});
            }
        }
        for (int i = 0; i < 300; ++i) {
            const btVector3 at(across(random), size(random), across(random));
            if (i % 3 == 0) {
                Add(std::make_unique<btSphereShape>(size(random)), at);
            } else {
                Add(std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))), at);
            }
        }
        std::uniform_real_distribution<btScalar> angle(-3.2, 3.2);
        for (int i = 0; i < 90; ++i) {
            const btTransform pose(btQuaternion(btVector3(0, 1, 0), angle(random)) *
                                       btQuaternion(btVector3(1, 0, 0), angle(random) * 0.1),
                                   btVector3(across(random), size(random), across(random)));
            if (i % 3 == 0) {
                auto car = std::make_unique<btCompoundShape>(false);
                car->addChildShape(
                    btTransform(btQuaternion::getIdentity(), btVector3(0, 0.875, 0)),
                    parts.emplace_back(std::make_unique<btBoxShape>(btVector3(0.85, 0.575, 1.95))).get());
                car->addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4), btVector3(0.3, 1.5, -1)),
                                   parts.emplace_back(std::make_unique<btSphereShape>(size(random) * 0.3)).get());
                Add(std::move(car), pose);
            } else if (i % 3 == 1) {
                Add(std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))), pose);
            } else {
                Add(std::make_unique<btCylinderShape>(btVector3(size(random), size(random), size(random))), pose);
            }
        }
        // The objects that stay still go over to the broad phase's second tree after a few of its passes.
        for (int pass = 0; pass < 6; ++pass) {
            for (std::size_t i = 64; i < objects.size(); i += 7) {
                btTransform pose = objects[i]->getWorldTransform();
                pose.getOrigin() += btVector3(0.05, 0, 0.03);
                objects[i]->setWorldTransform(pose);
                world.updateSingleAabb(objects[i].get());
            }
            broadphase.calculateOverlappingPairs(&dispatcher);
        }
    }

    ~Yard() {
        for (const auto& object : objects) {
            world.removeCollisionObject(object.get());
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;

private:
    void Add(std::unique_ptr<btCollisionShape> shape, const btVector3& at) {
        Add(std::move(shape), btTransform(btQuaternion::getIdentity(), at));
    }

    void Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(pose);
        object->setUserIndex(static_cast<int>(objects.size()));
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }

    std::vector<std::unique_ptr<btCollisionShape>> parts; // the compounds' shapes
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

/// An object that a ray test asked about, and the hits on it that followed.
struct Asked {
    const void* object = nullptr;
    std::vector<Offer> hits;
};

std::vector<Asked> AskedOf(const std::vector<Offer>& offers) {
    std::vector<Asked> asked;
    for (const Offer& offer : offers) {
        if (std::get<1>(offer) < 0) {
            asked.push_back({std::get<0>(offer), {}});
        } else if (!asked.empty() && asked.back().object == std::get<0>(offer)) {
            asked.back().hits.push_back(offer);
        }
    }
    return asked;
}

btVector3 NormalOf(const Offer& hit) {
    return {std::get<2>(hit), std::get<3>(hit), std::get<4>(hit)};
}

/// Whether a ball of `radius` at `point` touches `object`, by the solver's own measure of the gap between shapes.
bool Touches(btCollisionWorld& world, const btCollisionObject& object, const btVector3& point, btScalar radius) {
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), point));
    struct Touch final : btCollisionWorld::ContactResultCallback {
        bool touched = false;

        btScalar addSingleResult(btManifoldPoint& contact, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touched = touched || contact.getDistance() <= 0;
            return 0;
        }
    } touch;
    world.contactPairTest(&probe, const_cast<btCollisionObject*>(&object), touch);
    return touch.touched;
}

TEST(RayWalk, OffersTheSameObjectsInTheSameOrderAsTheWorldsOwnWalkAndMeetsThemAsItOrInClosedForm) {
    Yard yard;
    ASSERT_GT(yard.broadphase.m_sets[0].m_leaves, 0);
    ASSERT_GT(yard.broadphase.m_sets[1].m_leaves, 0);
    std::mt19937 random(5);
    std::uniform_real_distribution<btScalar> across(-45, 45);
    std::uniform_real_distribution<btScalar> up(-1, 6);
    std::uniform_real_distribution<btScalar> tilt(-0.2, 0.2);
    // Each ray, and whether it meets edges or corners of the tiles, where the normal may be either face's.
    std::vector<std::tuple<btVector3, btVector3, bool>> rays;
    for (int i = 0; i < 600; ++i) {
        const btVector3 from(across(random), up(random), across(random));
        rays.emplace_back(from, btVector3(across(random), up(random), across(random)), false); // long and anywhere
        rays.emplace_back(from, from - btVector3(0, 1.5, 0), false);                           // a wheel's, down
        rays.emplace_back(from, from + btVector3(tilt(random), -1.5, tilt(random)), false);    // one on a slope
    }
    // Straight down on the tiles' seams and corners, where two or four tiles are met at the same fraction; along the
    // tiles' top faces; and rays of no length.
    for (int x = -40; x <= 40; x += 10) {
        for (int z = -40; z <= 40; z += 10) {
            const btVector3 seam(x, 1, z + 2.5);
            const btVector3 corner(x, 1, z);
            rays.emplace_back(seam, seam - btVector3(0, 2, 0), true);
            rays.emplace_back(corner, corner - btVector3(0, 2, 0), true);
            rays.emplace_back(btVector3(x, 0, z), btVector3(x + 10, 0, z), true);
            rays.emplace_back(corner, corner, true);
        }
    }
    int hits = 0;
    for (const bool nearestOnly : {false, true}) {
        for (const auto& [from, to, onEdges] : rays) {
            Recorder own(nearestOnly);
            yard.world.rayTest(from, to, own);
            Recorder solver(nearestOnly);
            WalkRay(yard.world, from, to, solver);
            ASSERT_EQ(solver.offers, own.offers) << "from " << from.x() << " " << from.y() << " " << from.z() << " to "
                                                 << to.x() << " " << to.y() << " " << to.z();
            Recorder walked(nearestOnly);
            WalkRay(yard.world, from, to, walked, ShapeTest::ClosedForm);
            SCOPED_TRACE(testing::Message() << "from " << from.x() << " " << from.y() << " " << from.z() << " to "
                                            << to.x() << " " << to.y() << " " << to.z());
            const std::vector<Asked> asked = AskedOf(walked.offers);
            const std::vector<Asked> library = AskedOf(own.offers);
            ASSERT_EQ(asked.size(), library.size());
            for (std::size_t i = 0; i < asked.size(); ++i) {
                ASSERT_EQ(asked[i].object, library[i].object);
            }
            // Which hits a ray that keeps only the nearest is offered depends on the nearest so far, which the
            // solver's cast gets wrong where it invents one: hits are weighed along rays that keep them all.
            if (nearestOnly) {
                continue;
            }
            const btScalar length = (to - from).length();
            for (std::size_t i = 0; i < asked.size(); ++i) {
                const auto& object = *static_cast<const btCollisionObject*>(asked[i].object);
                // The solver's cast closes in on a ball's surface and its normal only to its tolerance.
                std::vector<Offer> unmatched = library[i].hits;
                for (const Offer& hit : asked[i].hits) {
                    const auto same = std::ranges::find_if(unmatched, [&](const Offer& other) {
                        return std::abs(std::get<1>(other) - std::get<1>(hit)) * length < 1e-4 &&
                               (onEdges || (NormalOf(other) - NormalOf(hit)).length() < 0.05);
                    });
                    ASSERT_NE(same, unmatched.end()) << "a hit at " << std::get<1>(hit) << " that the solver misses";
                    unmatched.erase(same);
                    ++hits;
                }
                // It reports some rays that pass a shape by as meeting it.
                for (const Offer& hit : unmatched) {
                    EXPECT_FALSE(Touches(yard.world, object, from.lerp(to, std::get<1>(hit)), 1e-3))
                        << "a hit on the shape at " << std::get<1>(hit) << " left out";
                }
            }
        }
    }
    EXPECT_GT(hits, 1000); // the rays met something to compare
}

TEST(RayWalk, RaysBesideABodySearchItsLeavesAndAreOfferedWhatTheirOwnWalksOfferButWhatTheyPassOver) {
    Yard yard;
    btCollisionObject& car = *yard.world.getCollisionObjectArray()[64 + 300 + 3 * 7];
    // Two balls that the car carries, which its rays pass over as they pass over the car, until one of them is put
    // down and stands on its own.
    btSphereShape ballShape(2.5);
    std::array<btCollisionObject, 2> carried;
    for (int i = 0; i < 2; ++i) {
        carried[i].setCollisionShape(&ballShape);
        carried[i].setUserIndex(1001 + 2 * i); // which the rays' callbacks turn down, as the car
        carried[i].setUserPointer(&car);
        carried[i].setWorldTransform(car.getWorldTransform());
        yard.world.addCollisionObject(&carried[i]);
    }
    PassedOver passedOver{[](const btCollisionObject& object, const btCollisionObject& about) {
                              return object.getUserPointer() == &about;
                          },
                          0};
    LeavesAbout about;
    std::mt19937 random(11);
    std::uniform_real_distribution<btScalar> beside(-2.5, 2.5);
    std::uniform_real_distribution<btScalar> tilt(-0.2, 0.2);
    int passed = 0;
    const auto compare = [&](const btVector3& from, const btVector3& to, btScalar reach) {
        for (const ShapeTest test : {ShapeTest::Solver, ShapeTest::ClosedForm}) {
            Recorder own(false);
            WalkRay(yard.world, from, to, own, test);
            Recorder near(false);
            about.WalkRay(yard.world, 0, car, passedOver, reach, from, to, near, test);
            // A ray of no length is left to the world's own walk, which offers all.
            const bool within = from != to;
            std::vector<Offer> wanted;
            for (const Offer& offer : own.offers) {
                const auto& object = *static_cast<const btCollisionObject*>(std::get<0>(offer));
                if (within && (&object == &car || passedOver.passes(object, car))) {
                    passed += std::get<1>(offer) < 0 ? 1 : 0;
                } else {
                    wanted.push_back(offer);
                }
            }
            ASSERT_EQ(near.offers, wanted) << "from " << from.x() << " " << from.y() << " " << from.z();
        }
    };
    // A slab that comes under the car and goes again.
    btBoxShape slabShape(btVector3(3, 0.1, 3));
    btCollisionObject slab;
    slab.setCollisionShape(&slabShape);
    slab.setUserIndex(0);
    int offered = 0;
    for (int round = 0; round < 40; ++round) {
        if (round == 10 || round == 20) {
            slab.setWorldTransform(btTransform(btQuaternion::getIdentity(), car.getWorldTransform().getOrigin()));
            yard.world.addCollisionObject(&slab);
        } else if (round == 15 || round == 25) {
            yard.world.removeCollisionObject(&slab);
        }
        // The car moves now and then with what it carries, and so do other objects: the broad phase's trees change
        // under the leaves kept.
        if (round % 4 == 0) {
            btTransform pose = car.getWorldTransform();
            pose.getOrigin() += btVector3(0.7, 0, -0.4);
            car.setWorldTransform(pose);
            yard.world.updateSingleAabb(&car);
            for (btCollisionObject& ball : carried) {
                ball.setWorldTransform(pose);
                yard.world.updateSingleAabb(&ball);
            }
        }
        if (round % 5 == 0) {
            yard.broadphase.calculateOverlappingPairs(&yard.dispatcher);
        }
        // Put down where it stands, in no other change of the broad phase: the rays are offered it from then on.
        if (round == 31) {
            carried[1].setUserPointer(nullptr);
            ++passedOver.revision;
        }
        const btVector3 centre = car.getWorldTransform().getOrigin();
        // Its wheels' rays, down from under it; one on a slope; one that reaches beyond the leaves' box; and one of
        // no length.
        for (int wheel = 0; wheel < 6; ++wheel) {
            const btVector3 from = centre + btVector3(beside(random), 0.5, beside(random));
            compare(from, from - btVector3(0, 1.5, 0), 1.5);
        }
        const btVector3 from = centre + btVector3(beside(random), 0.5, beside(random));
        compare(from, from + btVector3(tilt(random), -1.5, tilt(random)), 1.5);
        compare(from, from + btVector3(12, -1.5, 3), 1.5);
        compare(from, from, 1.5);
        Recorder counted(false);
        about.WalkRay(yard.world, 0, car, passedOver, 1.5, centre + btVector3(0, 0.5, 0), centre - btVector3(0, 3, 0),
                      counted, ShapeTest::ClosedForm);
        offered += static_cast<int>(AskedOf(counted.offers).size());
    }
    EXPECT_GT(offered, 40); // the rays came to leaves to offer
    EXPECT_GT(passed, 100); // and to the car and what it carries, which they passed over
    for (btCollisionObject& ball : carried) {
        yard.world.removeCollisionObject(&ball);
    }
}

/// What one ray meets of one object: the fraction, normal and part of its nearest hit, or a fraction of -1.
struct Met {
    btScalar fraction = -1;
    btVector3 normal{0, 0, 0};
    int part = -2;
};

struct MetRecorder final : btCollisionWorld::RayResultCallback {
    Met met;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        EXPECT_TRUE(normalInWorldSpace);
        met = {result.m_hitFraction, result.m_hitNormalLocal,
               result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1};
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

TEST(RayWalk, ABoxOrABallIsMetInClosedFormWhereTheSolversCastMeetsItWithTheFacesNormal) {
    const btVector3 none(0, 0, 0);
    const btVector3 up(0, 1, 0);
    const btQuaternion unturned = btQuaternion::getIdentity();
    const btQuaternion turned(btVector3(0.3, 1, 0.2).normalized(), 0.7);
    const btTransform turnedPose(turned, btVector3(1, 2, 3));
    // A slab of paving as the town lays it (its margin inside its outline), a ball, the slab scaled, and a compound of
    // a box and a ball such as a car.
    btBoxShape slab(btVector3(5, 0.5, 5));
    slab.setMargin(0.004);
    btSphereShape ball(0.8);
    btBoxShape scaled(btVector3(1, 1, 1));
    scaled.setLocalScaling(btVector3(2, 0.25, 3));
    btBoxShape body(btVector3(0.85, 0.575, 1.95));
    btCompoundShape car(false);
    car.addChildShape(btTransform(unturned, btVector3(0, 0.875, 0)), &body);
    car.addChildShape(btTransform(btQuaternion(up, 0.4), btVector3(0.3, 1.5, -1)), &ball);
    struct Case {
        const char* what;
        const btCollisionShape* shape;
        btTransform pose;
        btVector3 from;
        btVector3 to;
        btVector3 normal; // the face's, or none for a miss
        int part = -1;
        /// Where the ray meets an edge or a corner, or a ball, whose normal the solver's cast gives only roughly.
        bool roughNormal = false;
    };
    const btTransform still(unturned, none);
    const Case cases[] = {
        {"a wheel's ray down on the top", &slab, still, {1, 1.2, 2}, {1, -0.3, 2}, up},
        {"down on a slope", &slab, still, {4, 1.2, -3}, {4.2, -0.3, -3.1}, up},
        {"grazing the top", &slab, still, {-5.5, 0.6, 0}, {4.5, 0.4, 0}, up},
        {"parallel to the top, into the side", &slab, still, {-8, 0.2, 1}, {0, 0.2, 1}, {-1, 0, 0}},
        {"parallel to the top, above it", &slab, still, {-8, 0.6, 1}, {8, 0.6, 1}, none},
        {"along the top's plane, into the side's edge", &slab, still, {-8, 0.5, 1}, {8, 0.5, 1}, {-1, 0, 0}, -1, true},
        {"from inside", &slab, still, {0, 0, 0}, {0, -2, 0}, none},
        {"out of its underside", &slab, still, {0, -0.2, 0}, {0, -2, 0}, none},
        {"down on an edge", &slab, still, {5, 1, 0}, {5, -1, 0}, up, -1, true},
        {"at a corner, the lowest axis's face", &slab, still, {6, 1.5, 6}, {4, -0.5, 4}, {1, 0, 0}, -1, true},
        {"past the side", &slab, still, {5.1, 1.2, 0}, {5.1, -0.3, 0}, none},
        {"short of it", &slab, still, {1, 2, 2}, {1, 0.6, 2}, none},
        {"down on the top, turned", &slab, turnedPose, turnedPose * btVector3(1, 1.2, 2),
         turnedPose * btVector3(1.3, -0.3, 2), turnedPose.getBasis() * up},
        {"into a side, turned", &slab, turnedPose, turnedPose * btVector3(0, 0, 9), turnedPose * btVector3(0.5, 0.1, 3),
         turnedPose.getBasis() * btVector3(0, 0, 1)},
        {"into a side, scaled", &scaled, still, {-1, 0.1, 3.5}, {1, 0, 0}, {0, 0, 1}},
        {"from inside, scaled", &scaled, still, {1.9, 0.2, 0}, {3, 0.2, 0}, none},
        {"a ball", &ball, turnedPose, turnedPose.getOrigin() + btVector3(2, 0.3, 0),
         turnedPose.getOrigin() + btVector3(-1, 0.3, 0), btVector3(std::sqrt(0.55), 0.3, 0) / 0.8, -1, true},
        {"from inside a ball", &ball, still, {0.1, 0, 0}, {2, 0, 0}, none},
        {"past a ball", &ball, still, {-2, 0.81, 0}, {2, 0.81, 0}, none},
        {"a car's box", &car, turnedPose, turnedPose * btVector3(0, 1, 4), turnedPose * btVector3(0, 0.5, 0),
         turnedPose.getBasis() * btVector3(0, 0, 1), 0},
        {"a car's ball", &car, still, {0.3, 3, -1}, {0.3, 1.8, -1}, up, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        btCollisionObject object;
        object.setCollisionShape(const_cast<btCollisionShape*>(c.shape));
        object.setWorldTransform(c.pose);
        const btTransform from(unturned, c.from);
        const btTransform to(unturned, c.to);
        MetRecorder closed;
        RayTestObject(from, to, object, closed);
        MetRecorder solver;
        btCollisionWorld::rayTestSingle(from, to, &object, object.getCollisionShape(), c.pose, solver);
        if (c.normal == none) {
            EXPECT_EQ(closed.met.fraction, -1);
            EXPECT_EQ(solver.met.fraction, -1);
            continue;
        }
        ASSERT_GE(closed.met.fraction, 0);
        ASSERT_GE(solver.met.fraction, 0);
        EXPECT_EQ(closed.met.part, c.part);
        EXPECT_EQ(solver.met.part, c.part);
        EXPECT_LT((closed.met.normal - c.normal).length(), 1e-12);
        const btScalar length = (c.to - c.from).length();
        const btScalar apart = std::abs(closed.met.fraction - solver.met.fraction) * length;
        EXPECT_LT(apart, c.roughNormal ? 1e-4 : 1e-9);
        if (!c.roughNormal) {
            EXPECT_LT((closed.met.normal - solver.met.normal).length(), 1e-9);
        }
    }
}

TEST(RayWalk, ARayThatPassesATurnedSlabByMeetsNothingWhereTheSolversCastMeetsIt) {
    btBoxShape slab(btVector3(5, 0.5, 5));
    slab.setMargin(0.004);
    btCollisionObject object;
    object.setCollisionShape(&slab);
    object.setWorldTransform(btTransform(btQuaternion(btVector3(0.3, 1, 0.2).normalized(), 0.7), btVector3(1, 2, 3)));
    // A wheel's ray, 0.43 m beside the slab all the way.
    const btTransform from(btQuaternion::getIdentity(),
                           btVector3(0.77284867873686114, 1.8567886056405563, 9.5616145566855781));
    const btTransform to(btQuaternion::getIdentity(),
                         btVector3(1.5171213455292194, 0.35678860564055626, 9.9186951612403309));
    MetRecorder solver;
    btCollisionWorld::rayTestSingle(from, to, &object, &slab, object.getWorldTransform(), solver);
    ASSERT_GE(solver.met.fraction, 0);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    EXPECT_FALSE(Touches(world, object, from.getOrigin().lerp(to.getOrigin(), solver.met.fraction), 0.4));
    MetRecorder closed;
    RayTestObject(from, to, object, closed);
    EXPECT_EQ(closed.met.fraction, -1);
}

TEST(RayWalk, SweepsAskAboutTheSameObjectsInTheSameOrderAndMeetThemAsTheWorldsOwnSweep) {
    Yard yard;
    std::mt19937 random(9);
    std::uniform_real_distribution<btScalar> across(-45, 45);
    std::uniform_real_distribution<btScalar> up(-1, 6);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    std::uniform_real_distribution<btScalar> size(0.05, 1.5);
    // Each with an object to start the walk of the trees from: one anywhere, or the one that the sweep sets out from.
    const btCollisionObjectArray& objects = yard.world.getCollisionObjectArray();
    std::vector<std::tuple<btTransform, btTransform, const btCollisionObject*>> sweeps;
    for (int i = 0; i < 500; ++i) {
        const btTransform from(btQuaternion(btVector3(0, 1, 0), unit(random) * 3),
                               btVector3(across(random), up(random), across(random)));
        btTransform far = from;
        far.setOrigin(btVector3(across(random), up(random), across(random)));
        btTransform ahead = from; // a car's look ahead, along the ground
        ahead.setOrigin(from.getOrigin() + btVector3(unit(random), 0, unit(random)).normalized() * 12);
        sweeps.emplace_back(from, far, objects[(i * 13) % objects.size()]);
        sweeps.emplace_back(from, ahead, objects[(i * 13 + 5) % objects.size()]);
    }
    // From against an object, or inside it, away from its middle, and past it.
    for (int i = 0; i < 300; ++i) {
        const btCollisionObject& object = *objects[64 + (i * 7) % 390];
        const btVector3 out = btVector3(unit(random), unit(random) * 0.3, unit(random)).normalized();
        const btTransform from(btQuaternion::getIdentity(),
                               object.getWorldTransform().getOrigin() + out * (size(random) + 0.5));
        btTransform away = from;
        away.setOrigin(from.getOrigin() + (i % 2 == 0 ? out : -out) * 12);
        sweeps.emplace_back(from, away, &object);
    }
    const btTransform still(btQuaternion::getIdentity(), btVector3(3, 1, 3));
    sweeps.emplace_back(still, still, nullptr);
    int hits = 0;
    for (const bool ball : {true, false}) {
        for (const bool nearestOnly : {false, true}) {
            for (const auto& [from, to, near] : sweeps) {
                const btScalar radius = size(random);
                btSphereShape sphere(radius);
                btBoxShape box(btVector3(radius, radius * 0.5, radius * 2));
                const btConvexShape& shape = ball ? static_cast<const btConvexShape&>(sphere) : box;
                SweepRecorder own(nearestOnly);
                yard.world.convexSweepTest(&shape, from, to, own, 0);
                SweepRecorder walked(nearestOnly);
                WalkSweep(yard.world, shape, from, to, walked);
                const btVector3& a = from.getOrigin();
                const btVector3& b = to.getOrigin();
                ASSERT_EQ(walked.offers, own.offers)
                    << (ball ? "ball " : "box ") << radius << " from " << a.x() << " " << a.y() << " " << a.z()
                    << " to " << b.x() << " " << b.y() << " " << b.z();
                SweepRecorder fromNear(nearestOnly);
                WalkSweep(yard.world, shape, from, to, fromNear, nullptr, near);
                ASSERT_EQ(fromNear.offers, own.offers) << "walked from object " << (near ? near->getUserIndex() : -1);
                hits += static_cast<int>(
                    std::ranges::count_if(own.offers, [](const Offer& offer) { return std::get<1>(offer) >= 0; }));
            }
        }
    }
    EXPECT_GT(hits, 1000);
}

/// A ball of radius 0.5 swept past a box of half extents 1 m about the origin.
TEST(RayWalk, ASweepStaysClearOnlyOfWhatItPassesBeyondTheReachOfATouch) {
    struct Case {
        const char* what;
        btVector3 start;
        btVector3 way;
        btScalar within;
        bool clear;
    };
    const Case cases[] = {
        {"moving away from its front, just clear of it", {0, 0.5, 1.502}, {0, 0, 10}, 1, true},
        {"starting within a touch of it, going past it", {0, 0.5, 1.5005}, {10, 0, 0}, 1, false},
        {"coming at it", {0, 0.5, -12}, {0, 0, 20}, 1, false},
        {"coming at it, but a nearer hit was found first", {0, 0.5, -12}, {0, 0, 20}, 0.5, true},
        {"stopping short of it", {0, 0.5, -12}, {0, 0, 10}, 1, true},
        {"passing beside it beyond a touch", {1.502, 0.5, -5}, {0, 0, 10}, 1, true},
        {"passing beside it within a touch", {1.5008, 0.5, -5}, {0, 0, 10}, 1, false},
        {"passing its edge, where the box about the ball reaches it but the ball does not",
         {1.4, 1.4, -5},
         {0, 0, 10},
         1,
         false},
        {"going nowhere inside it", {0, 0, 0}, {0, 0, 0}, 1, false},
        {"starting against its front, as a car's look ahead starts at its bonnet, and leaving",
         {0, 0.5, 1.3},
         {0, 0, 10},
         1,
         true},
        {"starting against its front and leaving aslant", {0.3, 0.5, 1.3}, {5, 0, 10}, 1, true},
        {"starting against its front and going along it", {0, 0.5, 1.3}, {10, 0, 1}, 1, false},
        {"starting with its centre in it", {0, 0.5, 0.9}, {0, 0, 10}, 1, false},
        {"starting against its front and leaving by less than a millimetre", {0, 0.5, 1.3}, {0, 0, 0.0005}, 1, false},
    };
    btSphereShape ball(0.5);
    btBoxShape box(btVector3(1, 1, 1));
    btCompoundShape car(false);
    car.addChildShape(btTransform::getIdentity(), &box);
    btCylinderShape drum(btVector3(1, 1, 1));
    btCompoundShape carWithDrum(false);
    carWithDrum.addChildShape(btTransform::getIdentity(), &box);
    carWithDrum.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 20, 0)), &drum);
    btCollisionObject plain;
    plain.setCollisionShape(&box);
    btCollisionObject compound;
    compound.setCollisionShape(&car);
    // Turned a quarter about y and moved, with the sweep turned and moved alike: the same cases.
    const btTransform turn(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(7, 0, -3));
    btCollisionObject turned;
    turned.setCollisionShape(&car);
    turned.setWorldTransform(turn);
    for (const Case& each : cases) {
        const btTransform from(btQuaternion::getIdentity(), each.start);
        const btTransform to(btQuaternion::getIdentity(), each.start + each.way);
        EXPECT_EQ(SweepStaysClear(ball, from, to, plain, each.within), each.clear) << each.what;
        EXPECT_EQ(SweepStaysClear(ball, from, to, compound, each.within), each.clear) << each.what;
        EXPECT_EQ(SweepStaysClear(ball, turn * from, turn * to, turned, each.within), each.clear) << each.what;
    }
    // What it cannot tell it does not pass over: a compound with a shape other than a box or a ball, however far.
    btCollisionObject drummed;
    drummed.setCollisionShape(&carWithDrum);
    const btTransform from(btQuaternion::getIdentity(), btVector3(0, 0.5, 1.6));
    const btTransform to(btQuaternion::getIdentity(), btVector3(0, 0.5, 11.6));
    EXPECT_TRUE(SweepStaysClear(ball, from, to, compound, 1));
    EXPECT_FALSE(SweepStaysClear(ball, from, to, drummed, 1));
    // Nor a ball that turns on its way away, which the world's sweep follows as it turns.
    const btTransform turning(btQuaternion(btVector3(0, 1, 0), 0.3), to.getOrigin());
    EXPECT_TRUE(SweepStaysClear(ball, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5, 1.3)), to, plain, 1));
    EXPECT_FALSE(
        SweepStaysClear(ball, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5, 1.3)), turning, plain, 1));
    btCylinderShape roller(btVector3(0.5, 0.5, 0.5));
    EXPECT_FALSE(SweepStaysClear(roller, from, to, compound, 1));
}

/// A ball swept at boxes of many sizes and poses, aimed at points in them and about them: wherever a sure touch is
/// given, the world's sweep of the ball against that box meets it, within the touch's fractions.
TEST(RayWalk, TheWorldsSweepMeetsABoxWhereATouchIsSureAndWithinItsFractions) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::mt19937 random(31);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    std::uniform_real_distribution<btScalar> size(0.02, 2.5);
    std::uniform_real_distribution<btScalar> radius(0.05, 1.5);
    std::uniform_real_distribution<btScalar> reach(0.5, 30);
    int sure = 0;
    int met = 0;
    for (int i = 0; i < 4000; ++i) {
        btBoxShape box(btVector3(size(random), size(random), size(random)));
        const btTransform pose(
            btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(), unit(random) * 3),
            btVector3(unit(random), unit(random), unit(random)) * 20);
        btCollisionObject object;
        object.setCollisionShape(&box);
        object.setWorldTransform(pose);
        btSphereShape ball(radius(random));
        // Aimed at a point in the box, on its skin or just outside it; from close by or from afar; ending short of
        // it, in it or beyond it.
        const btVector3 aim =
            pose * (box.getHalfExtentsWithMargin() * btVector3(unit(random), unit(random), unit(random)) * 1.3);
        const btVector3 start = aim + btVector3(unit(random), unit(random), unit(random)).normalized() *
                                          (i % 4 == 0 ? ball.getRadius() + size(random) * 0.1 : reach(random));
        const btVector3 way = (aim - start) * (i % 3 == 0 ? 0.6 : 1.0 + size(random));
        const btTransform from(btQuaternion::getIdentity(), start);
        const btTransform to(btQuaternion::getIdentity(), start + way);
        const std::optional<SureTouch> touch = SweepSurelyTouches(ball, from, to, box, pose);
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&ball, from, to, &object, &box, pose, result, 0);
        met += result.hasHit();
        if (!touch) {
            continue;
        }
        ++sure;
        ASSERT_TRUE(result.hasHit()) << i;
        EXPECT_LE(touch->low, result.m_closestHitFraction) << i;
        EXPECT_LT(result.m_closestHitFraction, touch->high) << i;
    }
    EXPECT_GT(sure, 1000);
    EXPECT_GT(met, sure);

    // Sure where the ball comes at it, straight on or aslant, its centre going into the box's core (0.96 m about its
    // middle, within its margin) or passing beside it with the ball deep in the box; not sure where it starts within a
    // centimetre of it, stops or passes within a touch of it, leaves, or turns.
    btBoxShape box(btVector3(1, 1, 1));
    btSphereShape ball(0.5);
    const btTransform at = btTransform::getIdentity();
    const auto sureOf = [&](const btVector3& start, const btVector3& way, const btQuaternion& turn) {
        return SweepSurelyTouches(ball, btTransform(btQuaternion::getIdentity(), start), btTransform(turn, start + way),
                                  box, at)
            .has_value();
    };
    const btQuaternion none = btQuaternion::getIdentity();
    EXPECT_TRUE(sureOf({0, 0, -12}, {0, 0, 20}, none));
    EXPECT_TRUE(sureOf({-3, 0, -12}, {6, 0, 20}, none)) << "aslant, but steeply enough";
    EXPECT_FALSE(sureOf({0, 0, -1.505}, {0, 0, 20}, none)) << "starting within a centimetre of it";
    EXPECT_TRUE(sureOf({1.2, 0, -12}, {0, 0, 20}, none)) << "its centre passing beside the core";
    EXPECT_TRUE(sureOf({0, 0, -12}, {0, 0, 10.6}, none)) << "stopping before its centre reaches the core";
    EXPECT_FALSE(sureOf({0, 0, -12}, {0, 0, 10.4995}, none)) << "stopping within a touch of it";
    EXPECT_FALSE(sureOf({1.5005, 0, -12}, {0, 0, 20}, none)) << "passing beside it within a touch";
    EXPECT_FALSE(sureOf({0, 0, -12}, {0, 0, -20}, none)) << "leaving";
    EXPECT_FALSE(sureOf({0, 0, -12}, {0, 0, 20}, btQuaternion(btVector3(0, 1, 0), 0.2))) << "turning";
}

} // namespace
} // namespace sitework::engine
