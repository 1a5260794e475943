#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "support/engine_test.h"
#include "traffic/vehicles/traffic_vehicle_sensors.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>
#include <string_view>

namespace sitework::test {
namespace {

/// A light's trigger as the baker lays it out, turned by the given degrees and far from the origin, where the
/// bounds round the most.
constexpr std::string_view kLight = R"(name: Light
layer: 2
position: [412.3, 31.7, -287.9]
rotation: [0, {}, 0]
BoxCollider: {{size: [4, 3, 1], center: [0, 1.5, -0.5], isTrigger: true}}
)";

class SensorBoundsTest : public EngineTest {
protected:
    /// The light, turned square to the world's axes, so that its bounds fit it, or not.
    Collider& Light(float yaw) {
        Collider& light = *Spawn(fmt::format(fmt::runtime(kLight), yaw)).GetComponent<Collider>();
        RunFrames(1);
        return light;
    }

    /// A point and a direction in the light's own space, in the world.
    static Vector3 At(const Collider& light, Vector3 local) { return light.GetTransform().TransformPoint(local); }
    static Vector3 Along(const Collider& light, Vector3 local) {
        return light.GetTransform().TransformDirection(local);
    }
};

// A look at the light that the bounds turn away is one that its shape's own test would not have met.
TEST_F(SensorBoundsTest, ALookThatPassesTheLightsBoundsIsOneThatCouldNotMeetIt) {
    const Collider& light = Light(90);
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 direction;
        float length;
        bool meets;
        bool mayMeet;
    };
    const Case cases[] = {
        {"through its middle", {0, 1.5f, -8}, {0, 0, 1}, 10, true, true},
        {"from inside it, which meets no face", {0, 1.5f, -0.5f}, {0, 0, 1}, 1, false, true},
        {"stopping 5 cm short", {0, 1.5f, -8}, {0, 0, 1}, 6.95f, false, true},
        {"stopping 30 cm short", {0, 1.5f, -8}, {0, 0, 1}, 6.7f, false, false},
        {"past it, going away", {0, 1.5f, 2}, {0, 0, 1}, 10, false, false},
        {"along its side, 5 cm off", {2.05f, 1.5f, -8}, {0, 0, 1}, 20, false, true},
        {"along its side, 30 cm off", {2.3f, 1.5f, -8}, {0, 0, 1}, 20, false, false},
        {"over its top", {0, 3.4f, -8}, {0, 0, 1}, 20, false, false},
    };
    for (const Case& c : cases) {
        const Ray ray(At(light, c.from), Along(light, c.direction));
        EXPECT_EQ(light.Raycast(ray, c.length).has_value(), c.meets) << c.what;
        EXPECT_EQ(TrafficVehicleSensors::MayMeet(light, ray, c.length), c.mayMeet) << c.what;
    }
}

TEST_F(SensorBoundsTest, EveryLookThatMeetsTheLightPassesItsBounds) {
    // Looks of every length from all round a light turned askew, many of them grazing it: many miss the bounds, many
    // meet the shape, and none that meets the shape is turned away.
    const Collider& light = Light(33);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1, 1);
    int meets = 0;
    int turnedAway = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 aim = At(light, {unit(random) * 2.4f, 1.5f + unit(random) * 1.9f, -0.5f + unit(random) * 0.9f});
        const Vector3 direction = Vector3(unit(random), unit(random) * 0.2f, unit(random)).Normalized();
        const float before = 0.5f + (unit(random) + 1) * 6;
        const Ray ray(aim - direction * before, direction);
        const float length = 1 + (unit(random) + 1) * 8;
        const bool met = light.Raycast(ray, length).has_value();
        const bool mayMeet = TrafficVehicleSensors::MayMeet(light, ray, length);
        EXPECT_TRUE(mayMeet || !met) << "look " << i;
        meets += met ? 1 : 0;
        turnedAway += mayMeet ? 0 : 1;
    }
    EXPECT_GT(meets, 1000);
    EXPECT_GT(turnedAway, 1000);
}

} // namespace
} // namespace sitework::test
