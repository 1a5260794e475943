/*
 * Runs the engine's broad phase and its node-against-box test next to Bullet's own and demands the
 * same answers from both. The first test feeds one stream of random box moves to two broad phases
 * and compares their pair caches, order included, and their counters, both in the middle of a step
 * and after its pairs are calculated. That works only while both get the same calls in the same
 * order, as each keeps proxies and numbers of its own. The second test tries a grid of node bounds
 * against one fixed box.
 */
#include "engine/physics/physics_world.h"
#include "engine/physics/tree_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace sitework::engine {
namespace {

/// The pairs of a broad phase's cache in their order, by the objects' numbers.
std::vector<std::pair<int, int>> PairsOf(btBroadphaseInterface& broadphase) {
    btOverlappingPairCache& cache = *broadphase.getOverlappingPairCache();
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
        // Proxies of two broad phases are different objects, so pointers would never match; the
        // numbers do, as both create their proxies in the same order.
        const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
        pairs.emplace_back(pair.m_pProxy0->m_uniqueId, pair.m_pProxy1->m_uniqueId);
    }
    return pairs;
}

TEST(LeafWalkBroadphase, FindsTheSamePairsInTheSameOrderAsTheStockBroadPhaseWhateverTheBoxesDo) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase stock;
    LeafWalkBroadphase walked;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);

    // Boxes of cars, vans and kerbs on a crowded stretch of road and round it, some in rows nose to tail, each doing
    // one thing for a while: standing (long enough to go over to the still set), creeping by less than the margin
    // about its bounds, driving, or jumping elsewhere.
    enum class Doing { Stands, Creeps, Drives, Jumps };
    struct Box {
        btVector3 center;
        btVector3 half;
        btVector3 velocity;
        Doing doing = Doing::Stands;
        // The first step at which a new doing is drawn; zero makes every box draw at step 0.
        int until = 0;
        btBroadphaseProxy* stock = nullptr;
        btBroadphaseProxy* walked = nullptr;
    };
    std::vector<Box> boxes(260);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Box& box = boxes[i];
        const bool inRow = i % 3 != 0;
        // Boxes 1 and 2 stand 2.1 apart in x while their half widths add up to between 1.8 and
        // 3.8, so neighbours in a row often overlap from the start.
        box.center = inRow ? btVector3(static_cast<btScalar>(i) * 2.1f, 0.8f, (i % 2) * 3.5f)
                           : btVector3(unit(random) * 500, unit(random) * 3, unit(random) * 120 - 60);
        box.half = btVector3(0.9f + unit(random), 0.7f + unit(random) * 0.6f, 2 + unit(random) * 1.5f);
        const btVector3 low = box.center - box.half;
        const btVector3 high = box.center + box.half;
        // Group 1 with a mask of all bits lets every pair through the filter, so the bounds alone
        // decide.
        box.stock = stock.createProxy(low, high, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher);
        box.walked = walked.createProxy(low, high, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher);
    }
    int moves = 0;
    for (int step = 0; step < 300; ++step) {
        for (Box& box : boxes) {
            if (step >= box.until) {
                // A draw of 0.6 gives 2.4, cut to 2, which is Drives. The cap at 3 is for a float
                // draw that rounds up to 1, which would give a value outside the enum.
                box.doing = static_cast<Doing>(std::min(static_cast<int>(unit(random) * 4), 3));
                box.until = step + 1 + static_cast<int>(unit(random) * 12);
                box.velocity = btVector3(unit(random) - 0.5f, unit(random) * 0.02f - 0.01f, unit(random) - 0.5f);
            }
            switch (box.doing) {
            case Doing::Stands: break;
            case Doing::Creeps: box.center += box.velocity * 0.02f; break;
            case Doing::Drives: box.center += box.velocity; break;
            case Doing::Jumps:
                box.center = btVector3(unit(random) * 500, unit(random) * 3, unit(random) * 120 - 60);
                break;
            }
            const btVector3 low = box.center - box.half;
            const btVector3 high = box.center + box.half;
            // Standing boxes are passed on too, so unchanged bounds are also tried.
            stock.setAabb(box.stock, low, high, &dispatcher);
            walked.setAabb(box.walked, low, high, &dispatcher);
            ++moves;
            // A step has 260 moves, no multiple of 97, so the checks fall on different boxes: the
            // third comes at move 291, the 31st box of the second step.
            if (moves % 97 == 0) {
                ASSERT_EQ(PairsOf(walked), PairsOf(stock)) << "step " << step;
                ASSERT_EQ(walked.m_newpairs, stock.m_newpairs) << "step " << step;
            }
        }
        // Compared before the pairs are calculated, because the stock broad phase then resets
        // m_newpairs and halves m_updates_done.
        ASSERT_EQ(walked.m_newpairs, stock.m_newpairs) << "step " << step;
        ASSERT_EQ(walked.m_updates_done, stock.m_updates_done) << "step " << step;
        stock.calculateOverlappingPairs(&dispatcher);
        walked.calculateOverlappingPairs(&dispatcher);
        ASSERT_EQ(PairsOf(walked), PairsOf(stock)) << "step " << step;
    }
    // Not a quiet road: pairs came and went all along.
    EXPECT_GT(PairsOf(stock).size(), 20U);
    for (Box& box : boxes) {
        stock.destroyProxy(box.stock, &dispatcher);
        walked.destroyProxy(box.walked, &dispatcher);
    }
}

TEST(TreeWalk, ANodesBoxMeetsABoxExactlyWhereTheStockBroadPhasesTestSaysSo) {
    const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
    const btVector3 low(-1, 2, -3);
    const btVector3 high(1, 4, -1);
    // Every corner of the other box on either side of each face, on it, and no number.
    const btScalar xs[] = {-3, -2, -1, -0.5, 0, 1, 2, 3, nan};
    const btScalar ys[] = {0, 1, 2, 3, 4, 5, 6, nan};
    const btScalar zs[] = {-5, -4, -3, -2, -1, 0, 1, nan};
    btDbvtNode node{};
    int met = 0;
    int apart = 0;
    for (const btScalar x0 : xs) {
        for (const btScalar x1 : xs) {
            for (const btScalar y0 : ys) {
                for (const btScalar y1 : ys) {
                    for (const btScalar z0 : zs) {
                        for (const btScalar z1 : zs) {
                            // FromMM doesn't sort its corners, so inverted boxes are tried as
                            // well. A node from x 1 to 2 touches the face at 1 and still meets the
                            // box; one that starts at 2 is apart.
                            node.volume = btDbvtVolume::FromMM(btVector3(x0, y0, z0), btVector3(x1, y1, z1));
                            const bool stock = Intersect(node.volume, btDbvtVolume::FromMM(low, high));
                            ASSERT_EQ(NodeMeetsBox(node, low, high), stock)
                                << x0 << " " << y0 << " " << z0 << " to " << x1 << " " << y1 << " " << z1;
                            ++(stock ? met : apart);
                        }
                    }
                }
            }
        }
    }
    // Agreement would prove little if nearly every case had the same answer.
    EXPECT_GT(met, 1000);
    EXPECT_GT(apart, 1000);
}

} // namespace
} // namespace sitework::engine
