#include "camera_input/camera/camera_frustum.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh.h"
#include "support/engine_test.h"

#include <cstdint>

namespace sitework {
namespace {

/// A camera at the origin looking along +z, 90 degrees wide and high, near 1, far 100: its side planes are the
/// diagonals x = ±z and y = ±z.
class CameraFrustumTest : public test::EngineTest {
protected:
    CameraFrustumTest() {
        camera = &GameObject::Create("Camera").AddComponent<Camera>();
        camera->SetFieldOfView(90);
        camera->SetAspect(1.0f);
        camera->SetNearClipPlane(1);
        camera->SetFarClipPlane(100);
        frustum.Update(*camera);
    }

    Ref<Camera> camera;
    CameraFrustum frustum;
};

TEST_F(CameraFrustumTest, SpheresAreClassifiedAgainstTheSixPlanes) {
    // The right plane runs through (10, 0, 10) with normal (-1, 0, 1)/√2: a centre at x = 10 + 2√2 lies 2 outside.
    const float outside2 = 10 + 2 * std::sqrt(2.0f);
    struct Case {
        Vector3 centre;
        float radius;
        bool visible;
        FrustumClass kind;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 50}, 1, true, FrustumClass::Inside, true},
        {{0, 0, -5}, 1, false, FrustumClass::Outside, false},        // behind
        {{0, 0, 150}, 10, false, FrustumClass::Outside, false},      // beyond the far plane
        {{outside2, 0, 10}, 2, true, FrustumClass::Crossing, false}, // touches from outside: still visible
        {{outside2, 0, 10}, 1.9f, false, FrustumClass::Outside, false},
        {{9, 0, 10}, 1, true, FrustumClass::Crossing, false}, // centre inside, within its radius of a plane
        {{0, 0, 1.5f}, 0.4f, true, FrustumClass::Inside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << " " << c.centre.z << " r " << c.radius);
        EXPECT_EQ(frustum.IsSphereVisibleVec(c.centre, c.radius), c.visible);
        EXPECT_EQ(frustum.IsSphereVisibleXyz(c.centre.x, c.centre.y, c.centre.z, c.radius), c.visible);
        EXPECT_EQ(frustum.ClassifySphere(c.centre, c.radius), c.kind);
        EXPECT_EQ(frustum.IsSphereInside(c.centre, c.radius), c.inside);
        EXPECT_EQ(frustum.IsSphereWithinDistance(c.centre, 100, c.radius), c.visible);
    }
    EXPECT_NEAR(frustum.PlaneDistance(CameraFrustum::kNear, 0, 0, 3), 2, 1e-4f);
    EXPECT_NEAR(frustum.PlaneDistance(CameraFrustum::kFar, 0, 0, 30), 70, 1e-3f);
}

TEST_F(CameraFrustumTest, ViewDistanceMovesOnlyTheFarPlane) {
    EXPECT_FALSE(frustum.IsSphereWithinDistance({0, 0, 60}, 50, 1));
    EXPECT_TRUE(frustum.IsSphereWithinDistance({0, 0, 140}, 150, 1));
    EXPECT_FALSE(frustum.IsSphereWithinDistance({0, 0, -5}, 150, 1));
}

TEST_F(CameraFrustumTest, BoxesAreClassifiedByTheirNearAndFarCorners) {
    const Bounds inside({0, 0, 50}, {2, 2, 2});
    const Bounds crossing({0, 0, 100}, {2, 2, 2});
    const Bounds behind({0, 0, -10}, {2, 2, 2});
    // Wholly right of the right plane, though in front of the camera.
    const Bounds corner({13, 0, 10}, {2, 2, 2});
    EXPECT_EQ(frustum.ClassifyBounds(inside), FrustumClass::Inside);
    EXPECT_EQ(frustum.ClassifyBounds(crossing), FrustumClass::Crossing);
    EXPECT_EQ(frustum.ClassifyBounds(behind), FrustumClass::Outside);
    EXPECT_TRUE(frustum.AreBoundsInside(inside));
    EXPECT_FALSE(frustum.AreBoundsInside(crossing));
    EXPECT_TRUE(frustum.AreBoundsVisible(crossing));
    EXPECT_FALSE(frustum.AreBoundsVisible(behind));
    EXPECT_FALSE(frustum.AreBoundsVisible(corner));
    EXPECT_FALSE(frustum.AreBoundsVisibleByCorners(corner));
    EXPECT_TRUE(frustum.AreBoundsVisibleByCorners(crossing));
    EXPECT_FALSE(frustum.AreBoundsVisibleByCorners(behind));
    // As a sphere of radius 1 its centre lies 2.12 outside the right plane; the largest extent sets the radius.
    EXPECT_FALSE(frustum.AreBoundsVisibleAsSphere(corner));
    EXPECT_TRUE(frustum.IsBoxVisibleAsSphere({13, 0, 10}, {1, 2.5f, 1}));
}

