#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The truck on the ground of a building site, in the late-morning sun, seen as the driving camera sees it.
constexpr std::string_view kTruckScene = R"(
name: Truck Scene
children:
  - name: Sun
    rotation: [42, -38, 0]
    Light: {color: "#FFE9C7", intensity: 1.05, shadowStrength: 0.85}
  - name: Ground
    scale: [100, 1, 100]
    MeshFilter: {mesh: models/props/ground_tile}
    MeshRenderer: {material: materials/lit}
  - name: Truck
    rotation: [0, 22, 0]
    MeshFilter: {mesh: models/vehicles/flatbed_truck}
    MeshRenderer: {material: materials/lit}
  - name: Cone
    position: [3.2, 0, 4.6]
    MeshFilter: {mesh: models/props/traffic_cone}
    MeshRenderer: {material: materials/lit}
  - name: Cone 2
    position: [3.9, 0, 2.4]
    MeshFilter: {mesh: models/props/traffic_cone}
    MeshRenderer: {material: materials/lit}
  - name: Cone 3
    position: [4.5, 0, 0.1]
    MeshFilter: {mesh: models/props/traffic_cone}
    MeshRenderer: {material: materials/lit}
  - name: Gravel
    position: [-5, 0, -13]
    MeshFilter: {mesh: models/props/gravel_pile}
    MeshRenderer: {material: materials/lit}
  - name: Barrier
    position: [6.5, 0, -4]
    rotation: [0, 75, 0]
    MeshFilter: {mesh: models/props/concrete_barrier}
    MeshRenderer: {material: materials/lit}
  - name: Barrier 2
    position: [7.2, 0, -6.1]
    rotation: [0, 65, 0]
    MeshFilter: {mesh: models/props/concrete_barrier}
    MeshRenderer: {material: materials/lit}
  - name: Bricks
    position: [-3.6, 0, 5.2]
    rotation: [0, 12, 0]
    MeshFilter: {mesh: models/props/brick_pallet}
    MeshRenderer: {material: materials/lit}
  - name: Bricks 2
    position: [-4.9, 0, 5.0]
    rotation: [0, -8, 0]
    MeshFilter: {mesh: models/props/brick_pallet}
    MeshRenderer: {material: materials/lit}
  - name: Patch
    position: [1, 0, 1]
    rotation: [0, 30, 0]
    MeshFilter: {mesh: models/props/dirt_patch}
    MeshRenderer: {material: materials/lit, shadowCasting: Off}
  - name: Patch 2
    position: [-8, 0, -3]
    rotation: [0, -50, 0]
    scale: [1.5, 1, 1.5]
    MeshFilter: {mesh: models/props/dirt_patch}
    MeshRenderer: {material: materials/lit, shadowCasting: Off}
  - name: Mound
    position: [-120, 0, -160]
    MeshFilter: {mesh: models/props/earth_mound}
    MeshRenderer: {material: materials/lit}
  - name: Mound 2
    position: [-200, 0, -40]
    rotation: [0, 70, 0]
    scale: [1.4, 1, 1.4]
    MeshFilter: {mesh: models/props/earth_mound}
    MeshRenderer: {material: materials/lit}
  - name: Camera
    tag: MainCamera
    position: [11, 4.6, 10.2]
    rotation: [12, -134, 0]
    Camera: {fieldOfView: 40, farClipPlane: 600}
)";

class TruckSceneTest : public test::EngineTest {
protected:
    TruckSceneTest() {
        Spawn(kTruckScene);
        RunFrames(1);
        camera = GameObject::Find("Truck Scene/Camera")->GetComponent<Camera>();
    }

    Color PixelAt(const Texture2D& picture, const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Ref<Camera> camera;
};

float Brightness(const Color& color) {
    return (color.r + color.g + color.b) / 3;
}

TEST_F(TruckSceneTest, ShowsALitShadowedTruckUnderASky) {
    const auto picture = engine::CaptureScreen();
    engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures/truck.png");
    ASSERT_EQ(picture->Width(), 1280);

    const Color sky = picture->GetPixel(640, 700);
    EXPECT_GT(sky.b, sky.r) << "the sky is blue overhead";

    const Color sunlitGround = PixelAt(*picture, {5.5f, 0, 3.5f});
    // Where the sun, shining past the middle of the bed, meets the ground.
    const Vector3 bed = GameObject::Find("Truck Scene/Truck")->GetTransform().TransformPoint({0, 1.28f, -1.47f});
    const Vector3 light = GameObject::Find("Truck Scene/Sun")->GetTransform().Forward();
    const Color shadowedGround = PixelAt(*picture, bed + light * (bed.y / -light.y));
    EXPECT_LT(Brightness(shadowedGround), Brightness(sunlitGround) * 0.75f) << "the truck throws a shadow";

    const Color far = PixelAt(*picture, {-120, 6, -160});
    EXPECT_GT(far.b, sunlitGround.b) << "fog turns the far hill towards the sky's colour";

    const Color cab =
        PixelAt(*picture, GameObject::Find("Truck Scene/Truck")->GetTransform().TransformPoint({1.22f, 1.6f, 3.0f}));
    EXPECT_GT(cab.r, cab.b + 0.25f) << "the cab is painted in warm orange";

    const engine::FrameStats stats = engine::LastFrameStats();
    EXPECT_GT(stats.drawCalls, 0);
    EXPECT_GT(stats.triangles, 1000);
}

TEST_F(TruckSceneTest, DrawingAFrameOnTheDeviceAllocatesNothing) {
    // A software device compiles its own pipelines in its first frames, with memory of its own.
    for (int frame = 0; frame < 6; ++frame) {
        camera->Render();
    }
    const test::AllocationCounter allocations;
    camera->Render();
    EXPECT_EQ(allocations.Count(), 0u);
}

} // namespace
} // namespace sitework
