/*
 * Steps a heading hold through single calls with given headings, lock angles and time steps, so no
 * vehicle has to drive.
 */
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"
#include "vehicle/addons/heading_hold.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class HeadingHoldTest : public test::EngineTest {};

TEST_F(HeadingHoldTest, SteersTheShortWayRoundTowardTheShareOfFullLockAtALimitedRate) {
    HeadingHold& hold = GameObject::Create("Truck").AddComponent<HeadingHold>();
    struct Case {
        float heading;
        float target;
        float current;
        float deltaTime;
        float expected;
        const char* what;
    };
    // Full lock 40 degrees, 90 degrees a second: at most 2.25 of the steering's range a second.
    const Case cases[] = {
        {350, 10, 0.0f, 1.0f, 0.5f, "across north: +20 degrees, half lock"},
        {10, 350, 0.0f, 1.0f, -0.5f, "the other way"},
        {0, 120, 0.0f, 1.0f, 1.0f, "beyond full lock it stays at full lock"},
        {0, 120, 0.0f, 0.1f, 0.225f, "the rate holds it back"},
        {90, 90, 0.8f, 0.1f, 0.575f, "on course it returns toward straight"},
    };
    // First row: 10 - 350 is -340, which wraps to +20, and 20 of 40 degrees is 0.5. In the rows of
    // 0.1 s the steering may move by 90 / 40 x 0.1 = 0.225, hence 0 to 0.225 and 0.8 to 0.575.
    for (const Case& c : cases) {
        hold.targetHeading = c.target;
        EXPECT_NEAR(hold.SteerToward(c.current, c.heading, 40.0f, c.deltaTime), c.expected, 1e-5f) << c.what;
    }
    // With a lock angle of 0 there is no share to work out, so the input must come back exactly.
    EXPECT_EQ(hold.SteerToward(0.3f, 0, 0.0f, 1.0f), 0.3f) << "a vehicle without a steering angle is left alone";
}

} // namespace
} // namespace sitework
