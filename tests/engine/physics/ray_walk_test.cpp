#include "engine/physics/ray_walk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

namespace sitework::engine {
namespace {

/// What a ray test offers its callback, in order: each object asked about, and each hit with its fraction and normal.
using Offer = std::tuple<const void*, btScalar, btScalar, btScalar, btScalar>;

/// Keeps every question and every hit; turns down the objects of odd index, and either keeps looking along the whole
/// ray or shortens it to the nearest hit so far.
class Recorder final : public btCollisionWorld::RayResultCallback {
public:
    explicit Recorder(bool nearestOnly) : nearestOnly(nearestOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        offers.emplace_back(object, -1, 0, 0, 0);
        return object->getUserIndex() % 2 == 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        const btVector3& normal = result.m_hitNormalLocal;
        offers.emplace_back(result.m_collisionObject, result.m_hitFraction, normal.x(), normal.y(), normal.z());
        if (nearestOnly && result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }

    mutable std::vector<Offer> offers;

private:
    bool nearestOnly;
};

/// A yard of ground tiles side by side at one height (so that rays down meet two at once on their seams), boxes and
/// balls at random, some of them moved about so that both of the broad phase's trees hold objects.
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
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setUserIndex(static_cast<int>(objects.size()));
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST(RayWalk, OffersTheSameObjectsInTheSameOrderAsTheWorldsOwnWalk) {
    Yard yard;
    ASSERT_GT(yard.broadphase.m_sets[0].m_leaves, 0);
    ASSERT_GT(yard.broadphase.m_sets[1].m_leaves, 0);
    std::mt19937 random(5);
    std::uniform_real_distribution<btScalar> across(-45, 45);
    std::uniform_real_distribution<btScalar> up(-1, 6);
    std::uniform_real_distribution<btScalar> tilt(-0.2, 0.2);
    std::vector<std::pair<btVector3, btVector3>> rays;
    for (int i = 0; i < 600; ++i) {
        const btVector3 from(across(random), up(random), across(random));
        rays.emplace_back(from, btVector3(across(random), up(random), across(random))); // long and anywhere
        rays.emplace_back(from, from - btVector3(0, 1.5, 0));                           // a wheel's, straight down
        rays.emplace_back(from, from + btVector3(tilt(random), -1.5, tilt(random)));    // a wheel's on a slope
    }
    // Straight down on the tiles' seams and corners, where two or four tiles are met at the same fraction; along the
    // tiles' top faces; and rays of no length.
    for (int x = -40; x <= 40; x += 10) {
        for (int z = -40; z <= 40; z += 10) {
            const btVector3 seam(x, 1, z + 2.5);
            const btVector3 corner(x, 1, z);
            rays.emplace_back(seam, seam - btVector3(0, 2, 0));
            rays.emplace_back(corner, corner - btVector3(0, 2, 0));
            rays.emplace_back(btVector3(x, 0, z), btVector3(x + 10, 0, z));
            rays.emplace_back(corner, corner);
        }
    }
    int hits = 0;
    for (const bool nearestOnly : {false, true}) {
        for (const auto& [from, to] : rays) {
            Recorder own(nearestOnly);
            yard.world.rayTest(from, to, own);
            Recorder walked(nearestOnly);
            WalkRay(yard.world, from, to, walked);
            ASSERT_EQ(walked.offers, own.offers) << "from " << from.x() << " " << from.y() << " " << from.z() << " to "
                                                 << to.x() << " " << to.y() << " " << to.z();
            hits += static_cast<int>(
                std::ranges::count_if(own.offers, [](const Offer& offer) { return std::get<1>(offer) >= 0; }));
        }
    }
    EXPECT_GT(hits, 1000); // the rays met something to compare
}

} // namespace
} // namespace sitework::engine
