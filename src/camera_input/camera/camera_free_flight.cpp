// The developer's free flight of the game camera, and the machine put down where the camera is.
#include "camera_input/camera/camera_free_flight.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/input/player_input.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/screen.h"
#include "foundation/core/transform_util.h"
#include "foundation/math/math_ex.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"

#include <algorithm>

namespace sitework {

namespace {

/// Set while Shift is held in the free flight; reset with the engine.
bool& StreamingFrozen() {
    static EngineStatic<bool> frozen;
    return *frozen;
}

/// Boost -1 to 1 gives half to ten and a half times the speed: b/2 + 10 with any boost, b/2 + 1 without.
float BoostFactor(float boost) {
    return 0.5f * boost + (boost > 0.0f ? 10.0f : 1.0f);
}

} // namespace

bool CameraFreeFlight::IsStreamingFrozen() {
    return StreamingFrozen();
}

void CameraFreeFlight::ToggleView() {
    const Ref<Machine> machine = controller.ControlledMachine();
    if (!freeFlyActive) {
        if (machine) {
            machine->Deactivate();
        }
        InitFreeFlyAngles();
        controller.mode = [this](float dt) { FreeFlyStep(dt); };
        if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
            hud->ShowFreeFlyPanels();
        }
        freeFlyActive = true;
        return;
    }
    Land(machine.Get());
}

void CameraFreeFlight::EndLeftOver() {
    if (freeFlyActive) {
        Land(nullptr);
    }
}

void CameraFreeFlight::Land(Machine* woken) {
    if (controller.mainCamera) {
        TransformUtil::ResetLocal(controller.mainCamera->GetTransform());
    }
    if (woken) {
        woken->Activate();
    }
    controller.InstallFollowMode();
    StreamingFrozen() = false;
    freeFlyActive = false;
}

void CameraFreeFlight::InitFreeFlyAngles() {
    if (!controller.mainCamera) {
        return;
    }
    const Vector3 angles = controller.mainCamera->GetTransform().LocalEulerAngles();
    freeFlyYaw = angles.y;
    freeFlyPitch = std::clamp(-MathEx::WrapAngle180(angles.x), -kFreeFlyPitchLimit, kFreeFlyPitchLimit);
}

void CameraFreeFlight::FreeFlyStep(float dt) {
    if (!freeFlyActive || !controller.mainCamera) {
        return;
    }
    InputAxisMapper& axes = PlayerInput::GetAxisMapper();
    StreamingFrozen() = axes.GetKey(KeyCode::LeftShift);
    const float speed = controller.freeFlySpeed * BoostFactor(axes.GetAxis(kFlyBoostAxis));
    Transform& camera = controller.mainCamera->GetTransform();
    camera.SetPosition(camera.Position() + camera.Forward() * (speed * axes.GetAxis(kFlyForwardAxis) * dt));
    camera.SetPosition(camera.Position() + camera.Right() * (speed * axes.GetAxis(kFlySidewaysAxis) * dt));
    camera.SetPosition(camera.Position() + camera.Up() * (speed * axes.GetAxis(kFlyVerticalAxis) * 0.5f * dt));
    if (axes.GetKeyDown(KeyCode::Space)) {
        FreeFlyTeleport();
    }
}

void CameraFreeFlight::FreeFlyTeleport() {
    const Ref<Machine> machine = controller.ControlledMachine();
    if (!machine) {
        ToggleView();
        return;
    }
    Transform& camera = controller.mainCamera->GetTransform();
    const Vector3 position = camera.Position();
    const Quaternion rotation = camera.Rotation();
    // The machine's bounds, not its origin, land where the camera is: the teleport itself takes off the bounds'
    // centre across the ground, and this the height of it.
    Vector3 size;
    Vector3 centre;
    machine->GetLocalBounds(true, false, size, centre);
    machine->Activate();
    machine->Teleport(Machine::kReset | Machine::kPartsOnly, Machine::kRecovery,
                      position - rotation * Vector3{0.0f, centre.y, 0.0f}, rotation);
    camera.SetPosition(position);
    camera.SetRotation(rotation);
    machine->Deactivate();
    ToggleView();
}

void CameraFreeFlight::FreeFlyLook(const GestureMotion& motion) {
    if (!controller.mainCamera) {
        return;
    }
    freeFlyYaw += motion.delta.x * 0.3f * static_cast<float>(Screen::Width());
    freeFlyPitch = std::clamp(freeFlyPitch + motion.delta.y * 0.3f * static_cast<float>(Screen::Height()),
                              -kFreeFlyPitchLimit, kFreeFlyPitchLimit);
    Transform& camera = controller.mainCamera->GetTransform();
    camera.SetLocalRotation(Quaternion::AngleAxis(freeFlyYaw, Vector3::Up()) *
                            Quaternion::AngleAxis(freeFlyPitch, Vector3::Left()));
    // Never rolled: the world rotation keeps only its pitch and yaw.
    const Vector3 angles = camera.EulerAngles();
    camera.SetEulerAngles({angles.x, angles.y, 0.0f});
}

} // namespace sitework
