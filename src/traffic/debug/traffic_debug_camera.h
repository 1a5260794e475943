/// The developers' camera that rides behind one car of the town's traffic: the comma and full-stop keys step through
/// the cars on the road, a click picks the car under the pointer. It works only in builds with the debug menu.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/rendering/camera.h"

#include <cstdint>

namespace sitework {

class TrafficVehicle;

class TrafficDebugCamera : public Behaviour {
public:
    bool active = true;
    bool pickWithPointer = true;
    bool pickWithKeys = true;
    Ref<Camera> followCamera;
    Ref<TrafficVehicle> target;
    float height = 8.5f;
    float distance = 6;
    Vector3 lookOffset{0, -0.77f, 0};
    float followRate = 2;
    std::int32_t targetIndex = 0;

    void SnapToTarget();
    void SelectPrevious();
    void SelectNext();

    static void DescribeFields(FieldTable<TrafficDebugCamera>& fields);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Follow(bool snap);
};

} // namespace sitework
