// The one camera controller of the game scene.
#include "camera_input/camera/game_camera_controller.h"

#include "camera_input/camera/camera_collision.h"
#include "camera_input/camera/camera_obstacles.h"
#include "camera_input/camera/machine_camera_view.h"
#include "camera_input/input/player_input.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/config/game_settings.h"
#include "engine_api/input/input.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"
#include "foundation/core/transform_util.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/machine_events.h"
#include "foundation/math/math_util.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "ui/canvas/interface_host.h"
#include "ui/canvas/interface_root.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

namespace {

EngineStatic<Delegate<void()>> poseFollower;

/// The most that one drag or pitch step turns the orbit, in degrees.
constexpr float kMaxTurnStep = 150.0f;
/// Degrees that `RotatePivot` turns per unit of rate.
constexpr float kPivotDegreesPerRate = 5.0f;
/// The rate of a frame's turn of the pivot after the orbit, and of one that reaches it whatever the angle.
constexpr float kPivotFollowRate = 5.0f;
constexpr float kPivotSnapRate = 360.0f;
/// The most that the camera leans with the steering, in degrees: the steering times the top speed alone would turn a
/// road machine's picture on its side.
constexpr float kMostSteeringRoll = 8.0f;
/// The share of the way to its target that the pitch eases per second.
constexpr float kPitchEaseRate = 3.0f;
/// The camera keeps this far above the first surface within `kGroundProbeHeight` over it.
constexpr float kGroundLift = 0.3f;
constexpr float kGroundProbeHeight = 10.0f;
/// Easing rate of the pull-in, per second.
constexpr float kPullInRate = 15.0f;

/// How far along the line from `from` to `to` it leaves the box of a machine's bounds, as a share of the line: over 1
/// when `to` lies in the box, none when the line does not pass through it.
std::optional<float> ShareOutOfBounds(const BoxCollider& bounds, const Vector3& from, const Vector3& to) {
    const Transform& frame = bounds.GetTransform();
    const Vector3 near = frame.InverseTransformPoint(from);
    const Vector3 far = frame.InverseTransformPoint(to);
    const float length = (far - near).Magnitude();
    if (length <= 0) {
        return std::nullopt;
    }
    // Seen back from the far end, the face where the line comes into the box is the one where it leaves it.
    const std::optional<float> back = Bounds(bounds.Center(), bounds.Size()).IntersectRay(Ray(far, near - far));
    if (!back || *back > length) {
        return std::nullopt;
    }
    return 1 - *back / length;
}

} // namespace

void GameCameraController::DescribeFields(FieldTable<GameCameraController>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("uiCamera", &GameCameraController::uiCamera);
    fields.Add("mainCamera", &GameCameraController::mainCamera);
    fields.Add("pivot", &GameCameraController::pivot);
    fields.Add("collision", &GameCameraController::collision);
    fields.Add("rollWithSteering", &GameCameraController::rollWithSteering);
    fields.Add("steeringSmoothingRate", &GameCameraController::steeringSmoothingRate);
    fields.Add("steeringDeadZone", &GameCameraController::steeringDeadZone);
    fields.Add("maxPitch", &GameCameraController::maxPitch);
    fields.Add("freeFlySpeed", &GameCameraController::freeFlySpeed);
    fields.Add("collisionEnabled", &GameCameraController::collisionEnabled);
    fields.Add("useLinecastCollision", &GameCameraController::useLinecastCollision);
    fields.Add("overlapTestEnabled", &GameCameraController::overlapTestEnabled);
    fields.Add("linecastMargin", &GameCameraController::linecastMargin);
    fields.Add("pullInMargin", &GameCameraController::pullInMargin);
    fields.Add("cameraRadius", &GameCameraController::cameraRadius);
    fields.Add("shadowDistanceShare", &GameCameraController::shadowDistanceShare);
    fields.Add("mapView", &GameCameraController::mapView);
    fields.Add("showroomFollowRate", &GameCameraController::showroomFollowRate);
    fields.Add("showroomTurnRate", &GameCameraController::showroomTurnRate);
    fields.Add("resolutionScaler", &GameCameraController::resolutionScaler);
}
SITEWORK_COMPONENT(GameCameraController);

GameCameraController::GameCameraController() = default;

GameCameraController::~GameCameraController() = default;

