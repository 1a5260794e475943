/// The game camera's look down on the town for the map: the pivot goes under the controller, the far clip out and
/// the map's hidden layer off; the view pans with a finger, zooms with a pinch and glides to a point asked for. A
/// mode of the camera controller, whose orbit it steers.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class GameCameraController;
class Transform;

class CameraMapView {
public:
    explicit CameraMapView(GameCameraController& controller) : controller(controller) {}
    CameraMapView(const CameraMapView&) = delete;
    CameraMapView& operator=(const CameraMapView&) = delete;

    bool IsActive() const { return mapViewActive; }
    /// Takes the camera up to the look down on the town, or back to the machine.
    void SetMapView(bool on);
    /// Glides the map's focus to a point; a zoom of 0 keeps the zoom. Ignored while the map view is off.
    void FocusMapOn(const Vector3& point, float zoom);
    /// The map mode: pans, then places the camera, on unscaled time.
    void MapViewStep(float dt);
    Event<>& OnFacingNorth() { return mapFacingNorth; }
    /// The far clip the camera takes back when the map closes.
    void SetReturnFarClip(float metres) { savedFarClip = metres; }

private:
    void MapViewPan();
    void MapViewApply(float dt);
    Routine GlideRoutine();

    GameCameraController& controller;
    bool mapViewActive = false;
    /// The pivot's parent while the map view has it under the controller.
    Ref<Transform> savedPivotParent;
    bool pivotReparented = false;
    float savedFarClip = 800.0f;
    Coroutine glideRoutine;
    Event<> mapFacingNorth;
};

} // namespace sitework
