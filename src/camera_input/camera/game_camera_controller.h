/// The one camera controller of the game scene. It owns the main camera, the interface camera and the camera rig
/// (a pivot that the orbit places and turns, with the main camera as its child), runs exactly one camera mode each
/// frame, caches the pose and frustum of the frame for everybody else, and routes the player's camera gestures to
/// the view of the controlled machine that it follows.
#pragma once

#include "camera_input/camera/camera_free_flight.h"
#include "camera_input/camera/camera_frustum.h"
#include "camera_input/camera/camera_gestures.h"
#include "camera_input/camera/camera_map_view.h"
#include "camera_input/camera/camera_showroom_view.h"
#include "camera_input/camera/map_view_settings.h"
#include "camera_input/camera/resolution_scaler.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/event.h"
#include "engine_api/objects/subscription.h"
#include "foundation/core/manager.h"
#include "machines/core/i_machine_camera.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sitework {

class Camera;
class CameraCollision;
class IShowroomRig;
class MachineCameraView;
class Transform;
struct InGameChangedArgs;
struct MachineStateChangedArgs;

class GameCameraController final : public Manager<GameCameraController>, public IMachineCamera {
public:
    /// A camera mode: called once a frame with the frame's delta time.
    using CameraMode = std::function<void(float)>;
    using ViewList = std::vector<Ref<MachineCameraView>>;
    using ViewMap = std::map<int, ViewList>;

    /// How the pull-in is found.
    enum CollisionKind { kNoCollision = 0, kLinecastCollision = 1, kMultiHitCollision = 2 };

    static void DescribeFields(FieldTable<GameCameraController>& fields);
    /// Called once the camera has taken its pose for the frame, so that what is drawn after it (the lights' halos)
    /// follows within the same frame; put in by the halos while they live.
    static void SetPoseFollower(Delegate<void()> follower);
    static bool HasPoseFollower(const Delegate<void()>& follower);

    GameCameraController();
    ~GameCameraController() override;

    // ---- For everybody: the cameras and the pose of the last late update ------------------------------------------

    static Ref<Camera> GetCamera();
    /// Switches the game's camera on for a game that starts, before the world streams about it (the main camera is
    /// the one the world's streamers look through), after a game left had it switched off.
    static void ShowWorld();
    static Ref<Camera> GetUiCamera();
    static Vector3 GetCameraPosition();
    static Vector3 GetCameraForward();
    /// Scripted camera moves: 1 smoothstep, 2 smootherstep, 3 quadratic, 4 cubic, 5 sine in-out, 6 sine out, any
    /// other kind linear; over the clamped fraction elapsed / duration.
    static float EaseProgress(int kind, float elapsed, float duration);
    /// Moves the controlled machine and lets the camera catch up at once; ends a frame later.
    static Routine TeleportMachineRoutine(int flags, int reason, Vector3 position, Quaternion rotation);

    // ---- View choice ----------------------------------------------------------------------------------------------

    static void SetCameraViews(const ViewMap& views);
    /// 0 is the controlled machine's state. A state without views gives an empty list.
    static ViewList GetViewsForState(int state);
    static void SelectView(const Ref<MachineCameraView>& view);
    static void SelectDefaultView();
    static void ChooseView(bool reactivateCurrent, int viewId);
    void ActivateView(MachineCameraView& view);

    // ---- Machines ask through this --------------------------------------------------------------------------------

    void SetCameraPoints(Machine& machine, const CameraPoints& points) override;
    void ShowParkedView(Machine& machine) override;
    void CompleteFollowStep() override { FollowViewStep(1.0f); }
    void TurnBehindMachine() override;

    // ---- Modes ----------------------------------------------------------------------------------------------------

