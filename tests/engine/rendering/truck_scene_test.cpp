#include "engine/rendering/frame_capture.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The truck on the ground of a building site, in the late-morning sun, seen as the driving camera sees it.
class TruckSceneTest : public test::EngineTest {
protected:
    TruckSceneTest() {
        Spawn(fmt::format("name: Truck Scene\nchildren:\n{}{}{}", test::SunYaml("[42, -38, 0]"), test::kGroundYaml,
                          test::kTruckOnSiteYaml));
        RunFrames(1);
        camera = GameObject::Find("Truck Scene/Camera")->GetComponent<Camera>();
    }

    Color PixelAt(const Texture2D& picture, const Vector3& world) const {
        return test::PixelAt(*camera, picture, world);
    }

    Ref<Camera> camera;
};

using test::Brightness;

TEST_F(TruckSceneTest, ShowsALitShadowedTruckUnderASky) {
    const auto picture = test::CapturePicture("truck");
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
