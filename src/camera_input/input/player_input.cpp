// The scene's one input manager: it owns the axis mapper that every machine and on-screen control reads and writes,
// turns the device's tilt into smoothed steering values, hosts the per-frame work of the input controls, turns the
// touch gestures into the game's own callbacks (drag, pinch, tap, press, release), opens the context menu of what a
// long press lands on, and tells whether a screen point lies on the interface.
#include "camera_input/input/player_input.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/gestures/long_press_gesture.h"
#include "camera_input/gestures/press_gesture.h"
#include "camera_input/gestures/release_gesture.h"
#include "camera_input/gestures/screen_transform_gesture.h"
#include "camera_input/gestures/standard_input_source.h"
#include "camera_input/gestures/tap_gesture.h"
#include "camera_input/input/tilt_axis_control.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/gui/gui.h"
#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/machine_input.h"
#include "ui/context_menu/context_menu.h"
#include "ui/popups/popup_manager.h"

#include <stdexcept>

namespace sitework {
namespace {

// For accessors that cannot answer without a player input. IsTiltSteering asks Instance() itself,
// because there "none" simply means no.
PlayerInput& Current() {
    const Ref<PlayerInput> input = PlayerInput::Instance();
    if (!input) {
        throw std::logic_error("the player input is asked for while the scene has none");
    }
    return *input;
}

/// A tilt angle as a share of its range, -1 to 1.
float TiltAxis(float angle, float range) {
    // Maps -range to -1, 0 to 0 and +range to 1, and holds angles beyond the range at the ends.
    // With a range of 30, an angle of 15 gives t = 0.75 and so 0.5.
    const float t = range == 0 ? 0.0f : Mathf::Clamp01(Mathf::InverseLerp(-range, range, angle));
    return 2.0f * t - 1.0f;
}

float TiltRange(float maxTilt) {
    // The sensitivity option changes the range and not the angle. A narrower range makes the same
    // tilt steer further: 15 degrees gives 0.5 over a range of 30 but 0.75 over a range of 20.
    return maxTilt - PlayerInput::kTiltDegreesPerSensitivity * static_cast<float>(GameOptions::GetInputSensitivity());
}

} // namespace

void PlayerInput::DescribeFields(FieldTable<PlayerInput>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("inputBlocked", &PlayerInput::inputBlocked);
    fields.Add("tiltControl", &PlayerInput::tiltControl);
    fields.Add("tiltSteerRate", &PlayerInput::tiltSteerRate);
    fields.Add("tiltSteerDeadZone", &PlayerInput::tiltSteerDeadZone);
    fields.Add("dragGesture", &PlayerInput::dragGesture);
    fields.Add("pinchGesture", &PlayerInput::pinchGesture);
    fields.Add("tapGesture", &PlayerInput::tapGesture);
    fields.Add("secondaryTapGesture", &PlayerInput::secondaryTapGesture);
    fields.Add("bugReportTapGesture", &PlayerInput::bugReportTapGesture);
    fields.Add("pressGesture", &PlayerInput::pressGesture);
    fields.Add("longPressGesture", &PlayerInput::longPressGesture);
    fields.Add("releaseGesture", &PlayerInput::releaseGesture);
    fields.Add("forwardTiltOffset", &PlayerInput::forwardTiltOffset);
    fields.Add("sideTiltOffset", &PlayerInput::sideTiltOffset);
    fields.Add("maxForwardTilt", &PlayerInput::maxForwardTilt);
    fields.Add("maxSideTilt", &PlayerInput::maxSideTilt);
    fields.Add("smoothTilt", &PlayerInput::smoothTilt);
}
SITEWORK_COMPONENT(PlayerInput);

// The mapper asks through this object on each read, so a change of inputBlocked counts from the
// next read on. The lambda holds `this`, so the object must stay where it was built.
PlayerInput::PlayerInput() : axisMapper([this] { return inputBlocked; }) {}

PlayerInput::~PlayerInput() = default;

// ---- Static accessors ---------------------------------------------------------------------------------------------

InputAxisMapper& PlayerInput::GetAxisMapper() {
    // The mapper is a member of the player input, so the reference must not be kept beyond that
    // object's life.
    return Current().axisMapper;
}

float PlayerInput::GetTiltAxis(bool sideAxis) {
    const PlayerInput& input = Current();
    return sideAxis ? TiltAxis(input.GetSideTiltAngle(), TiltRange(input.maxSideTilt))
                    : TiltAxis(input.GetForwardTiltAngle(), TiltRange(input.maxForwardTilt));
}

bool PlayerInput::IsDragActive() {
    return Current().dragActive;
}

bool PlayerInput::IsTiltSteering() {
    const Ref<PlayerInput> input = Instance();
    // tiltSensorSeen is set by UpdateTiltSmoothing, so this stays false until that has run and
    // seen a reading other than zero, even in control mode 0.
    return GameOptions::GetControlMode() == 0 && input && input->tiltSensorSeen;
}

bool PlayerInput::IsPointerFreeOfUi(bool flipY, float x, float y) {
    PlayerInput& input = Current();
    // The tests run in order: a busy game counts as covered everywhere, then the Gui windows are
    // asked, and only then are the canvases raycast.
    if (GameFlags::IsBusy()) {
        return false;
    }
    if (flipY) {
        // Turns a y measured from the top into one measured from the bottom: on a screen 1080
        // high, 100 becomes 980.
        y = static_cast<float>(Screen::Height()) - y;
    }
    if (Gui::IsOverWindow({x, y})) {
        return false;
    }
    EventSystem::RaycastAll({x, y}, input.uiRaycastResults);
    if (input.uiRaycastResults.empty()) {
        return true;
    }
    for (const RaycastResult& result : input.uiRaycastResults) {
        if (result.gameObject) {
            // The first hit whose object still exists decides alone; those after it are not looked
            // at. An object on any layer but uiLayer leaves the point free.
            return result.gameObject->Layer() != input.uiLayer;
        }
    }
    // Something was hit but none of the objects exists any more: the point counts as covered.
    return false;
}

// ---- Life cycle ---------------------------------------------------------------------------------------------------

void PlayerInput::Awake() {
    Manager::Awake();
    // Machines reach the mapper through this raw pointer, so OnDestroy has to take it back before
    // the member goes.
    MachineInput::Get().axes = &axisMapper;
    optionsSubscription = GameOptions::Subscribe({this, &PlayerInput::OnOptionChanged});
    // The test captures no instance: it looks up the current player input on each call, and throws
    // through Current() if there is none.
    StandardInputSource::SetPointerTest([](Vector2 point) { return IsPointerFreeOfUi(false, point.x, point.y); });
}

void PlayerInput::OnDestroy() {
    // Cleared only if it is still this object's mapper: another player input may have put its own
    // there already. The pointer test below is guarded for the same reason.
    if (MachineInput::Get().axes == &axisMapper) {
        MachineInput::Get().axes = nullptr;
    }
    if (Instance().Get() == this) {
        StandardInputSource::SetPointerTest({});
    }
    // The channel does not belong to this object and would go on calling it after its end.
    EventChannelRegistry::LongPressGesture -= {this, &PlayerInput::OnLongPress};
    Manager::OnDestroy();
}

Routine PlayerInput::OnInitialize() {
    // IsPointerFreeOfUi compares layers with this value, so its answers over canvas objects count
    // on this step having run.
    uiLayer = kInterfaceLayer;
    // Each Subscribe method does nothing when its gesture is not set, so a scene may leave out
    // gestures it does not use. The tilt control is different: OnPrepare and Deactivate throw
    // without it.
    SubscribeDrag(true);
    SubscribePinch(true);
    SubscribeTap(true);
    SubscribeSecondaryTap(true);
    SubscribeBugReportTap(true);
    SubscribePress(true);
    SubscribeLongPress(true);
    SubscribeRelease(true);
    sideTiltFilter = SmoothingFilter(kTiltTimeConstant);
    forwardTiltFilter = SmoothingFilter(kTiltTimeConstant);
    co_return;
}

void PlayerInput::OnOptionChanged(GameOption option) {
    // Only the control scheme is copied out to the machines. The control mode and the sensitivity
    // are read from GameOptions at each use, so they need no handling here.
    if (option == GameOption::ControlScheme) {
        MachineInput::Get().controlLayout = GameOptions::GetControlScheme();
    }
}

Routine PlayerInput::OnPrepare() {
    // Tilt is sampled from here until Deactivate removes the update; outside that span the filters
    // and tiltSensorSeen keep their last values.
    AddUpdate({this, &PlayerInput::UpdateTiltSmoothing});
    if (!tiltControl) {
        throw std::logic_error("the player input has no tilt control to set up");
    }
    tiltControl->Init();
    co_return;
}

Routine PlayerInput::Deactivate() {
    RemoveUpdate({this, &PlayerInput::UpdateTiltSmoothing});
    if (!tiltControl) {
        throw std::logic_error("the player input has no tilt control to hide");
    }
    tiltControl->HideInTiltMode();
    // The routine finishes a frame after the control is hidden, so whoever waits for it goes on no
    // sooner than that.
    co_await WaitOneFrame();
}

// ---- Tilt ---------------------------------------------------------------------------------------------------------

void PlayerInput::UpdateTiltSmoothing() {
    const Vector3 acceleration = Input::Acceleration();
    // A real sensor always feels gravity; a device without one reports nothing at all.
    tiltSensorSeen = tiltSensorSeen || acceleration != Vector3::Zero();
    const float dt = Time::DeltaTime();
    // The filters run even when smoothTilt is off, so switching it on takes up a current value and
    // not a stale one. The z reading serves forward tilt and x serves side tilt.
    forwardTiltFilter.Update(dt, acceleration.z);
    sideTiltFilter.Update(dt, acceleration.x);
}

float PlayerInput::GetForwardTiltAngle() const {
    const float tilt = smoothTilt ? forwardTiltFilter.Value() : Input::Acceleration().z;
    // The reading is taken as an angle in radians: 0.5 becomes about 28.6 degrees, and the offset
    // is then added in degrees.
    return tilt * kDegreesPerRadian + forwardTiltOffset;
}

float PlayerInput::GetSideTiltAngle() const {
    const float tilt = smoothTilt ? sideTiltFilter.Value() : Input::Acceleration().x;
    return tilt * kDegreesPerRadian + sideTiltOffset;
}

// ---- Gesture wiring -----------------------------------------------------------------------------------------------

void PlayerInput::SubscribeDrag(bool subscribe) {
    if (!dragGesture) {
        return;
    }
    // A listener is the pair of object and method. Building each one once keeps the add and remove
    // branches in step, since a removal has to name the same pair that was added.
    const Event<>::Listener started{this, &PlayerInput::OnDragStarted};
    const Event<>::Listener changed{this, &PlayerInput::OnDragChanged};
    const Event<>::Listener completed{this, &PlayerInput::OnDragCompleted};
    if (subscribe) {
        dragGesture->transformStarted.Add(started);
        dragGesture->transformed.Add(changed);
        dragGesture->transformCompleted.Add(completed);
    } else {
        dragGesture->transformStarted.Remove(started);
        dragGesture->transformed.Remove(changed);
        dragGesture->transformCompleted.Remove(completed);
    }
}

void PlayerInput::SubscribePinch(bool subscribe) {
    if (!pinchGesture) {
        return;
    }
    // The end of a pinch is not listened to: unlike the drag, which has dragActive, a pinch leaves
    // no state here to clear.
    const Event<>::Listener started{this, &PlayerInput::OnPinchGestureStarted};
    const Event<>::Listener changed{this, &PlayerInput::OnPinchChanged};
    if (subscribe) {
        pinchGesture->transformStarted.Add(started);
        pinchGesture->transformed.Add(changed);
    } else {
        pinchGesture->transformStarted.Remove(started);
        pinchGesture->transformed.Remove(changed);
    }
}

void PlayerInput::SubscribeTap(bool subscribe) {
    if (!tapGesture) {
        return;
    }
    const Event<>::Listener listener{this, &PlayerInput::OnTapped};
    subscribe ? tapGesture->tapped.Add(listener) : tapGesture->tapped.Remove(listener);
}

void PlayerInput::SubscribeSecondaryTap(bool subscribe) {
    if (!secondaryTapGesture) {
        return;
    }
    const Event<>::Listener listener{this, &PlayerInput::OnSecondaryTapped};
    subscribe ? secondaryTapGesture->tapped.Add(listener) : secondaryTapGesture->tapped.Remove(listener);
}

void PlayerInput::SubscribeBugReportTap(bool subscribe) {
    if (!bugReportTapGesture) {
        return;
    }
    const Event<>::Listener listener{this, &PlayerInput::OnBugReportTapped};
    subscribe ? bugReportTapGesture->tapped.Add(listener) : bugReportTapGesture->tapped.Remove(listener);
}

void PlayerInput::SubscribePress(bool subscribe) {
    if (!pressGesture) {
        return;
    }
    const Event<>::Listener listener{this, &PlayerInput::OnPressed};
    subscribe ? pressGesture->pressed.Add(listener) : pressGesture->pressed.Remove(listener);
}

void PlayerInput::SubscribeLongPress(bool subscribe) {
    if (!longPressGesture) {
        return;
    }
    // Long presses arrive through the shared event channel and not from an event of the gesture
    // itself; the reference only decides whether to listen.
    if (subscribe) {
        EventChannelRegistry::LongPressGesture += {this, &PlayerInput::OnLongPress};
    } else {
        EventChannelRegistry::LongPressGesture -= {this, &PlayerInput::OnLongPress};
    }
}

void PlayerInput::SubscribeRelease(bool subscribe) {
    if (!releaseGesture) {
        return;
    }
    const Event<>::Listener listener{this, &PlayerInput::OnReleased};
    subscribe ? releaseGesture->released.Add(listener) : releaseGesture->released.Remove(listener);
}

// ---- Gesture handlers ---------------------------------------------------------------------------------------------

void PlayerInput::OnDragStarted() {
    // A finger that has dragged past the drag's threshold holds nothing still, however slowly it moved and however
    // few frames its press's time took: its long press is over.
    if (longPressGesture && dragGesture->NumTouches() > 0) {
        longPressGesture->Cancel();
    }
    // Only a drag that starts with exactly one finger counts as active. A turn of the wheel raises
    // the same event with no finger down, so it neither sets this nor ends a long press. A second
    // finger that joins later does not clear it.
    if (GameFlags::AllowsVehicleControls() && dragGesture->NumTouches() == 1) {
        dragActive = true;
    }
}

void PlayerInput::OnDragChanged() {
    if (!GameFlags::AllowsVehicleControls()) {
        return;
    }
    const ScreenTransformGesture& gesture = *dragGesture;
    const Vector2 position = gesture.NormalizedScreenPosition();
    // The first part is the change since the last update and the second the place now, both in
    // normalised screen units: from x = 0.50 to 0.55 the change is 0.05.
    const GestureMotion motion{position - gesture.PreviousNormalizedScreenPosition(), position};
    // The real touches are counted here, not FingerCount(), which calls a wheel turn two fingers;
    // so the wheel raises neither drag event.
    const int fingers = gesture.NumTouches();
    if (fingers == 1) {
        dragged.Raise(motion);
    } else if (fingers >= 2) {
        twoFingerDragged.Raise(motion);
    }
}

void PlayerInput::OnDragCompleted() {
    // Cleared whatever the game flags say, so a drag still ends when the vehicle controls were
    // switched off in the middle of it.
    dragActive = false;
}

GestureMotion PlayerInput::PinchMotion() const {
    // The scale becomes a signed amount around 0 in x, with y unused. Fingers going from 200 to
    // 220 pixels apart give a factor of 1.1 and so 0.05; a factor of 0.9 gives -0.05.
    return {{(pinchGesture->DeltaScale() - 1.0f) * 0.5f, 0.0f}, pinchGesture->NormalizedScreenPosition()};
}

void PlayerInput::OnPinchGestureStarted() {
    // The mouse wheel pinches with no finger down: it counts as two.
    if (!GameFlags::AllowsVehicleControls() || pinchGesture->FingerCount() < 2) {
        return;
    }
    if (PopupManager::Instance()) {
        PopupManager::CloseContextMenu();
    }
    // The gesture raises its start and its first change from the same update, so pinchStarted and
    // the first pinched carry the same motion. A listener that applied both would count it twice.
    pinchStarted.Raise(PinchMotion());
}

void PlayerInput::OnPinchChanged() {
    if (GameFlags::AllowsVehicleControls() && pinchGesture->FingerCount() >= 2) {
        pinched.Raise(PinchMotion());
    }
}

void PlayerInput::OnTapped() {
    if (GameFlags::AllowsVehicleControls()) {
        // Taps, presses and releases pass on a position in pixels, unlike the normalised positions
        // of drags and pinches.
        tapped.Raise({tapGesture->ScreenPosition()});
    }
}

void PlayerInput::OnSecondaryTapped() {
    if (GameFlags::AllowsVehicleControls()) {
        secondaryTapped.Raise({secondaryTapGesture->ScreenPosition()});
    }
}

void PlayerInput::OnBugReportTapped() {
    // There may be no popup manager in the scene; the tap is then dropped.
    if (GameFlags::AllowsVehicleControls() && PopupManager::Instance()) {
        PopupManager::OpenBugReport();
    }
}

void PlayerInput::OnPressed() {
    // A stricter or different condition than the vehicle controls that the other gestures ask for,
    // so a press can be reported without a tap following it, and the other way round.
    if (GameFlags::IsInGameOnly()) {
        pressed.Raise({pressGesture->ScreenPosition()});
    }
}

void PlayerInput::OnReleased() {
    // Raised under every condition, so what began with a press can end even if the game's state
    // changed in between. Listeners must therefore accept a release that had no press before it.
    released.Raise({releaseGesture->ScreenPosition()});
}

void PlayerInput::OnLongPress(const LongPressGestureArgs& args) {
    if (!GameFlags::IsInGameOnly()) {
        return;
    }
    // Anywhere on the screen: near an edge the menu moves in until the whole of it shows, still naming what was
    // pressed.
    const Vector2 position{args.x, args.y};
    switch (static_cast<LongPressGesture::Phase>(args.state)) {
    case LongPressGesture::Phase::Began:
        // What lies under the finger is remembered now and compared when the press is recognised.
        // If nothing is there, no menu opens.
        longPressTarget = PickAtScreenPoint(position.x, position.y);
        if (longPressTarget) {
            PopupManager::OpenContextMenuAt(position);
        }
        return;
    case LongPressGesture::Phase::Recognized: {
        // Picked afresh, because the finger, the camera or the object may have moved during the
        // press. The menu opens for a target only if it is the one the press began on; two misses
        // do not count as a match, since the target must exist.
        const Ref<IContextMenuProvider> target = PickAtScreenPoint(position.x, position.y);
        if (target && target == longPressTarget) {
            PopupManager::OpenContextMenu(target);
            return;
        }
        longPressTarget = {};
        PopupManager::CloseContextMenu();
        return;
    }
    // The remembered target can stay: the next Began overwrites it before it is compared again.
    case LongPressGesture::Phase::Failed: PopupManager::CloseContextMenu(); return;
    }
}

// ---- Picking ------------------------------------------------------------------------------------------------------

Ref<IContextMenuProvider> PlayerInput::PickAtScreenPoint(float x, float y) {
    // Emptied first, so that a pick that throws below leaves no earlier target behind.
    pickResult = {};
    const Ref<Camera> camera = GameCameraController::GetCamera();
    if (!camera) {
        throw std::logic_error("a screen point is picked while there is no game camera");
    }
    lastPickRay = camera->ScreenPointToRay({x, y});
    // Without a layer configuration the ray may hit any layer.
    const LayerMask mask = PhysicsLayerConfig::Instance() ? PhysicsLayerConfig::GetPickingMask() : LayerMask::All();
    // The hits are written into the member buffer pickHits, so its size bounds how many can be
    // returned, and the span is good only until the next pick writes over it.
    const std::span<RaycastHit> hits = Physics::RaycastNonAlloc(lastPickRay, pickHits, kPickDistance, {mask});
    pickColliders.clear();
    // The colliders are handed over in the order of the hits, without sorting by distance here;
    // choosing among them is left to PickProvider.
    for (const RaycastHit& hit : hits) {
        pickColliders.push_back(hit.collider);
    }
    pickResult = ContextMenu::PickProvider(pickColliders);
    return pickResult;
}

} // namespace sitework
