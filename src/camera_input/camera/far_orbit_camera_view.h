/// A wide view from the side-rear at the farthest distance; it tilts ten times slower than it turns.
#pragma once

#include "camera_input/camera/orbit_camera_view.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class FarOrbitCameraView final : public OrbitCameraView {
public:
    static void DescribeFields(FieldTable<FarOrbitCameraView>& fields);

    FarOrbitCameraView() { pitchShare = 0.1f; }

    IconId GetIconId() const override { return IconId::FarOrbitView; }
    /// Always starts afresh: far out, 130 degrees round from the heading.
    void OnActivated() override;

private:
    static constexpr float kYawFromHeading = 130.0f;
};

} // namespace sitework
