/*
 * Checks that RaycastCache tries the collider of its last hit before it searches the scene. The
 * calls on one cache depend on each other: each hit decides which collider the next ray tests
 * first.
 */
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physics.h"
#include "foundation/physics/raycast_cache.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class RaycastCacheTest : public test::EngineTest {
protected:
    static BoxCollider& Block(const char* name, Vector3 position, int layer) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<BoxCollider>();
    }
};

TEST_F(RaycastCacheTest, TheRememberedColliderIsTriedFirstWhateverTheMask) {
    BoxCollider& near = Block("Near", {0, 0, 0}, 8);
    BoxCollider& far = Block("Far", {5, 0, 0}, 9);
    RaycastCache cache;
    ASSERT_TRUE(cache.Raycast(LayerMask::Of(8).bits, {0, 5, 0}, {0, -2, 0}, 10));
    EXPECT_EQ(cache.hit.collider, Ref<Collider>(&near));
    // The top face is at 0.5, so a ray from 5 travels 4.5. The direction has length 2 and is
    // normalised, or the distance would come out halved.
    EXPECT_FLOAT_EQ(cache.hit.distance, 4.5f);

    // The mask leaves the remembered collider out, but it is hit again.
    ASSERT_TRUE(cache.Raycast(LayerMask::Of(9).bits, {0.2f, 5, 0}, {0, -1, 0}, 10));
    EXPECT_EQ(cache.hit.collider, Ref<Collider>(&near));

    // A ray that leaves it falls back on the scene in the same call.
    ASSERT_TRUE(cache.Raycast(LayerMask::Of(9).bits, {5, 5, 0}, {0, -1, 0}, 10));
    // At x = 5 the ray misses the remembered box, which ends at 0.5, so the mask for layer 9
    // counts now.
    EXPECT_EQ(cache.hit.collider, Ref<Collider>(&far));
    EXPECT_FALSE(cache.Raycast(LayerMask::Of(8).bits, {5, 5, 0}, {0, 0, 0}, 10)); // no direction: only the scene
}

TEST_F(RaycastCacheTest, TheDefaultLayersPassThroughTheLayerThatIgnoresRays) {
    Block("Hidden", {0, 0, 0}, kIgnoreRaycastLayer);
    BoxCollider& below = Block("Below", {0, -3, 0}, 0);
    RaycastCache cache;
    ASSERT_TRUE(cache.Raycast(RaycastCache::kDefaultLayers, {0, 5, 0}, {0, -1, 0}, 20));
    // The ray crosses the hidden box first and must go on to the one below, 7.5 away and within
    // the length of 20.
    EXPECT_EQ(cache.hit.collider, Ref<Collider>(&below));

    Destroy(&below.GetGameObject());
    // Destruction takes effect as the frame runs. After it the remembered collider is gone and the
    // hidden box still doesn't count, so the cache must end without a hit.
    RunFrames();
    EXPECT_FALSE(cache.Raycast(RaycastCache::kDefaultLayers, {0, 5, 0}, {0, -1, 0}, 20));
    EXPECT_FALSE(cache.HasHit());
}

} // namespace
} // namespace sitework
