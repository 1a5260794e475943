/// The pieces of the open-air building site that the off-screen picture tests are made of, and the helpers that read
/// their pictures.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {
class Camera;
class Texture2D;
} // namespace sitework

namespace sitework::test {

/// Scene children: the late-morning sun, turned by `rotation` ("[x, y, z]" in degrees).
std::string SunYaml(std::string_view rotation);

/// Scene children: the site's ground, 100 m on a side.
extern const std::string_view kGroundYaml;

/// Scene children: the flatbed truck amid cones, gravel, barriers, bricks, dirt patches and far earth mounds, and the
/// main camera where the driving camera would stand.
extern const std::string_view kTruckOnSiteYaml;

/// Scene children: the worker threads that the streaming and the ground hand their jobs to.
extern const std::string_view kWorkerThreadsYaml;

/// A scene, "Town View", of the whole town (`world/town`) under the sun turned by `sunRotation`, seen by the main
/// camera that `camera` places ("position: [x, y, z]", and a "rotation:" line indented by four), with the children
/// `more` besides.
std::string TownViewYaml(std::string_view sunRotation, std::string_view camera, std::string_view more = {});

/// A scene, "View", of the main camera alone, 2 m above the origin and looking along +z, 60 degrees wide.
extern const std::string_view kEyeLevelViewYaml;

/// A scene, "Environment": the sky's controller with one time of day, a white light 50 degrees up, and its sun.
extern const std::string_view kSteadyEnvironmentYaml;

/// The screen as it stands, also kept as `pictures/<name>.png` beside the baked content.
std::shared_ptr<Texture2D> CapturePicture(std::string_view name);

/// The pixel of `picture` that `camera` shows the world point at.
Color PixelAt(const Camera& camera, const Texture2D& picture, const Vector3& world);

float Brightness(const Color& color);

} // namespace sitework::test
