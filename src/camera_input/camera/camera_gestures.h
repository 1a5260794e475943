/// The player's camera gestures in the game scene: each one goes to the camera mode that is on (the showroom, the
/// free flight, the map) or else to the view of the controlled machine that the camera follows.
#pragma once

namespace sitework {

class GameCameraController;
struct GestureMotion;
struct GesturePoint;

class CameraGestures {
public:
    explicit CameraGestures(GameCameraController& controller) : controller(controller) {}
    CameraGestures(const CameraGestures&) = delete;
    CameraGestures& operator=(const CameraGestures&) = delete;

    /// Listens to the player's input, when there is one.
    void Hook();
    /// One finger is dragging over the world just now.
    static bool IsDragActive();

    void OnPinch(const GestureMotion& motion);
    void OnPinchStarted(const GestureMotion& motion);
    void OnDrag(const GestureMotion& motion);
    void OnTwoFingerDrag(const GestureMotion& motion);
    void OnTap(const GesturePoint& point);
    void OnPress(const GesturePoint& point);
    void OnRelease(const GesturePoint& point);

private:
    GameCameraController& controller;
};

} // namespace sitework
