#include "engine/physics/ground_field.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace sitework::engine {
namespace {

/// A triangle by its row, its place in the row and its corners' heights.
using Triangle = std::tuple<int, int, btScalar, btScalar, btScalar>;

/// Keeps the triangles it is handed, and stops at the first one that rises above a height.
class Recorder final : public btTriangleCallback {
public:
    explicit Recorder(btScalar stopAbove) : stopAbove(stopAbove) {}

    void processTriangle(btVector3* corners, int part, int row) override {
        const Triangle triangle{row, part, corners[0].y(), corners[1].y(), corners[2].y()};
        seen.push_back(triangle);
        if (!first && std::max({corners[0].y(), corners[1].y(), corners[2].y()}) > stopAbove) {
            first = triangle;
            stopped = true;
        }
    }

    btScalar stopAbove;
    std::vector<Triangle> seen;
    std::optional<Triangle> first;
    bool stopped = false;
};

TEST(GroundFieldTest, AWalkStopsWithTheFirstTriangleTheWholeWalkMeetsAndOtherwiseHandsOverEveryOneOfIt) {
    struct Case {
        float spacing;
        btVector3 low;
        btVector3 high;
    };
    // On a field that rises from row to row: boxes within it and over its edges, narrower than a band and many
    // bands long, of no length, longer than the field, reaching all its heights, only its upper rows, or none.
    const Case cases[] = {
        {0.25f, {-1.1, -3, -3.9}, {0.9, 3, 4.2}}, {0.25f, {-0.1, -3, -0.1}, {0.1, 3, 0.1}},
        {1.0f, {-30, -3, -30}, {-8, 3, 12}},      {1.0f, {3.3, -0.4, -9.7}, {14.2, 0.1, 2.5}},
        {0.25f, {-5, 0.9, -5}, {-4.5, 1.4, 9.1}}, {1.0f, {-2.5, -3, -2.5}, {2.5, 3, 2.5}},
        {0.25f, {-2, 1.1, -5}, {2, 1.5, 5}},      {1.0f, {-5, 1.2, -30}, {5, 1.6, 30}},
        {0.25f, {-1, -3, 2}, {1, 3, 2}},          {0.25f, {-1, 5, -5}, {1, 6, 5}},
        {1.0f, {-50, -3, -50}, {50, 3, 50}},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
    constexpr int kColumns = 41;
    std::vector<float> heights(kColumns * kColumns);
    for (const Case& test : cases) {
        for (int row = 0; row < kColumns; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                heights[static_cast<std::size_t>(row * kColumns + column)] = row * 0.1f + bump(random);
            }
        }
        const auto [low, high] = std::ranges::minmax(heights);
        GroundField field(kColumns, kColumns, heights.data(), low, high);
        field.setLocalScaling(btVector3(test.spacing, 1, test.spacing));
        // Heights at which the walk stops early, late or never.
        for (const btScalar stopAbove : {-1.5, 0.2, 1.2, 1.8, 9.0}) {
            Recorder whole(stopAbove);
            field.processAllTriangles(&whole, test.low, test.high);
            Recorder banded(stopAbove);
            field.WalkUntil(banded, test.low, test.high, banded.stopped);
            ASSERT_EQ(whole.first, banded.first) << "spacing " << test.spacing << ", stop above " << stopAbove;
            const std::set<Triangle> handed(banded.seen.begin(), banded.seen.end());
            const std::set<Triangle> all(whole.seen.begin(), whole.seen.end());
            if (!whole.first) {
                EXPECT_EQ(handed, all);
            } else {
                EXPECT_TRUE(std::includes(all.begin(), all.end(), handed.begin(), handed.end()));
            }
        }
    }
}

TEST(GroundFieldTest, ARidgeThatAloneReachesIntoTheBoxIsWalkedWhereverItLiesAmongTheBands) {
    constexpr int kColumns = 41;
    constexpr float kSpacing = 0.5f;
    // Flat but for one row of corners, which rises into a box held above the rest: only its triangles are handed on.
    for (int ridge = 0; ridge < kColumns; ++ridge) {
        std::vector<float> heights(kColumns * kColumns, 0.0f);
        std::fill_n(heights.begin() + ridge * kColumns, kColumns, 1.0f);
        GroundField field(kColumns, kColumns, heights.data(), 0, 1);
        field.setLocalScaling(btVector3(kSpacing, 1, kSpacing));
        for (const btScalar start : {-10.0, -9.8, -9.55, -7.3}) {
            const btVector3 low(-2, 0.2, start);
            const btVector3 high(2, 0.4, start + 17.7);
            Recorder whole(9);
            field.processAllTriangles(&whole, low, high);
            Recorder banded(9);
            field.WalkUntil(banded, low, high, banded.stopped);
            EXPECT_EQ(std::set<Triangle>(banded.seen.begin(), banded.seen.end()),
                      std::set<Triangle>(whole.seen.begin(), whole.seen.end()))
                << "ridge " << ridge << ", box from " << start;
        }
    }
}

/// A contact as the solver keeps it, to the bit.
using Contact = std::tuple<btScalar, btScalar, btScalar, btScalar, btScalar, btScalar, btScalar>;

/// The contacts that a box at `pose` makes with a bumpy field, in the order made, by the stock test of a box against
/// a field or by the field's own.
std::vector<Contact> ContactsOfBox(const btTransform& pose, bool fieldsOwnTest) {
    constexpr int kColumns = 12;
    std::vector<float> heights(kColumns * kColumns);
    for (int i = 0; i < kColumns * kColumns; ++i) {
        heights[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.9f * static_cast<float>(i % kColumns)) *
                                               std::cos(0.7f * static_cast<float>(i / kColumns));
    }
    GroundField field(kColumns, kColumns, heights.data(), -0.3, 0.3);
    field.setLocalScaling(btVector3(0.5, 1, 0.5));
    btBoxShape box(btVector3(0.55, 0.525, 1.2));
    box.setMargin(0.04);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    GroundField::BoxAlgorithm::Create<false> boxOnGround;
    GroundField::BoxAlgorithm::Create<true> groundUnderBox;
    if (fieldsOwnTest) {
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, &boxOnGround);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &groundUnderBox);
    }
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btCollisionObject ground;
    ground.setCollisionShape(&field);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1, -0.2, -0.5)));
    btCollisionObject body;
    body.setCollisionShape(&box);
    body.setWorldTransform(pose);
    world.addCollisionObject(&body);
    world.addCollisionObject(&ground);
    world.performDiscreteCollisionDetection();
    std::vector<Contact> contacts;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            contacts.emplace_back(point.getDistance(), point.m_positionWorldOnB.x(), point.m_positionWorldOnB.y(),
                                  point.m_positionWorldOnB.z(), point.m_normalWorldOnB.x(), point.m_normalWorldOnB.y(),
                                  point.m_normalWorldOnB.z());
        }
    }
    world.removeCollisionObject(&ground);
    world.removeCollisionObject(&body);
    return contacts;
}

