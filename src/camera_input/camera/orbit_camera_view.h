/// The free orbit about a machine: drags turn and tilt it, pinches zoom, and it comes back where the player left it.
#pragma once

#include "camera_input/camera/machine_camera_view.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class OrbitCameraView : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<OrbitCameraView>& fields);

    IconId GetIconId() const override { return IconId::Joystick; }
    void UpdateView(float dt) override;
    void OnActivated() override;
    void OnDrag(float dx, float dy) override;
    void OnPinch(float a, float b) override;

    /// Whose heading the orbit starts from.
    Ref<Transform> referenceTransform;
    float yawGain = 1.0f;
    float yawRate = 0.3f;

protected:
    /// Tilting is this much slower than turning.
    float pitchShare = 0.5f;
    float Heading() const;
};

} // namespace sitework
