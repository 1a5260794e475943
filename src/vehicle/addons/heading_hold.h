/// Keeps a vehicle on a compass heading by steering through its standard input: the steering moves toward the share
/// of full lock that the heading error asks for, at a limited rate.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class DrivetrainVehicle;
class Transform;
class VehicleStandardInput;

class HeadingHold final : public Behaviour {
public:
    /// Degrees about the vertical, as the transform's yaw.
    float targetHeading = 0;
    /// Degrees of wheel angle a second that the steering may move.
    float steerRate = 90;

    /// The steering value after a frame: `current` moved toward clamp(error / maxSteer, -1, 1) by at most
    /// steerRate / maxSteer x deltaTime, the error being the signed turn from `heading` to the target.
    float SteerToward(float current, float heading, float maxSteer, float deltaTime) const;

    static void DescribeFields(FieldTable<HeadingHold>& fields);

private:
    void Awake() override;
    void Update() override;

    Ref<DrivetrainVehicle> vehicle;
    Ref<VehicleStandardInput> input;
    Ref<Transform> body;
};

} // namespace sitework
