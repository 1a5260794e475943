#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "world/environment/environment_controller.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The truck on a building site, seen as the driving camera sees it, under the game's own environment.
constexpr std::string_view kSite = R"(
name: Site
children:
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

class EnvironmentSceneTest : public test::EngineTest {
protected:
    EnvironmentSceneTest() {
        Spawn(kSite);
        environment = Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
        RunFrames(3);
        camera = GameObject::Find("Site/Camera")->GetComponent<Camera>();
    }

    /// The picture at a time of day, also kept as a file under `name`.
    std::shared_ptr<Texture2D> Picture(float timeOfDay, std::string_view name) {
        environment->SetTimeOfDay(timeOfDay);
        RunFrames(2);
        auto picture = engine::CaptureScreen();
        engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures" /
                               fmt::format("{}.png", name));
        return picture;
    }

    Color PixelAt(const Texture2D& picture, const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Ref<EnvironmentController> environment;
    Ref<Camera> camera;
};

float Brightness(const Color& color) {
    return (color.r + color.g + color.b) / 3;
}

TEST_F(EnvironmentSceneTest, NoonDuskAndNightEachLookTheirPart) {
    const auto noon = Picture(0.5f, "day");
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Day);
    const auto dusk = Picture(0.79f, "dusk");
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Day);
    const auto night = Picture(0.93f, "night");
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Night);

    const Vector3 ground{5.5f, 0, 3.5f};
    const Color sky[] = {noon->GetPixel(640, 700), dusk->GetPixel(640, 700), night->GetPixel(640, 700)};
    EXPECT_GT(sky[0].b, sky[0].r) << "a blue sky at noon";
    EXPECT_GT(Brightness(PixelAt(*noon, ground)), Brightness(PixelAt(*dusk, ground)));
    EXPECT_GT(Brightness(PixelAt(*dusk, ground)), Brightness(PixelAt(*night, ground)) * 1.5f);
    EXPECT_GT(PixelAt(*dusk, ground).r, PixelAt(*dusk, ground).b) << "warm light at dusk";
    EXPECT_GT(sky[2].b, sky[2].r) << "a blue night";
    EXPECT_LT(Brightness(sky[2]), Brightness(sky[0]) * 0.4f);
    EXPECT_GT(Brightness(PixelAt(*night, ground)), 0.02f) << "the moon still shows the site";
}

} // namespace
} // namespace sitework
