/// A view that swings behind the moving vehicle once the player stops touching the screen, and in front of it when
/// it reverses; its look point leads the vehicle by speed and distance.
#pragma once

#include "camera_input/camera/machine_camera_view.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class Rigidbody;
class VehicleDataBus;

class ChaseCameraView final : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<ChaseCameraView>& fields);

    IconId GetIconId() const override { return IconId::ChaseView; }
    void UpdateView(float dt) override;
    void OnActivated() override;
    void OnDrag(float dx, float dy) override;
    void OnPinch(float a, float b) override;
    /// The yaw the orbit heads for this frame.
    float ComputeYawTarget(float dt);

    /// The driven vehicle's bus, whose steering slot the swing follows; set by the vehicle that carries the view.
    void SetDataBus(const VehicleDataBus* bus) { dataBus = bus; }

    Ref<Transform> referenceTransform;
    /// The machine's body.
    Ref<Rigidbody> rigidbody;
    float yawRate = 5.0f;
    float swingRate = 5.0f;
    float pitchGain = 1.0f;
    /// Degrees of swing at full steering.
    float steeringSwing = 0;
    float swingGain = 1.0f;
    /// Below this speed, km/h, the camera does not swing.
    float minSwingSpeed = 5.0f;
    Vector3 lookOffset;
    AnimationCurve offsetBySpeed;
    AnimationCurve offsetByDistance;

protected:
    void Start() override;

private:
    /// The slot value of full steering.
    static constexpr float kBusScale = 0.0001f;

    float Heading() const;

    const VehicleDataBus* dataBus = nullptr;
    float steeringSmoothed = 0;
    Vector3 startLocalPosition;
    Vector3 lookPointTarget;
    float lastTouchTime = 0;
};

} // namespace sitework
