#include "engine_api/objects/game_object.h"
#include "engine_api/resources/scene_manager.h"
#include "foundation/splines/spline_path.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sitework {
namespace {

/// The nearest and farthest that a closed path of the game scene comes to its middle, across the ground, sampled
/// evenly along its length as the showroom walks it.
struct Ring {
    float nearest = 1e9f;
    float farthest = 0;
};

Ring RingOf(std::string_view name) {
    constexpr int kSamples = 400;
    const Ref<GameObject> object = GameObject::Find(name);
    if (!object || !object->GetComponent<SplinePath>()) {
        throw std::runtime_error("no path at " + std::string(name));
    }
    SplinePath& path = *object->GetComponent<SplinePath>();
    const float length = path.BuildDistanceTable(200);
    Vector3 middle;
    for (int i = 0; i < kSamples; ++i) {
        middle = middle + path.GetPointAtDistance(length * static_cast<float>(i) / kSamples) / kSamples;
    }
    Ring ring;
    for (int i = 0; i < kSamples; ++i) {
        const Vector3 offset = path.GetPointAtDistance(length * static_cast<float>(i) / kSamples) - middle;
        const float radius = std::hypot(offset.x, offset.z);
        ring.nearest = std::min(ring.nearest, radius);
        ring.farthest = std::max(ring.farthest, radius);
    }
    return ring;
}

class ShowroomRingTest : public test::EngineTest {};

// The camera walks round the machine on a ring through eight points, and looks at a small ring round its middle:
// between the points neither sags inward, as a path that bends only at its points would (11 cm of the camera's).
TEST_F(ShowroomRingTest, TheShowroomsCameraWalksATrueRingRoundTheMachine) {
    SceneManager::LoadScene("scenes/game");
    RunFixedSteps();
    TakeWarnings();
    const Ring camera = RingOf("Showroom/Camera Path");
    EXPECT_GT(camera.nearest, 12.47f);
    EXPECT_LT(camera.farthest, 12.53f);
    const Ring look = RingOf("Showroom/Look Path");
    EXPECT_LT(look.farthest - look.nearest, 0.01f);
}

} // namespace
} // namespace sitework
