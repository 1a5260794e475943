/// The scene's one input manager: it owns the axis mapper that every machine and on-screen control reads and writes,
/// turns the device's tilt into smoothed steering values, hosts the per-frame work of the input controls, turns the
/// touch gestures into the game's own callbacks (drag, pinch, tap, press, release), opens the context menu of what a
/// long press lands on, and tells whether a screen point lies on the interface.
#pragma once

#include "camera_input/camera/gesture_motion.h"
#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/physics/raycast_hit.h"
#include "foundation/core/manager.h"
#include "foundation/math/smoothing_filter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

class IContextMenuProvider;
class LongPressGesture;
class PressGesture;
class ReleaseGesture;
class ScreenTransformGesture;
class TapGesture;
class TiltAxisControl;
struct LongPressGestureArgs;
struct RaycastResult;
enum class GameOption;

class PlayerInput final : public Manager<PlayerInput> {
public:
    /// The layer of the interface objects that keep a touch from the world.
    static constexpr std::int32_t kInterfaceLayer = 5;
    static constexpr std::int32_t kNoLayer = -1;
    static constexpr float kTiltTimeConstant = 0.2f; // seconds
    static constexpr float kDegreesPerRadian = 57.29578f;
    /// Degrees of tilt range given up for each step of the input sensitivity (0 to 10).
    static constexpr float kTiltDegreesPerSensitivity = 2.0f;
    static constexpr std::size_t kPickHitCount = 8;
    static constexpr float kPickDistance = 80.0f; // metres

    PlayerInput();
    ~PlayerInput() override;

    // Editor fields.

    /// While set, every read of the mapper gives 0 and not pressed.
    bool inputBlocked = false;
    Ref<TiltAxisControl> tiltControl;
    /// Factor on the steering speed while steering by tilt, and the input below which it counts as 0.
    float tiltSteerRate = 2.0f;
    float tiltSteerDeadZone = 0.15f;

    // The gestures whose events the manager turns into its callbacks; one left unset is not wired.
    Ref<ScreenTransformGesture> dragGesture;
    Ref<ScreenTransformGesture> pinchGesture;
    Ref<TapGesture> tapGesture;
    Ref<TapGesture> secondaryTapGesture;
    /// Opens the developer bug-report form, where the build allows one.
    Ref<TapGesture> bugReportTapGesture;
    Ref<PressGesture> pressGesture;
    /// Reported on the long-press channel, which the manager listens to.
    Ref<LongPressGesture> longPressGesture;
    Ref<ReleaseGesture> releaseGesture;

    // Sensor settings, degrees.
    float forwardTiltOffset = 0;
    float sideTiltOffset = 0;
    float maxForwardTilt = 42.0f;
    float maxSideTilt = 42.0f;
    /// Read the smoothed accelerometer (true) or the raw one.
    bool smoothTilt = true;

    static void DescribeFields(FieldTable<PlayerInput>& fields);

    // Static accessors; each throws when the scene has no player input, which the engine logs for the caller.

    static InputAxisMapper& GetAxisMapper();
    /// -1 to 1: the sideways tilt when `sideAxis`, else the forward tilt.
    static float GetTiltAxis(bool sideAxis);
    /// A one-finger drag runs.
    static bool IsDragActive();
    /// Whether a screen point, in pixels from the bottom left (from the top with `flipY`), lies clear of the
    /// interface: nothing of it is there, or the topmost element there is on another layer than the blocking one.
    static bool IsPointerFreeOfUi(bool flipY, float x, float y);
    /// Steering by tilt: the control-mode option asks for it and the device has a tilt sensor.
    static bool IsTiltSteering();

    /// The provider of the context menu under a screen point; the highest priority among those the ray meets.
    Ref<IContextMenuProvider> PickAtScreenPoint(float x, float y);

    // The game's gesture callbacks, raised only when someone listens. Motions are in shares of the screen.
    Event<const GestureMotion&>& OnPinch() { return pinched; }
    Event<const GestureMotion&>& OnPinchStarted() { return pinchStarted; }
    Event<const GestureMotion&>& OnDrag() { return dragged; }
    Event<const GestureMotion&>& OnTwoFingerDrag() { return twoFingerDragged; }
    Event<const GesturePoint&>& OnTap() { return tapped; }
    Event<const GesturePoint&>& OnSecondaryTap() { return secondaryTapped; }
    Event<const GesturePoint&>& OnPress() { return pressed; }
    Event<const GesturePoint&>& OnRelease() { return released; }

    InputAxisMapper& Mapper() { return axisMapper; }
    std::int32_t GetUiLayer() const { return uiLayer; }
    const Ray& GetLastPickRay() const { return lastPickRay; }
    bool HasTiltSensor() const { return tiltSensorSeen; }

    /// One frame of tilt smoothing: the filters take the device's acceleration.
    void UpdateTiltSmoothing();
    float GetForwardTiltAngle() const;
    float GetSideTiltAngle() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    void SubscribeDrag(bool subscribe);
    void SubscribePinch(bool subscribe);
    void SubscribeTap(bool subscribe);
    void SubscribeSecondaryTap(bool subscribe);
    void SubscribeBugReportTap(bool subscribe);
    void SubscribePress(bool subscribe);
    void SubscribeLongPress(bool subscribe);
    void SubscribeRelease(bool subscribe);

    void OnDragStarted();
    void OnDragChanged();
    void OnDragCompleted();
    void OnPinchGestureStarted();
    void OnPinchChanged();
    void OnTapped();
    void OnSecondaryTapped();
    void OnBugReportTapped();
    void OnPressed();
    void OnReleased();
    void OnLongPress(const LongPressGestureArgs& args);
    void OnOptionChanged(GameOption option);

    GestureMotion PinchMotion() const;

    InputAxisMapper axisMapper;
    std::vector<RaycastResult> uiRaycastResults;
    std::int32_t uiLayer = kNoLayer;
    bool dragActive = false;
    bool tiltSensorSeen = false;
    SmoothingFilter sideTiltFilter{kTiltTimeConstant};
    SmoothingFilter forwardTiltFilter{kTiltTimeConstant};
    Ref<IContextMenuProvider> pickResult;
    Ref<IContextMenuProvider> longPressTarget;
    Ray lastPickRay;
    std::array<RaycastHit, kPickHitCount> pickHits;
    std::vector<Ref<Collider>> pickColliders;
    Subscription optionsSubscription;

    Event<const GestureMotion&> pinched;
    Event<const GestureMotion&> pinchStarted;
    Event<const GestureMotion&> dragged;
    Event<const GestureMotion&> twoFingerDragged;
    Event<const GesturePoint&> tapped;
    Event<const GesturePoint&> secondaryTapped;
    Event<const GesturePoint&> pressed;
    Event<const GesturePoint&> released;
};

} // namespace sitework