// ---- Statics ------------------------------------------------------------------------------------------------------

Ref<Camera> GameCameraController::GetCamera() {
    return Instance()->mainCamera;
}

Ref<Camera> GameCameraController::GetUiCamera() {
    return Instance()->uiCamera;
}

Vector3 GameCameraController::GetCameraPosition() {
    return Instance()->cachedPosition;
}

Vector3 GameCameraController::GetCameraForward() {
    return Instance()->cachedForward;
}

float GameCameraController::EaseProgress(int kind, float elapsed, float duration) {
    const float t = Mathf::Clamp01(elapsed / duration);
    switch (kind) {
    case 1: return MathUtil::SmoothStep01(t);
    case 2: return MathUtil::SmootherStep01(t);
    case 3: return MathUtil::EaseInOutQuad(t, 0, 1);
    case 4: return MathUtil::EaseInOutCubic(t, 0, 1);
    case 5: return MathUtil::EaseInOutSine(t, 0, 1);
    case 6: return MathUtil::EaseOutSine(t, 0, 1);
    default: return t;
    }
}

Routine GameCameraController::TeleportMachineRoutine(int flags, int reason, Vector3 position, Quaternion rotation) {
    if (const Ref<Machine> machine = ControlledMachine()) {
        machine->Teleport(flags, reason, position, rotation);
        Instance()->FollowViewStep(1.0f);
    }
    co_await NextFrame();
}

int GameCameraController::CurrentMachineState() {
    const Ref<Machine> machine = ControlledMachine();
    return machine ? machine->GetState() : 0;
}

Ref<Machine> GameCameraController::ControlledMachine() {
    if (Ref<Machine> machine = IMachineFleet::GetCurrentMachine()) {
        return machine;
    }
    // Without a fleet the machine whose views the camera holds is the one in control.
    return Instance() ? Instance()->viewMachine : Ref<Machine>{};
}

// ---- Life cycle ---------------------------------------------------------------------------------------------------

void GameCameraController::Awake() {
    Manager::Awake();
    MachineServices::Get().camera = this;
}

void GameCameraController::OnDestroy() {
    if (MachineServices::Get().camera.Get() == this) {
        MachineServices::Get().camera = {};
    }
    if (HoldsHudHidden()) {
        HudHoldChanged().Raise(false);
    }
    if (ticking) {
        RemoveUpdate({this, &GameCameraController::UpdateSteeringSmoothing});
        RemoveLateUpdate({this, &GameCameraController::LateTick});
    }
    Manager::OnDestroy();
}

Routine GameCameraController::OnInitialize() {
    gestures.Hook();
    if (!mainCamera) {
        mainCamera = Camera::Main();
    }
    resolutionScaler.Init();
    // The level counts steps below the device's own resolution. A device whose list is empty runs at its own.
    graphicsSubscription = GameSettings::Subscribe(
        {this, [this](GraphicsSetting setting) {
             if (setting == GraphicsSetting::ResolutionLevel && !resolutionScaler.levels.empty()) {
                 resolutionScaler.ApplyBelowDefault(GameSettings::GetResolutionLevel());
             } else if (setting == GraphicsSetting::ViewDistance) {
                 ApplyViewDistance();
             }
         }});
    windowSubscription = Screen::WindowResized().Subscribe({this, &GameCameraController::OnWindowResized});
    optionsSubscription = GameOptions::Subscribe({this, [this](GameOption option) {
                                                      if (option == GameOption::CameraFollowsMachine) {
                                                          SetRollWithSteering(GameOptions::GetCameraFollowsMachine());
                                                      }
                                                  }});
    EventChannelRegistry::MachineStateChanged += {this, &GameCameraController::OnMachineStateChanged};
    EventChannelRegistry::InGameChanged += {this, &GameCameraController::OnInGameChanged};
    if (GameFlags::IsInGame()) {
        OnInGameChanged(InGameChangedArgs(true));
    }
    co_return;
}

void GameCameraController::ShowWorld() {
    if (const Ref<GameCameraController> controller = Instance(); controller && controller->mainCamera) {
        controller->mainCamera->SetEnabled(true);
    }
}

