/*
 * Exercises reparenting, child destruction, box containment and the screen size watch. Tests that
 * need game objects or a screen run on the engine fixture, where RunFrames lets deferred work take
 * effect. The box test is plain arithmetic and needs no engine.
 */
#include "engine_api/system/screen.h"
#include "foundation/core/box_test.h"
#include "foundation/core/screen_size_watch.h"
#include "foundation/core/transform_util.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class TransformUtilTest : public test::EngineTest {};

TEST_F(TransformUtilTest, ResettingTakesOnTheParentsPose) {
    Transform& parent = GameObject::Create("Parent").GetTransform();
    parent.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 90, 0}));
    Transform& child = GameObject::Create("Child").GetTransform();
    child.SetPosition({5, 5, 5});
    child.SetLocalScale({2, 2, 2});

    // The child starts with a position and scale of its own, so the checks fail if either survives
    // the move to the parent.
    TransformUtil::SetParentAndReset(child, &parent);
    EXPECT_EQ(child.Parent(), Ref<Transform>(&parent));
    EXPECT_EQ(child.Position(), parent.Position());
    EXPECT_EQ(child.Rotation(), parent.Rotation());
    EXPECT_EQ(child.LocalScale(), Vector3::One());
}

TEST_F(TransformUtilTest, DestroyingChildrenAtOnceTakesEveryOne) {
    for (const bool immediate : {true, false}) {
        Transform& parent = GameObject::Create("Parent").GetTransform();
        std::vector<Ref<GameObject>> children;
        for (int i = 0; i < 5; ++i) {
            children.push_back(&GameObject::Create("Child", &parent));
        }
        TransformUtil::DestroyChildren(parent, immediate);
        // Deferred destruction leaves all five children attached until a frame has run, while the
        // immediate path must have emptied the parent on return.
        if (!immediate) {
            EXPECT_EQ(parent.ChildCount(), 5);
            RunFrames();
        }
        EXPECT_EQ(parent.ChildCount(), 0) << immediate;
        // A Ref reads as false once its object is destroyed, which tells destroyed children from
        // ones that were merely detached.
        for (const Ref<GameObject>& child : children) {
            EXPECT_FALSE(child) << immediate;
        }
    }
}

TEST(BoxTestTest, APointOnAFaceIsInsideAndTheBoxTurnsItsAxes) {
    const Vector3 half{1, 2, 3};
    const Vector3 position{10, 0, 0};
    struct Case {
        Vector3 point;
        Quaternion rotation;
        float tolerance;
        bool inside;
    };
    const Quaternion turned = Quaternion::Euler({0, 90, 0});
    // The box is centred at x = 10. Unrotated it spans x 9 to 11 and z -3 to 3; turned a quarter
    // about y it spans x 7 to 13 and z -1 to 1. A tolerance of 0.1 moves the x face out to 11.1,
    // which lets 11.05 in.
    const Case cases[] = {
        {{11, 0, 0}, Quaternion::Identity(), 0, true},     // on the face
        {{11.1f, 0, 0}, Quaternion::Identity(), 0, false}, // beyond it
        {{11.05f, 0, 0}, Quaternion::Identity(), 0.1f, true},
        {{10, 0, 2.5f}, Quaternion::Identity(), 0, true},
        {{12.5f, 0, 0}, turned, 0, true}, // x and z swap their half extents
        {{10, 0, 2.5f}, turned, 0, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(BoxTest::ContainsPoint({0, 0, 0}, half, test.point, position, test.rotation, test.tolerance),
                  test.inside)
            << test.point.x << " " << test.point.z;
    }
    // The first argument shifts the box centre: with 5 the box spans y 3 to 7 and holds 6.5, while
    // without it the box would end at 2.
    EXPECT_TRUE(BoxTest::ContainsPoint({0, 5, 0}, half, {10, 6.5f, 0}, position, Quaternion::Identity(), 0));
}

TEST_F(TransformUtilTest, TheScreenWatchSeesTheFirstSizeAsAChange) {
    ScreenSizeWatch watch;
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(watch.Width(), Screen::Width());
    // Changed also stores the size it has just seen, so asking twice without a resize answers
    // false the second time.
    EXPECT_FALSE(watch.Changed());
    Screen::SetResolution(watch.Width() / 2, watch.Height() / 2);
    RunFrames();
    EXPECT_TRUE(watch.Changed());
}

} // namespace
} // namespace sitework
