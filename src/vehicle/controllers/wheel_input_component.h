/// Drives a simple wheeled vehicle from the engine's throttle and steering axes; with a Control key held the
/// throttle axis drives backwards instead of braking.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class GameObject;
class SimpleWheelVehicle;

class WheelInputComponent final : public Behaviour {
public:
    Ref<GameObject> target;

    static void DescribeFields(FieldTable<WheelInputComponent>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<SimpleWheelVehicle> vehicle;
};

} // namespace sitework