Routine GameCameraController::Deactivate() {
    if (ticking) {
        ticking = false;
        RemoveUpdate({this, &GameCameraController::UpdateSteeringSmoothing});
        RemoveLateUpdate({this, &GameCameraController::LateTick});
    }
    if (mainCamera) {
        mainCamera->SetEnabled(false);
    }
    co_return;
}

void GameCameraController::OnWindowResized() {
    if (!resolutionScaler.levels.empty()) {
        resolutionScaler.FollowNativeSize(GameSettings::GetResolutionLevel());
    }
}

void GameCameraController::ApplyViewDistance() {
    const std::int32_t level = GameSettings::GetViewDistance();
    if (level == viewDistanceLevel || !mainCamera) {
        return;
    }
    viewDistanceLevel = level;
    const float farClip = GameSettings::GetFarClipDistance();
    // The map keeps its own reach; the new one is what the view comes back to.
    if (map.IsActive()) {
        map.SetReturnFarClip(farClip);
        return;
    }
    mainCamera->SetFarClipPlane(farClip);
    QualitySettings::Current().shadowDistance = farClip * shadowDistanceShare;
}

void GameCameraController::OnInGameChanged(const InGameChangedArgs& args) {
    if (!args.inGame) {
        return;
    }
    // A developer's flight that the last game was left in ends as this one starts: the camera follows the machine in
    // hand. Until then the flight stands, so that the save on leaving keeps that machine in hand.
    freeFlight.EndLeftOver();
    if (ticking) {
        return;
    }
    ticking = true;
    AddUpdate({this, &GameCameraController::UpdateSteeringSmoothing});
    AddLateUpdate({this, &GameCameraController::LateTick});
}

void GameCameraController::OnMachineStateChanged(const MachineStateChangedArgs& args) {
    if (args.machine && args.machine != ControlledMachine()) {
        return;
    }
    ChooseView(true, 0);
}

Ref<Transform> GameCameraController::GetPivot() const {
    return pivot;
}

// ---- Frame --------------------------------------------------------------------------------------------------------

void GameCameraController::SetPoseFollower(Delegate<void()> follower) {
    *poseFollower = std::move(follower);
}

bool GameCameraController::HasPoseFollower(const Delegate<void()>& follower) {
    return *poseFollower == follower;
}

void GameCameraController::LateTick() {
    const bool unscaled = GameFlags::IsShowroomActive() || (modePushed && pushedUsesUnscaledTime);
    TickMode(unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    if (!mainCamera) {
        return;
    }
    const Transform& cameraTransform = mainCamera->GetTransform();
    cachedPosition = cameraTransform.Position();
    cachedForward = cameraTransform.Forward();
    frustum.Update(*mainCamera);
    (*poseFollower)();
}

void GameCameraController::TickMode(float dt) {
    if (GameFlags::IsBusy() || !GameFlags::IsInGame() || !mode) {
        return;
    }
    mode(dt);
}

void GameCameraController::UpdateSteeringSmoothing() {
    if (map.IsActive()) {
        return;
    }
    const float a = Input::GetAxis(steeringAxisName);
    const float z = steeringDeadZone;
    float c = 0;
    if (Mathf::Abs(a) >= z) {
        c = a > 0 ? (a - z) / (1 - z) : (a + z) / (1 - z);
    }
    // The second remap softens the response once more.
    const float f = c > 0 ? Mathf::InverseLerp(z, 1, c) : -Mathf::InverseLerp(-z, -1, c);
    steeringSmoothed = Mathf::Lerp(steeringSmoothed, f, steeringSmoothingRate * Time::DeltaTime());
}

// ---- Modes --------------------------------------------------------------------------------------------------------

void GameCameraController::InstallFollowMode() {
    mode = [this](float dt) { FollowViewStep(dt); };
}

void GameCameraController::SetTarget(const Ref<MachineCameraView>& view) {
    if (const Ref<MachineCameraView> left = targetView; left && left != view) {
        left->OnDeactivated();
    }
    targetView = view;
    hasTarget = static_cast<bool>(view);
}

Event<bool>& GameCameraController::HudHoldChanged() {
    static Event<bool> changed;
    return changed;
}

void GameCameraController::PushCameraMode(CameraMode newMode, bool hideHud, bool useUnscaledTime, bool focus) {
    if (modePushed && !overrideLock) {
        Log::Error(*this, "a camera mode was pushed while another still runs");
        return;
    }
    const bool heldBefore = HoldsHudHidden();
    if (focus) {
        GameFlags::SetCameraFocusActive(true);
        PopupManager::CloseOpenDialog();
    }
    if (hideHud) {
        if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            host->SetHudVisible(false);
        }
    }
    pushedUsesUnscaledTime = useUnscaledTime;
    pushedHidesHud = hideHud || (overrideLock && pushedHidesHud);
    modePushed = true;
    if (HoldsHudHidden() != heldBefore) {
        HudHoldChanged().Raise(true);
    }
    if (!overrideLock) {
        savedMode = std::move(mode);
        savedFieldOfView = mainCamera ? mainCamera->FieldOfView() : savedFieldOfView;
    }
    mode = std::move(newMode);
}

