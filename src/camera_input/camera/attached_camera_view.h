/// The ride-along view: the camera rig hangs on the view itself, in a cab or on a boom, and neither orbits nor zooms.
#pragma once

#include "camera_input/camera/machine_camera_view.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class AttachedCameraView final : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<AttachedCameraView>& fields);

    AttachedCameraView() { attachPivot = true; }

    IconId GetIconId() const override { return IconId::AttachedView; }
    void OnActivated() override;

protected:
    void Awake() override;

private:
};

} // namespace sitework
