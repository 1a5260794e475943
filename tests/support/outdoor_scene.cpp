/*
 * Builds scene descriptions out of YAML text and reads back the pictures rendered from them.
 * Pieces that start with an indented "- name:" go under a scene's `children:` line and end in a
 * newline, so they can be strung together; those that start with "name:" are whole scenes. A test
 * captures a picture once its scene is rendered, then looks up the colour at a world point and
 * compares brightness.
 */
#include "support/outdoor_scene.h"

#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"

#include <fmt/format.h>

namespace sitework::test {

std::string SunYaml(std::string_view rotation) {
    // Doubled braces come out of fmt as single ones; only the lone {} takes the rotation. The
    // two-space indent must match the other pieces, or the joined list is no longer valid YAML.
    return fmt::format(R"(  - name: Sun
    rotation: {}
    Light: {{color: "#FFE9C7", intensity: 1.05, shadowStrength: 0.85}}
)",
                       rotation);
}

const std::string_view kGroundYaml = R"(  - name: Ground
    scale: [100, 1, 100]
    MeshFilter: {mesh: models/props/ground_tile}
    MeshRenderer: {material: materials/lit}
)";

const std::string_view kWorkerThreadsYaml = R"(  - name: Jobs
    WorkerThreadPool: {}
)";

const std::string_view kEyeLevelViewYaml = R"(name: View
children:
  - name: Camera
    tag: MainCamera
    position: [0, 2, 0]
    Camera: {fieldOfView: 60, farClipPlane: 1000}
)";

// With a single keyframe there is no second one to blend towards, so the light's colours do not
// depend on the time of day.
const std::string_view kSteadyEnvironmentYaml = R"(name: Environment
EnvironmentController:
  sunLight: Sun
  skyMaterial: materials/sky
  daylightCurve: [[0, 0], [1, 1]]
  timeOfDayKeyframes:
    - {key: 0, lightColor: "#FFFFFF", ambientColor: "#808080", fogColor: "#808080", lightEuler: [50, 0, 0], sunEuler: [50, 0, 0]}
children:
  - name: Sun
    Light: {}
)";

std::string TownViewYaml(std::string_view sunRotation, std::string_view camera, std::string_view more) {
    // The sun and `more` are put in right before the next "  - name:", so a `more` that is not
    // empty must be indented by two and end in a newline. `camera` lands after four spaces, which
    // indent its first line only.
    return fmt::format(R"(name: Town View
children:
{}  - name: Camera
    tag: MainCamera
    {}
    Camera: {{fieldOfView: 50, farClipPlane: 900}}
{}  - name: Town
    prefab: world/town
)",
                       SunYaml(sunRotation), camera, more);
}

// The camera stands at (11, 4.6, 10.2) and is turned by -134 degrees, back towards the truck at
// the origin. The mounds lie about 215 m from it, well inside its far plane of 600; moving them or
// shortening the plane can take them out of the picture.
const std::string_view kTruckOnSiteYaml = R"(  - name: Truck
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

std::shared_ptr<Texture2D> CapturePicture(std::string_view name) {
    auto picture = engine::CaptureScreen();
    // The file is written by a call of its own, not from `picture`; no frame is run in between.
    engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures" /
                           fmt::format("{}.png", name));
    return picture;
}

Color PixelAt(const Camera& camera, const Texture2D& picture, const Vector3& world) {
    // The casts cut off fractions, so 12.9 reads column 12. The depth in `screen.z` is not looked
    // at: the point must be in front of the camera and inside the picture.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

float Brightness(const Color& color) {
    // A plain mean without weights for the eye, alpha left out: (0.9, 0.6, 0.3) gives 0.6.
    return (color.r + color.g + color.b) / 3;
}

} // namespace sitework::test