    Ref<MachineCameraView> GetTarget() const { return targetView; }
    bool HasTarget() const { return hasTarget; }
    void SetTarget(const Ref<MachineCameraView>& view);
    /// The free-fly view is on.
    bool IsAlternateView() const { return freeFlight.IsActive(); }
    bool FliesFree() const override { return freeFlight.IsActive(); }
    /// The developer's free flight (`CameraFreeFlight`).
    void ToggleView() { freeFlight.ToggleView(); }
    void FreeFlyStep(float dt) { freeFlight.FreeFlyStep(dt); }
    void InitFreeFlyAngles() { freeFlight.InitFreeFlyAngles(); }
    float GetFreeFlyYaw() const { return freeFlight.GetFreeFlyYaw(); }
    float GetFreeFlyPitch() const { return freeFlight.GetFreeFlyPitch(); }
    static bool IsStreamingFrozen() { return CameraFreeFlight::IsStreamingFrozen(); }
    CameraFrustum& GetFrustum() { return frustum; }
    ResolutionScaler& GetResolutionScaler() { return resolutionScaler; }
    /// Refused with an error while another pushed mode runs, unless the override lock is set.
    void PushCameraMode(CameraMode mode, bool hideHud, bool useUnscaledTime, bool focus);
    /// While locked, pushed modes replace each other without saving; unlocking ends the pushed mode.
    void SetOverrideLock(bool locked);
    bool IsModePushed() const { return modePushed; }
    /// A pushed shot that hid the HUD keeps it hidden until the camera is given back, whatever closes meanwhile.
    bool HoldsHudHidden() const { return modePushed && pushedHidesHud; }
    /// Raised with the new answer of `HoldsHudHidden` each time it changes, for what goes away with the HUD.
    static Event<bool>& HudHoldChanged();
    bool HasMode() const { return static_cast<bool>(mode); }
    /// True when the interface camera's state changed.
    bool SetUiCameraEnabled(bool enabled);
    void ApplyPose(std::optional<Vector3> position, std::optional<Quaternion> rotation);
    void SetRollWithSteering(bool on) { rollWithSteering = on; }
    /// The steering axis that the roll follows.
    void SetSteeringAxisName(std::string name) { steeringAxisName = std::move(name); }
    float GetSmoothedSteering() const { return steeringSmoothed; }
    /// Puts the pivot back at the rig's origin; the ride-along view uses it.
    void ResetPivotLocal();
    /// The once-a-frame work; the manager framework calls them once the game is in game.
    void LateTick();
    void UpdateSteeringSmoothing();

    // ---- The orbit, which the views steer -------------------------------------------------------------------------

    float GetYawTarget() const { return yawTarget; }
    void SetYawTarget(float value) { yawTarget = value; }
    float GetPitchTarget() const { return pitchTarget; }
    void SetPitchTarget(float value) { pitchTarget = value; }
    float GetPitch() const { return pitch; }
    float GetYaw() const { return yaw; }
    float GetDistance() const { return distance; }
    float GetDistanceTarget() const { return distanceTarget; }
    void SetDistance(float value) { distance = distanceTarget = value; }
    void SetYaw(float value) { yaw = yawTarget = value; }
    void SnapYaw() { yaw = yawTarget; }
    void SetOrbitImmediate(float pitchValue, float yawValue, float distanceValue);
    /// With `clampOnly` the pitch target is kept between the view's lowest pitch at this distance and the top;
    /// without, pitch and target drop to that lowest pitch.
    void ClampPitch(bool clampOnly);
    void Zoom(float amount);
    void RotateYaw(float amount, float gain);
    void RotatePitch(float amount, float gain);
    void SmoothPitch(float t);
    void SmoothYaw(float yawValue, float t);
    /// Turns the pivot by at most `rate` × 5 degrees toward the orbit: a step a call, not a second.
    void RotatePivot(float rate);
    void PlacePivot(float dt);
    /// A view taken up: the pitch drops to the lowest at this distance and the pivot stands on the orbit at once.
    void SettleOrbit();
    /// One frame of a view that eases the pivot after the orbit: the pitch at 3 × `dt`, then the turn and the place.
    void EaseOrbit(float dt);
    Vector3 ComputeCameraPosition(float dt);
    Vector3 ComputeCollisionOffset(CollisionKind kind, const Vector3& desired);
    /// The farthest that the camera may come in from `desired` toward the view, when the obstructions would pull
    /// it in by `pullIn`: the view lies in its own machine, whose colliders the casts see past, and a camera pulled
    /// in up to an obstruction next to the machine would stand inside it. It keeps out of the machine's bounds as far
    /// as it keeps off a wall, but never comes past the first obstruction on its line to do so. Where nothing stands
    /// on the line and only the near plane's corners meet something that close to the machine, it comes in only as
    /// far as what they meet beyond the bounds asks.
    float MostPullIn(const Vector3& desired, float pullIn);
    /// The follow mode.
    void FollowViewStep(float dt);
    bool IsInsideGeometry() const { return insideGeometry; }
    Quaternion GetOrbitRotation() const { return orbitRotation; }
    Ref<Transform> GetPivot() const;

    // ---- The map view ---------------------------------------------------------------------------------------------

    /// The look down on the town (`CameraMapView`); the scene's mode switch turns it on and off.
    void SetMapView(bool on) { map.SetMapView(on); }
    void FocusMapOn(const Vector3& point, float zoom) { map.FocusMapOn(point, zoom); }
    void MapViewStep(float dt) { map.MapViewStep(dt); }
    bool IsMapViewActive() const { return map.IsActive(); }
    /// The share of the way from the nearest to the farthest map zoom, 0 to 1.
    float GetMapZoomShare() const { return Mathf::InverseLerp(mapView.zoomMin, mapView.zoomMax, distance); }
    /// Raised in each frame of the map view in which the camera looks within a degree of north: the map's markers
    /// start their work then.
    Event<>& OnMapFacingNorth() { return map.OnFacingNorth(); }

    // ---- The showroom -----------------------------------------------------------------------------------------------