void GameCameraController::SetOverrideLock(bool locked) {
    overrideLock = locked;
    if (locked) {
        return;
    }
    const bool heldBefore = HoldsHudHidden();
    modePushed = false;
    pushedUsesUnscaledTime = false;
    pushedHidesHud = false;
    if (heldBefore) {
        HudHoldChanged().Raise(false);
    }
    if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
        host->SetHudVisible(true);
    }
    if (savedMode) {
        mode = std::move(savedMode);
        savedMode = nullptr;
        if (mainCamera) {
            mainCamera->SetFieldOfView(savedFieldOfView);
        }
    }
    if (!mode) {
        Log::Error(*this, "the camera lock was released with no mode to return to; following the machine");
        InstallFollowMode();
    }
    GameFlags::SetCameraFocusActive(false);
}

bool GameCameraController::SetUiCameraEnabled(bool enabled) {
    if (!uiCamera || uiCamera->IsEnabled() == enabled) {
        return false;
    }
    uiCamera->SetEnabled(enabled);
    return true;
}

void GameCameraController::ApplyPose(std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    if (!pivot) {
        return;
    }
    if (position) {
        pivot->SetPosition(*position);
    }
    if (rotation) {
        pivot->SetRotation(*rotation);
    }
}

void GameCameraController::ResetOrbitToView() {
    if (mainCamera) {
        TransformUtil::ResetLocal(mainCamera->GetTransform());
    }
    if (pivot) {
        TransformUtil::ResetLocal(*pivot);
    }
    if (targetView) {
        distanceTarget = targetView->maxDistance * 0.5f;
        distance = targetView->maxDistance;
        if (const Ref<Machine> machine = ControlledMachine()) {
            yawTarget = machine->GetBodyTransform().EulerAngles().y;
        }
        pitchTarget = targetView->pitchCurve.Evaluate((targetView->minDistance + targetView->maxDistance) / 2);
    }
}

void GameCameraController::TurnBehindMachine() {
    const Ref<Machine> machine = ControlledMachine();
    if (!machine || !targetView) {
        return;
    }
    yaw = yawTarget = machine->GetBodyTransform().EulerAngles().y;
    FollowViewStep(1.0f);
}

void GameCameraController::ResetPivotLocal() {
    if (pivot) {
        pivot->SetLocalPosition(Vector3::Zero());
        pivot->SetLocalRotation(Quaternion::Identity());
    }
}

// ---- View choice --------------------------------------------------------------------------------------------------

void GameCameraController::SetCameraPoints(Machine& machine, const CameraPoints& points) {
    ViewMap views;
    for (const auto& [state, parts] : points) {
        ViewList& list = views[state];
        for (const Ref<ICameraPointPart>& part : parts) {
            if (auto* view = dynamic_cast<MachineCameraView*>(part.Get())) {
                list.emplace_back(view);
            }
        }
    }
    viewMachine = &machine;
    SetCameraViews(views);
}

void GameCameraController::ShowParkedView(Machine& machine) {
    viewMachine = &machine;
    SelectDefaultView();
}

void GameCameraController::SetCameraViews(const ViewMap& views) {
    Instance()->viewsByState = views;
    ChooseView(false, 0);
}

GameCameraController::ViewList GameCameraController::GetViewsForState(int state) {
    const GameCameraController& self = *Instance();
    const auto found = self.viewsByState.find(state == 0 ? CurrentMachineState() : state);
    return found != self.viewsByState.end() ? found->second : ViewList{};
}

