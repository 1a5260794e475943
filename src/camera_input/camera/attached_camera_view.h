/// The ride-along view: the camera rig hangs on the view itself, in a cab or on a boom, and neither orbits nor zooms.
#pragma once

#include "camera_input/camera/machine_camera_view.h"

namespace sitework {

class AttachedCameraView final : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<AttachedCameraView>& fields);

    AttachedCameraView() { attachPivot = true; }

    int GetIconId() const override { return kIconId; }
    void OnActivated() override;

protected:
    void Awake() override;

private:
    static constexpr int kIconId = 193;
};

} // namespace sitework
