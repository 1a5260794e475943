/*
 * Checks the camera's conversions between world, view, clip, viewport and screen space against
 * each other, with few fixed numbers. One fixture builds a moved and turned camera, so a mistake
 * in position or rotation cannot hide behind an identity transform.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class CameraTest : public test::EngineTest {
protected:
    Camera& MakeCamera() {
        GameObject& object = GameObject::Create("Camera");
        object.GetTransform().SetPosition({1, 2, 3});
        object.GetTransform().SetEulerAngles({20, 30, 0});
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ViewMatrixLooksDownMinusZAndProjectionKeepsDepthBetweenTheClipPlanes) {
    Camera& camera = MakeCamera();
    const Transform& transform = camera.GetTransform();
    const Vector3 ahead = transform.Position() + transform.Forward() * 10;
    // A point 10 units ahead lands at z = -10, as view space looks down minus z while the
    // transform's forward is the way it faces.
    EXPECT_EQ(camera.WorldToCameraMatrix().MultiplyPoint3x4(ahead), Vector3(0, 0, -10));

    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Vector3 nearPoint = transform.Position() + transform.Forward() * camera.NearClipPlane();
    const Vector3 farPoint = transform.Position() + transform.Forward() * camera.FarClipPlane();
    EXPECT_NEAR(viewProjection.MultiplyPoint(nearPoint).z, -1, 1e-4);
    EXPECT_NEAR(viewProjection.MultiplyPoint(farPoint).z, 1, 1e-3);
}

TEST_F(CameraTest, ScreenPointsAndRaysMeetAgainInBothProjections) {
    Camera& camera = MakeCamera();
    for (const bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        const Vector3 point{4, -1, 14};
        const Vector3 screen = camera.WorldToScreenPoint(point);
        // The screen point's z carries the depth, without which the way back would have no single
        // answer.
        EXPECT_EQ(camera.ScreenToWorldPoint(screen), point) << orthographic;
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        // The cross product vanishes only when the point lies along the ray's line.
        EXPECT_LT(Vector3::Cross(ray.direction, point - ray.origin).Magnitude(), 1e-3f) << orthographic;
        EXPECT_NEAR(camera.WorldToViewportPoint(ray.origin).z, camera.NearClipPlane(), 1e-4f);
    }
    const Vector3 middle = camera.ViewportToWorldPoint({0.5f, 0.5f, 5});
    // The loop leaves the camera orthographic here.
    EXPECT_EQ(middle, camera.GetTransform().Position() + camera.GetTransform().Forward() * 5);
}

} // namespace
} // namespace sitework