void GameCameraController::SelectView(const Ref<MachineCameraView>& view) {
    GameCameraController& self = *Instance();
    const auto found = self.viewsByState.find(CurrentMachineState());
    if (view && found != self.viewsByState.end() &&
        std::find(found->second.begin(), found->second.end(), view) != found->second.end()) {
        self.ActivateView(*view);
        return;
    }
    Log::Warning(self, "the chosen camera view does not belong to the machine's state {}", CurrentMachineState());
}

void GameCameraController::SelectDefaultView() {
    GameCameraController& self = *Instance();
    const Ref<Machine> machine = ControlledMachine();
    if (!machine) {
        return;
    }
    // The state that the machine starts in when taken over.
    const auto found = self.viewsByState.find(machine->GetDefaultState());
    if (found == self.viewsByState.end()) {
        return;
    }
    for (const Ref<MachineCameraView>& view : found->second) {
        if (view && view->isDefault) {
            self.ActivateView(*view);
            return;
        }
    }
}

void GameCameraController::ChooseView(bool reactivateCurrent, int viewId) {
    GameCameraController& self = *Instance();
    const int state = CurrentMachineState();
    const auto found = self.viewsByState.find(state);
    if (found == self.viewsByState.end()) {
        if (state == Machine::kIdle) {
            SelectDefaultView();
        } else {
            Log::Error(self, "the machine has no camera views for its state {}", state);
        }
        return;
    }
    const ViewList& views = found->second;
    const auto current = std::find_if(views.begin(), views.end(), [](const auto& v) { return v && v->IsCurrent(); });
    const auto firstDefault = std::find_if(views.begin(), views.end(), [](const auto& v) { return v && v->isDefault; });

    if (reactivateCurrent) {
        if (current != views.end()) {
            self.ActivateView(**current);
            return;
        }
        self.SetTarget({});
    }
    // Cycle: from the view after the marked one, to the first with the asked id, or else the next one.
    const auto cycle = [&] {
        const std::size_t start = static_cast<std::size_t>(current - views.begin());
        (*current)->SetCurrent(false);
        std::size_t index = (start + 1) % views.size();
        for (std::size_t step = 0; step < views.size() && views[index]->viewId != viewId; ++step) {
            index = (index + 1) % views.size();
        }
        self.ActivateView(*views[index]);
    };
    // Without a view in use the state's marked view hands on to the next; with one, the state begins at its default.
    // A state with no marked view begins at its default too, so that the camera always has a view to follow.
    if (!self.targetView && current != views.end()) {
        cycle();
        return;
    }
    if (firstDefault != views.end()) {
        self.ActivateView(**firstDefault);
        return;
    }
    if (state == Machine::kIdle) {
        if (current != views.end()) {
            cycle();
        }
        return;
    }
    if (views.empty()) {
        throw std::runtime_error(fmt::format("the machine's state {} has an empty list of camera views", state));
    }
    Log::Error(self, "the machine's state {} has no default camera view; taking its first", state);
    self.ActivateView(*views.front());
}

void GameCameraController::ActivateView(MachineCameraView& view) {
    if (targetView) {
        targetView->SaveOrbit();
    }
    // One view of a state carries the mark: the one in use.
    for (auto& [state, views] : viewsByState) {
        if (std::find(views.begin(), views.end(), Ref<MachineCameraView>(&view)) == views.end()) {
            continue;
        }
        for (const Ref<MachineCameraView>& other : views) {
            if (other) {
                other->SetCurrent(false);
            }
        }
    }
    SetTarget(&view);
    view.SetCurrent(true);
    if (pivot) {
        if (view.attachPivot) {
            TransformUtil::SetParentAndReset(*pivot, &view.GetTransform());
        } else {
            pivot->SetParent(&GetTransform(), true);
        }
    }
    distance = distanceTarget = view.minDistance;
    if (mainCamera) {
        mainCamera->SetFieldOfView(view.fieldOfView);
        // Near machines keep crisp shadows however far the view reaches.
        QualitySettings::Current().shadowDistance = mainCamera->FarClipPlane() * shadowDistanceShare;
    }
    view.OnActivated();
    if (!view.attachPivot) {
        RotatePivot(kPivotFollowRate);
        PlacePivot(0);
    }
    if (!mode) {
        InstallFollowMode();
    }
}

