/// A way of looking at a machine, carried by the machine as one of its parts: orbit freely, follow the heading,
/// ride along, chase the moving vehicle or look from far away. It belongs to the machine states of its state mask;
/// the game camera drives the view that it targets every frame and hands it the player's gestures.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "machines/core/i_camera_point_part.h"
#include "machines/core/machine_component.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class GameCameraController;

class MachineCameraView : public MachineComponent, public ICameraPointPart {
public:
    static void DescribeFields(FieldTable<MachineCameraView>& fields);

    int CameraStateMask() const override { return stateMask; }

    bool IsCurrent() const { return isCurrent; }
    void SetCurrent(bool flag) { isCurrent = flag; }
    /// Keeps the orbit that the camera had, for the views that return to it.
    void SaveOrbit();
    /// The icon of the camera button.
    virtual IconId GetIconId() const = 0;

    // What the follow mode and the gestures call; nothing in the base.
    virtual void UpdateView(float /*dt*/) {}
    virtual void OnActivated() {}
    /// The camera has turned to another view, or to none.
    virtual void OnDeactivated() {}
    virtual void OnPinch(float /*a*/, float /*b*/) {}
    virtual void OnPinchStarted(float /*a*/, float /*b*/) {}
    virtual void OnDrag(float /*dx*/, float /*dy*/) {}
    virtual void OnTwoFingerDrag(float /*a*/, float /*b*/) {}
    virtual void OnTap(float /*x*/, float /*y*/) {}
    virtual void OnPress(float /*x*/, float /*y*/) {}
    virtual void OnRelease(float /*x*/, float /*y*/) {}

    void OnMachineStateChanged(int previousState, int newState) override;

    /// The pivot becomes a child of this view with a zero local pose (ride along).
    bool attachPivot = false;
    int viewId = 99;
    bool isDefault = false;
    /// Also the distance set on activation.
    float minDistance = 4.0f;
    float maxDistance = 25.0f;
    /// Distance change per unit of pinch.
    float zoomSpeed = 1.0f;
    float distanceRate = 0.3f;
    /// The lowest pitch, in degrees, allowed at a distance.
    AnimationCurve pitchCurve;
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;

protected:
    /// The heading, world yaw in degrees, of a transform.
    static float HeadingOf(const Transform& transform);
    static GameCameraController& Controller();
    /// Puts the camera back on the orbit kept by `SaveOrbit` at once; false when none was kept.
    bool RestoreSavedOrbit() const;

private:
    bool isCurrent = false;
    bool hasSavedOrbit = false;
    float savedYawTarget = 0;
    float savedPitchTarget = 0;
    float savedDistance = 0;
};

} // namespace sitework
