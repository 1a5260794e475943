/// The free orbit about a machine: drags turn and tilt it, pinches zoom, and it comes back where the player left it.
#pragma once

#include "camera_input/camera/machine_camera_view.h"

namespace sitework {

class OrbitCameraView : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<OrbitCameraView>& fields);

    int GetIconId() const override { return kIconId; }
    void UpdateView(float dt) override;
    void OnActivated() override;
    void OnDrag(float dx, float dy) override;
    void OnPinch(float a, float b) override;

    /// Whose heading the orbit starts from.
    Ref<Transform> referenceTransform;
    float yawGain = 1.0f;
    float yawRate = 0.3f;

protected:
    static constexpr int kIconId = 190;
    /// Tilting is this much slower than turning.
    float pitchShare = 0.5f;
    float Heading() const;
};

} // namespace sitework