    /// The showroom view (`CameraShowroomView`); the showroom sets its rig while it lives, and turns the view on
    /// and off as it opens and closes.
    void SetShowroomRig(Ref<IShowroomRig> rig) { showroom.SetShowroomRig(std::move(rig)); }
    void SetShowroomView(bool on) { showroom.SetShowroomView(on); }
    void ShowroomViewStep(float dt) { showroom.ShowroomViewStep(dt); }
    bool IsShowroomViewActive() const { return showroom.IsActive(); }
    float GetShowroomSpot() const { return showroom.GetShowroomSpot(); }
    static void SetShowroomCloseUp(bool on) { CameraShowroomView::SetShowroomCloseUp(on); }
    static bool IsShowroomCloseUp() { return CameraShowroomView::IsShowroomCloseUp(); }

    // ---- Gestures -------------------------------------------------------------------------------------------------

    /// The player's gestures reach the modes and the followed view through this.
    CameraGestures& GetGestures() { return gestures; }
    /// One finger is dragging over the world just now.
    bool IsDragActive() const { return CameraGestures::IsDragActive(); }

    // ---- Scene settings -------------------------------------------------------------------------------------------

    Ref<Camera> uiCamera;
    Ref<Camera> mainCamera;
    Ref<Transform> pivot;
    Ref<CameraCollision> collision;
    ResolutionScaler resolutionScaler;
    /// The stored resolution level and the view distance reach the scaler and the camera through this.
    Subscription graphicsSubscription;
    /// A resized window draws at its full size until the stored resolution level is set for its new size.
    Subscription windowSubscription;
    /// The player's camera-follow option reaches the roll with the steering through this.
    Subscription optionsSubscription;
    bool rollWithSteering = false;
    float steeringSmoothingRate = 10.0f;
    float steeringDeadZone = 0.05f;
    float maxPitch = 60.0f;
    bool collisionEnabled = true;
    bool useLinecastCollision = true;
    bool overlapTestEnabled = true;
    float linecastMargin = 0.5f;
    float pullInMargin = 0.5f;
    float cameraRadius = 0.1f;
    /// How far the camera keeps its centre off what it stands against: its width.
    float CameraWidth() const { return 2 * cameraRadius; }
    /// Shadows reach this share of the far clip, so that near machines keep crisp shadows.
    float shadowDistanceShare = 0.25f;
    MapViewSettings mapView;
    /// Per second: how fast the showroom camera and its look point ease.
    float showroomFollowRate = 1.0f;
    /// Per second: how fast the showroom camera turns toward a close-up target.
    float showroomTurnRate = 2.0f;
    /// Metres a second of the free flight without boost.
    float freeFlySpeed = 15.0f;

protected:
    void Awake() override;
    Routine OnInitialize() override;
    /// Out of the game the world is neither followed nor drawn: the slot screen shows what it shows at first start.
    Routine Deactivate() override;
    void OnDestroy() override;

private:
    friend class CameraFreeFlight;
    friend class CameraGestures;
    friend class CameraMapView;
    friend class CameraShowroomView;

    void OnInGameChanged(const InGameChangedArgs& args);
    /// The main camera's far clip and the shadows' reach from the view distance level, when the level is not the
    /// one the camera already stands at.
    void ApplyViewDistance();
    void OnWindowResized();
    void OnMachineStateChanged(const MachineStateChangedArgs& args);
    void TickMode(float dt);
    void InstallFollowMode();
    /// Back from a mode of its own to following the machine: the camera and the pivot at the rig's origin, and the
    /// orbit behind the machine as the view starts it.
    void ResetOrbitToView();
    static int CurrentMachineState();
    static Ref<Machine> ControlledMachine();

    CameraFrustum frustum;
    float steeringSmoothed = 0;
    std::string steeringAxisName = "Horizontal";
    Ref<MachineCameraView> targetView;
    ViewMap viewsByState;
    Ref<Machine> viewMachine;
    bool hasTarget = false;
    CameraMode mode;
    CameraMode savedMode;
    float savedFieldOfView = 60.0f;
    bool modePushed = false;
    bool pushedUsesUnscaledTime = false;
    bool pushedHidesHud = false;
    bool overrideLock = false;
    bool ticking = false;
    /// The view distance level the camera's far clip stands for; the scene's own far clip stands for the start level.
    std::int32_t viewDistanceLevel = 0;

    float pitch = 0;
    float pitchTarget = 0;
    float yaw = 0;
    float yawTarget = 0;
    float distance = 0;
    float distanceTarget = 0;
    Vector3 targetPosition;
    Quaternion orbitRotation = Quaternion::Identity();
    Vector3 cameraPosition;
    bool insideGeometry = false;
    float pullInDistance = 0;

    Vector3 cachedPosition;
    Vector3 cachedForward;

    CameraFreeFlight freeFlight{*this};
    CameraMapView map{*this};
    CameraShowroomView showroom{*this};
    CameraGestures gestures{*this};
};

} // namespace sitework
