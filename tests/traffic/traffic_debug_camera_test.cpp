#include "data/config/app_config.h"
#include "engine_api/objects/transform.h"
#include "support/pointer_test.h"
#include "traffic/debug/traffic_debug_camera.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A camera with the developers' ride on it, a car 10 m ahead of it on the screen's centre, and a small button over
/// the middle of the screen, in front of the car's middle.
class TrafficDebugCameraTest : public PointerTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    TrafficDebugCameraTest() {
        settings.width = kWidth;
        settings.height = kHeight;
        RestartEngine();
        AppConfig::SetDebugMenuEnabled(true);
        car = Spawn(R"(name: Car
position: [0, 0, 10]
Rigidbody: {mass: 1, useGravity: false, isKinematic: true}
BoxCollider: {size: [1.8, 1.2, 4.2]}
TrafficVehicle: {body: ., bodyCollider: .}
)")
                  .GetComponent<TrafficVehicle>();
        GameObject& rig = Spawn("name: Rig\nCamera: {}\nTrafficDebugCamera: {followCamera: .}");
        ride = rig.GetComponent<TrafficDebugCamera>();
        SpawnCanvas("[{name: Button, RectTransform: {anchor: Center, size: [40, 40]}, Image: {}}]");
        MoveTo({-100, -100});
        RunFrames();
    }
    ~TrafficDebugCameraTest() override { AppConfig::SetDebugMenuEnabled(false); }

    Ref<TrafficVehicle> car;
    Ref<TrafficDebugCamera> ride;
};

TEST_F(TrafficDebugCameraTest, APressThatAWidgetTakesPicksNoCarBehindItAndOneOnTheWorldDoes) {
    const Vector2 middle{kWidth / 2.0f, kHeight / 2.0f};
    // On the button: the car behind it is not taken, and the camera stays where it stood.
    Click(middle);
    EXPECT_FALSE(ride->target);
    EXPECT_LT(ride->GetTransform().Position().Magnitude(), 1e-3f);
    // Beside the button, still on the car: the car is picked and the camera rides behind it.
    Click(middle + Vector2{30, 0});
    EXPECT_EQ(ride->target, car);
    EXPECT_GT(ride->GetTransform().Position().y, 5.0f);
}

} // namespace
} // namespace sitework::test
