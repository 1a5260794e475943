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

/// The screen as it stands, also kept as `pictures/<name>.png` beside the baked content.
std::shared_ptr<Texture2D> CapturePicture(std::string_view name);

/// The pixel of `picture` that `camera` shows the world point at.
Color PixelAt(const Camera& camera, const Texture2D& picture, const Vector3& world);

float Brightness(const Color& color);

} // namespace sitework::test
