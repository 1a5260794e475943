/// The game camera in the showroom: it eases along the showroom's paths, which a drag moves it round, or to the
/// nearer close-up spot while the close-up is shown. A mode of the camera controller, whose camera it moves.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <utility>

namespace sitework {

class GameCameraController;
class IShowroomRig;
struct GestureMotion;

class CameraShowroomView {
public:
    explicit CameraShowroomView(GameCameraController& controller) : controller(controller) {}
    CameraShowroomView(const CameraShowroomView&) = delete;
    CameraShowroomView& operator=(const CameraShowroomView&) = delete;

    /// The showroom that the view follows; the showroom sets it while it lives.
    void SetShowroomRig(Ref<IShowroomRig> rig) { showroomRig = std::move(rig); }
    /// Takes the camera to the showroom's paths, or back to the machine.
    void SetShowroomView(bool on);
    /// The showroom mode, on unscaled time: eases along the path, or to the nearer close-up spot.
    void ShowroomViewStep(float dt);
    /// A one-finger drag moves the camera round the paths, but not in the close-up.
    void Drag(const GestureMotion& motion);
    bool IsActive() const { return showroomViewActive; }
    /// The share of the showroom's paths that the camera stands at, 0 to 1.
    float GetShowroomSpot() const { return showroomSpot; }
    /// Set by the showroom screen while its close-up is shown.
    static void SetShowroomCloseUp(bool on);
    static bool IsShowroomCloseUp();

private:
    GameCameraController& controller;
    Ref<IShowroomRig> showroomRig;
    bool showroomViewActive = false;
    Vector3 showroomLookPoint;
    float showroomSpot = 0;
    /// The camera's field of view as the showroom opened, which it frames the stage with and gives back on closing.
    float framedFieldOfView = 60.0f;
};

} // namespace sitework
