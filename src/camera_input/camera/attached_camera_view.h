/// The ride-along view: the camera rig hangs on the view itself, in a cab or on a boom, and neither orbits nor zooms.
#pragma once

#include "camera_input/camera/machine_camera_view.h"
#include "engine_api/objects/ref.h"
#include "ui/icons/icon_id.h"

#include <vector>

namespace sitework {

class Renderer;

class AttachedCameraView final : public MachineCameraView {
public:
    static void DescribeFields(FieldTable<AttachedCameraView>& fields);

    AttachedCameraView() { attachPivot = true; }

    IconId GetIconId() const override { return IconId::AttachedView; }
    void OnActivated() override;
    void OnDeactivated() override;

    /// What the view looks through rather than at, such as a cab's tinted glass: not drawn while the view is in use.
    /// From outside the glass darkens what lies behind it as tinted glass does; from the driver's seat it would lay
    /// its tint over the whole road.
    std::vector<Ref<Renderer>> lookedThrough;

protected:
    void Awake() override;

private:
    void ShowLookedThrough(bool shown);
};

} // namespace sitework