TEST(GroundFieldTest, ABoxMeetsTheGroundAtTheSamePointsAsTheStockTestFinds) {
    struct Case {
        btVector3 at;
        btQuaternion turn;
    };
    // Flat on the bumps, turned, tilted on end and on its side, sunk deep, just within reach of the ground and
    // clear above it.
    const Case cases[] = {
        {{0, 0.5, 0}, btQuaternion::getIdentity()},
        {{0.3, 0.45, 0.2}, btQuaternion(btVector3(0, 1, 0), 0.8)},
        {{-0.4, 0.9, 0.1}, btQuaternion(btVector3(1, 0.2, 0.3).normalized(), 1.1)},
        {{0.2, 0.6, -0.3}, btQuaternion(btVector3(0, 0, 1), 0.6) * btQuaternion(btVector3(0, 1, 0), 0.4)},
        {{0, 0.1, 0}, btQuaternion(btVector3(1, 0, 1).normalized(), 0.3)},
        {{0, 0.86, 0}, btQuaternion::getIdentity()},
        {{0, 3, 0}, btQuaternion(btVector3(1, 0, 0), 0.5)},
    };
    std::size_t met = 0;
    for (const Case& c : cases) {
        const btTransform pose(c.turn, c.at);
        const std::vector<Contact> stock = ContactsOfBox(pose, false);
        EXPECT_EQ(ContactsOfBox(pose, true), stock) << c.at.x() << " " << c.at.y() << " " << c.at.z();
        met += stock.empty() ? 0 : 1;
    }
    EXPECT_GE(met, 5U);
}

} // namespace
} // namespace sitework::engine