// ---- Orbit --------------------------------------------------------------------------------------------------------

void GameCameraController::SetOrbitImmediate(float pitchValue, float yawValue, float distanceValue) {
    pitch = pitchTarget = pitchValue;
    yaw = yawTarget = yawValue;
    distance = distanceTarget = distanceValue;
}

void GameCameraController::ClampPitch(bool clampOnly) {
    const float lowest = targetView ? targetView->pitchCurve.Evaluate(distance) : 0.0f;
    if (clampOnly) {
        pitchTarget = Mathf::Clamp(pitchTarget, lowest, maxPitch);
    } else {
        pitch = pitchTarget = lowest;
    }
}

void GameCameraController::Zoom(float amount) {
    if (!targetView) {
        return;
    }
    distanceTarget =
        Mathf::Clamp(distanceTarget - targetView->zoomSpeed * amount, targetView->minDistance, targetView->maxDistance);
}

void GameCameraController::RotateYaw(float amount, float gain) {
    // The step is added to where the orbit points now, not to the last target.
    yawTarget = orbitRotation.EulerAngles().y + Mathf::Clamp(amount * gain, -kMaxTurnStep, kMaxTurnStep);
}

void GameCameraController::RotatePitch(float amount, float gain) {
    pitchTarget += Mathf::Clamp(amount * gain, -kMaxTurnStep, kMaxTurnStep);
    const float lowest = targetView ? targetView->pitchCurve.Evaluate(distance) : 0.0f;
    pitchTarget = Mathf::Clamp(pitchTarget, lowest, maxPitch);
}

void GameCameraController::SmoothPitch(float t) {
    if (Mathf::Approximately(pitch, pitchTarget)) {
        pitch = pitchTarget;
    }
    pitch = Mathf::Lerp(pitch, pitchTarget, t);
}

void GameCameraController::SmoothYaw(float yawValue, float t) {
    const Quaternion q = Quaternion::Lerp(orbitRotation, Quaternion::AngleAxis(yawValue, Vector3::Up()), 2 * t);
    yaw = q.EulerAngles().y;
}

void GameCameraController::RotatePivot(float rate) {
    const float step = rate * kPivotDegreesPerRate;
    const Ref<Machine> machine = ControlledMachine();
    if (rollWithSteering && machine && machine->GetState() == Machine::kDriving) {
        const float roll =
            Mathf::Clamp(steeringSmoothed * machine->GetMaxSpeed(), -kMostSteeringRoll, kMostSteeringRoll);
        const Quaternion goal = Quaternion::Euler(pitch, yaw, -roll);
        orbitRotation = Quaternion::RotateTowards(orbitRotation, goal, step);
        if (pivot) {
            pivot->SetRotation(orbitRotation);
        }
        return;
    }
    orbitRotation = Quaternion::RotateTowards(orbitRotation, Quaternion::Euler(pitch, yaw, 0), step);
    if (pivot && !insideGeometry) {
        pivot->SetRotation(orbitRotation);
    }
}

void GameCameraController::PlacePivot(float dt) {
    const Vector3 position = ComputeCameraPosition(dt);
    if (pivot) {
        pivot->SetPosition(position);
    }
}

void GameCameraController::SettleOrbit() {
    ClampPitch(false);
    PlacePivot(0);
    RotatePivot(kPivotSnapRate);
}

void GameCameraController::EaseOrbit(float dt) {
    SmoothPitch(kPitchEaseRate * dt);
    RotatePivot(kPivotFollowRate);
    PlacePivot(dt);
}

Vector3 GameCameraController::ComputeCameraPosition(float /*dt*/) {
    if (targetView) {
        targetPosition = targetView->GetTransform().Position();
    }
    const Vector3 desired = orbitRotation * Vector3(0, 0, -distance) + targetPosition;
    const Vector3 offset =
        ComputeCollisionOffset(useLinecastCollision ? kLinecastCollision : kMultiHitCollision, desired);
    const float pullIn = offset == Vector3::Zero() ? 0.0f : offset.Magnitude() + CameraWidth();

    if (overlapTestEnabled && collision) {
        insideGeometry = collision->CheckOverlap(desired, 2 * cameraRadius);
        if (insideGeometry) {
            return pivot ? pivot->Position() : cameraPosition;
        }
    }
    Vector3 position = desired + offset.Normalized() * std::min(pullIn, MostPullIn(desired, pullIn));
    if (collision) {
        const float lift = collision->TargetLinecast(position + Vector3(0, kGroundProbeHeight, 0), position);
        position += Vector3(0, lift + kGroundLift, 0);
    } else {
        position += Vector3(0, kGroundLift, 0);
    }
    cameraPosition = position;
    return position;
}