TEST_F(CameraFrustumTest, SpheresWithinABoxAreJudgedTogetherOnlyWhereEachWouldBeJudgedAlike) {
    // The right plane runs through (10, 0, 10); a sphere of radius 1 about x = 10 + √2 touches it from outside.
    const float touching = 10 + std::sqrt(2.0f);
    struct Case {
        Vector3 low, high;
        FrustumClass kind;
    };
    const Case cases[] = {
        {{-5, -1, 40}, {5, 1, 60}, FrustumClass::Inside},
        {{-5, -1, -20}, {5, 1, -3}, FrustumClass::Outside},             // behind
        {{-5, -1, 90}, {5, 1, 120}, FrustumClass::Crossing},            // across the far plane
        {{12, 0, 5}, {20, 0, 8}, FrustumClass::Outside},                // right of the right plane
        {{touching, 0, 10}, {touching, 0, 10}, FrustumClass::Crossing}, // a point that touches: asked alone
        {{3, 0, 10}, {touching - 0.5f, 0, 10}, FrustumClass::Inside},   // near the plane, yet every one seen
        {{0, 0, 50}, {0, 0, 50}, FrustumClass::Inside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low.x << " " << c.low.z << " to " << c.high.x << " " << c.high.z);
        std::uint32_t crossing = 0;
        const FrustumClass kind = frustum.ClassifySpheresWithin(c.low, c.high, 1, &crossing);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(kind, frustum.ClassifySpheresWithin(c.low, c.high, 1));
        // Every sphere about a point of the box answers as the box did; across a plane, as the planes it crosses do.
        for (int i = 0; i <= 4; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const float x = c.low.x + (c.high.x - c.low.x) * static_cast<float>(i) / 4;
                const float z = c.low.z + (c.high.z - c.low.z) * static_cast<float>(j) / 4;
                const bool seen = frustum.IsSphereVisibleXyz(x, c.low.y, z, 1);
                if (kind == FrustumClass::Crossing) {
                    EXPECT_EQ(frustum.IsSphereVisibleXyz(x, c.low.y, z, 1, crossing), seen);
                } else {
                    EXPECT_EQ(seen, kind == FrustumClass::Inside);
                }
            }
        }
    }
    std::uint32_t crossing = 0;
    frustum.ClassifySpheresWithin({-5, -1, 90}, {5, 1, 120}, 1, &crossing);
    EXPECT_EQ(crossing, 1u << CameraFrustum::kFar) << "a box across the far plane is asked of that plane alone";
}

TEST_F(CameraFrustumTest, MeshesAreTestedByTheirLocalBounds) {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{{-1, -1, 49}, {1, 1, 51}});
    mesh.RecalculateBounds();
    EXPECT_TRUE(frustum.IsMeshVisible(mesh));
    mesh.SetVertices(std::vector<Vector3>{{-1, -1, -51}, {1, 1, -49}});
    mesh.RecalculateBounds();
    EXPECT_FALSE(frustum.IsMeshVisible(mesh));
}

TEST_F(CameraFrustumTest, ChangedReportsMovementButPlanesAlwaysFollow) {
    EXPECT_TRUE(frustum.HasChanged());
    frustum.Update(*camera);
    EXPECT_FALSE(frustum.HasChanged());

    // A hair's move is no change, yet the planes are those of the camera as it stands.
    camera->GetTransform().SetPosition({4e-6f, 0, 0});
    frustum.Update(*camera);
    EXPECT_FALSE(frustum.HasChanged());
    EXPECT_NEAR(frustum.PlaneDistance(CameraFrustum::kLeft, 4e-6f, 0, 0), 0, 1e-6f);

    camera->SetFarClipPlane(200);
    frustum.Update(*camera);
    EXPECT_TRUE(frustum.HasChanged());
    EXPECT_FLOAT_EQ(frustum.LastFarClip(), 200);

    camera->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    frustum.Update(*camera);
    EXPECT_TRUE(frustum.HasChanged());
    EXPECT_TRUE(frustum.IsSphereVisibleVec({0, 0, -50}, 1));
    EXPECT_FALSE(frustum.IsSphereVisibleVec({0, 0, 50}, 1));
}

} // namespace
} // namespace sitework
