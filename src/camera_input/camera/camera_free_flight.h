/// The developer's free flight of the game camera: the controlled machine is switched off while the camera flies on
/// the fly axes and looks about with a one-finger drag; Space puts the machine down where the camera is and ends
/// the flight. A mode of the camera controller, whose camera it flies.
#pragma once

#include <string_view>

namespace sitework {

class GameCameraController;
class Machine;
struct GestureMotion;

class CameraFreeFlight {
public:
    explicit CameraFreeFlight(GameCameraController& controller) : controller(controller) {}
    CameraFreeFlight(const CameraFreeFlight&) = delete;
    CameraFreeFlight& operator=(const CameraFreeFlight&) = delete;

    /// The named axes of the free flight.
    static constexpr std::string_view kFlyBoostAxis = "FlyBoost";
    static constexpr std::string_view kFlyForwardAxis = "FlyForward";
    static constexpr std::string_view kFlySidewaysAxis = "FlySideways";
    static constexpr std::string_view kFlyVerticalAxis = "FlyVertical";
    /// Degrees of the free flight's look, up or down.
    static constexpr float kFreeFlyPitchLimit = 80.0f;

    bool IsActive() const { return freeFlyActive; }
    /// Into the flight, or out of it back to following the machine.
    void ToggleView();
    /// A flight that a game was left in ends as the next one starts, and the camera follows the machine in hand. The
    /// machine that it flew over went with the game left, so none is woken.
    void EndLeftOver();
    /// The free-fly mode.
    void FreeFlyStep(float dt);
    /// The look of the flight starts from the camera's own yaw and pitch.
    void InitFreeFlyAngles();
    /// A one-finger drag turns the look, never rolled.
    void FreeFlyLook(const GestureMotion& motion);
    float GetFreeFlyYaw() const { return freeFlyYaw; }
    float GetFreeFlyPitch() const { return freeFlyPitch; }
    /// Held Shift while flying: the world's distance culling keeps what it shows. Leaving the flight clears it.
    static bool IsStreamingFrozen();

private:
    void FreeFlyTeleport();
    /// Ends the flight: the camera follows the machine in hand again, and `woken`, if any, takes the controls back.
    void Land(Machine* woken);

    GameCameraController& controller;
    bool freeFlyActive = false;
    float freeFlyYaw = 0.0f;
    float freeFlyPitch = 0.0f;
};

} // namespace sitework