float GameCameraController::MostPullIn(const Vector3& desired, float pullIn) {
    const Ref<Machine> machine = targetView ? targetView->GetMachineRef() : Ref<Machine>();
    if (!machine || !machine->boundsCollider) {
        return Mathf::kInfinity;
    }
    const std::optional<float> share = ShareOutOfBounds(*machine->boundsCollider, targetPosition, desired);
    if (!share) {
        return Mathf::kInfinity;
    }
    // As far off the machine's own bounds as the camera keeps off a wall in front of it.
    const float length = (desired - targetPosition).Magnitude();
    const float most = std::max(length - (*share * length + pullInMargin + CameraWidth()), 0.0f);
    if (most >= pullIn || !collision) {
        return most;
    }
    // Where an obstruction stands nearer the machine than that, the camera keeps out of the obstruction first, a
    // camera's width short of it on its line: between the two rather than in a house's wall, whose top would lift
    // it into the roof.
    float beyond = collision->LinecastDistance(targetPosition, desired);
    if (const std::optional<float> entry = CameraObstacles::FirstEntry(targetPosition, desired)) {
        beyond = std::max(beyond, length - *entry);
    }
    if (beyond > 0) {
        return std::max(most, beyond + CameraWidth());
    }
    // Nothing stands on the line itself: only the near plane's corners met something beside it, nearer the machine
    // than the camera may come, such as a parked excavator's bucket hanging over the dozer's cab. Brought in as far as
    // the bounds allow, the camera would stand over the hood behind that very thing; it keeps to what the corners meet
    // from there on out instead.
    if (!pivot) {
        return most;
    }
    const float clearance = collision->NearPlaneClearance(*pivot, desired, targetPosition, length - most);
    return std::min(most, clearance > 0 ? clearance + pullInMargin + CameraWidth() : pullInMargin + CameraWidth());
}

Vector3 GameCameraController::ComputeCollisionOffset(CollisionKind kind, const Vector3& desired) {
    if (!collisionEnabled || !collision || !pivot) {
        return Vector3::Zero();
    }
    if (kind == kLinecastCollision) {
        // The near plane is tested from just short of the first hit, on the machine's side of it: a probe from
        // beyond the hit would start inside a wall thicker than the margin and see nothing.
        const float d = collision->TargetLinecast(targetPosition, desired);
        const float probe =
            d > 0 ? std::max((desired - targetPosition).Magnitude() - d - linecastMargin, 0.0f) : linecastMargin;
        const float clearance = collision->NearPlaneClearance(*pivot, desired, targetPosition, probe);
        pullInDistance = Mathf::Lerp(pullInDistance, clearance + pullInMargin, kPullInRate * Time::DeltaTime());
        return (targetPosition - desired).Normalized() * pullInDistance;
    }
    if (kind == kMultiHitCollision && targetView) {
        // The nearest obstruction on the line from the machine out to the view's farthest distance that lies short
        // of the desired position: the camera comes to it.
        const Vector3 far = targetPosition + (desired - targetPosition).Normalized() * targetView->maxDistance;
        const float desiredSqr = (desired - targetPosition).SqrMagnitude();
        std::optional<Vector3> nearest;
        float nearestSqr = desiredSqr;
        for (const Vector3& point : collision->RaycastAllPoints(targetPosition, far)) {
            const float sqr = (point - targetPosition).SqrMagnitude();
            if (sqr < nearestSqr) {
                nearest = point;
                nearestSqr = sqr;
            }
        }
        if (nearest) {
            return *nearest - desired;
        }
    }
    return Vector3::Zero();
}

void GameCameraController::FollowViewStep(float dt) {
    if (!targetView) {
        return;
    }
    distance = Mathf::Lerp(distance, distanceTarget, targetView->distanceRate * dt);
    targetView->UpdateView(dt);
}

} // namespace sitework
