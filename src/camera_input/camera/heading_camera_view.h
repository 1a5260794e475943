/// A view whose yaw is tied to the machine's heading plus an offset that the player swings with a drag.
#pragma once

#include "camera_input/camera/machine_camera_view.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class HeadingCameraView final : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<HeadingCameraView>& fields);

    IconId GetIconId() const override { return IconId::HeadingView; }
    void UpdateView(float dt) override;
    void OnActivated() override;
    void OnDrag(float dx, float dy) override;
    void OnPinch(float a, float b) override;
    float GetHeadingOffset() const { return headingOffset; }

    Ref<Transform> referenceTransform;
    /// Degrees from the heading at the start.
    int defaultHeadingOffset = 90;
    float offsetGain = 1.0f;
    float offsetRate = 0.3f;

private:
    float Heading() const;

    float headingOffset = 0;
    float headingOffsetTarget = 0;
};

} // namespace sitework
