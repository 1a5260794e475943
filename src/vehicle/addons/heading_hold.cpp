// Keeps a vehicle on a compass heading by steering through its standard input.
#include "vehicle/addons/heading_hold.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/controllers/vehicle_standard_input.h"

#include <algorithm>

namespace sitework {

// The error is the shortest signed turn, so it works across north: from heading 350 to target 10
// it is 20 degrees, and with a maxSteer of 40 the wanted value is 0.5. At a steerRate of 90 and a
// 0.02 s frame the result moves by at most 90 / 40 x 0.02 = 0.045.
float HeadingHold::SteerToward(float current, float heading, float maxSteer, float deltaTime) const {
    // Both divisions below need a positive lock; without one the steering stays as it is.
    if (maxSteer <= 0) {
        return current;
    }
    const float error = Mathf::DeltaAngle(heading, targetHeading);
    const float wanted = std::clamp(error / maxSteer, -1.0f, 1.0f);
    return Mathf::MoveTowards(current, wanted, steerRate / maxSteer * deltaTime);
}

void HeadingHold::Awake() {
    vehicle = GetComponent<DrivetrainVehicle>();
    input = GetComponent<VehicleStandardInput>();
    body = &GetTransform();
}

void HeadingHold::Update() {
    if (!vehicle || !input || !body) {
        return;
    }
    // The offset is read back as the starting point, so the rate limit carries on from frame to
    // frame.
    input->steerOffset = SteerToward(input->steerOffset, body->EulerAngles().y, vehicle->steeringSettings.maxSteerAngle,
                                     Time::DeltaTime());
}

void HeadingHold::DescribeFields(FieldTable<HeadingHold>& fields) {
    fields.Add("targetHeading", &HeadingHold::targetHeading);
    fields.Add("steerRate", &HeadingHold::steerRate);
}

SITEWORK_COMPONENT(HeadingHold);

} // namespace sitework
