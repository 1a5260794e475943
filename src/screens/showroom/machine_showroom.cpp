// The stage on which a machine of the fleet is shown off, far from the town, while the showroom screen is open: it
// builds the stage and a model of the machine, takes the camera to the stage's paths and the machine out of the
// player's hands, steps through the machines at the depot and gives everything back when it closes.
#include "screens/showroom/machine_showroom.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "foundation/splines/spline_path.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/material_fill_visual.h"
#include "ui/loading/loading_screen.h"

#include <algorithm>

namespace sitework {

namespace {

/// The part of the stage that the machine stands on, turning; without one the machine stands on the stage itself.
constexpr std::string_view kTurntableName = "Turntable";

/// Copies what is drawn of a machine, and nothing of what drives it: the model stands still, touches nothing and
/// never counts as a machine of the fleet. A machine waits at the depot empty, so the heap that a bucket shows of its
/// load is left out: the prefab draws it at its full size.
void CopyVisuals(const Transform& from, Transform& to) {
    for (const Transform* child : from.Children()) {
        const GameObject& source = child->GetGameObject();
        if (!source.IsActiveSelf() || source.GetComponent<MaterialFillVisual>()) {
            continue;
        }
        GameObject& copy = GameObject::Create(std::string(source.Name()), Ref<Transform>(&to));
        Transform& placed = copy.GetTransform();
        placed.SetLocalPosition(child->LocalPosition());
        placed.SetLocalRotation(child->LocalRotation());
        placed.SetLocalScale(child->LocalScale());
        const Ref<MeshFilter> filter = source.GetComponent<MeshFilter>();
        const Ref<MeshRenderer> renderer = source.GetComponent<MeshRenderer>();
        if (filter && renderer && filter->SharedMesh()) {
            copy.AddComponent<MeshFilter>().SetSharedMesh(filter->SharedMesh());
            MeshRenderer& drawn = copy.AddComponent<MeshRenderer>();
            drawn.SetSharedMaterials(renderer->SharedMaterials());
            drawn.SetEnabled(renderer->IsEnabled());
        }
        CopyVisuals(*child, placed);
    }
}

Ref<FleetManager> Fleet() {
    return FleetManager::Instance();
}

/// What the loading screen shows while the town streams in again round the machine: its progress on a plain background.
constexpr std::int32_t kReturnOverlayElements = kLoadingProgressBar | kLoadingPlainBackground;

/// A frame behind the loading screen, which then waits for the town to stream in round the machine again.
Routine ReturnToTown() {
    co_await NextFrame();
}

/// The game's main camera; none before the camera controller has woken.
Ref<Camera> MainCamera() {
    return GameCameraController::Instance() ? GameCameraController::GetCamera() : Ref<Camera>();
}

} // namespace

void MachineShowroom::DescribeFields(FieldTable<MachineShowroom>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Require("cameraPath", &MachineShowroom::cameraPath);
    fields.Require("targetPath", &MachineShowroom::targetPath);
    fields.Require("anchorA", &MachineShowroom::anchorA);
    fields.Require("anchorB", &MachineShowroom::anchorB);
    fields.Require("anchorC", &MachineShowroom::anchorC);
    fields.Require("anchorD", &MachineShowroom::anchorD);
    fields.Add("stagePosition", &MachineShowroom::stagePosition);
    fields.Add("machineOffset", &MachineShowroom::machineOffset);
    fields.Add("stagePath", &MachineShowroom::stagePath);
    fields.Add("backdropColor", &MachineShowroom::backdropColor);
}
SITEWORK_COMPONENT(MachineShowroom);

Routine MachineShowroom::OnInitialize() {
    // The rig is authored around the origin and lives at the stage from now on.
    if (cameraPath && targetPath) {
        for (SplinePath* path : {cameraPath.Get(), targetPath.Get()}) {
            Transform& moved = path->GetTransform();
            moved.SetPosition(moved.Position() + stagePosition);
        }
        MeasurePaths();
    } else {
        Log::Error(*this, "the showroom has no camera or look path");
    }
    for (const Ref<Transform>& anchor : {anchorA, anchorB, anchorC, anchorD}) {
        if (anchor) {
            anchor->SetPosition(anchor->Position() + stagePosition);
        }
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        camera->SetShowroomRig(this);
    }
    co_return;
}

void MachineShowroom::OnDestroy() {
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        camera->SetShowroomRig({});
    }
    ManagerBase::OnDestroy();
}

void MachineShowroom::MeasurePaths() {
    cameraPathLength = cameraPath->BuildDistanceTable(kPathSamples);
    targetPathLength = targetPath->BuildDistanceTable(kPathSamples);
    pathsMeasured = true;
}

Vector3 MachineShowroom::PathPoint(const Ref<SplinePath>& path, float length, float t) const {
    if (!pathsMeasured || !path) {
        return GetTransform().Position();
    }
    return path->GetTransform().TransformPoint(path->GetPointAtDistance(std::clamp(t, 0.0f, 1.0f) * length));
}

Vector3 MachineShowroom::GetCameraPoint(float t) const {
    return PathPoint(cameraPath, cameraPathLength, t);
}

Vector3 MachineShowroom::GetTargetPoint(float t) const {
    return PathPoint(targetPath, targetPathLength, t);
}

Ref<MachineRecord> MachineShowroom::GetPreviewRecord() {
    const Ref<MachineShowroom> showroom = Instance();
    return showroom ? showroom->previewRecord : Ref<MachineRecord>();
}

bool MachineShowroom::Open(Ref<MachineRecord> record) {
    if (isOpen || !record) {
        return false;
    }
    const Ref<GameObject> stagePrefab = Resources::LoadPrefab(stagePath);
    if (!stagePrefab) {
        Log::Error(*this, "the showroom's stage {} is missing", stagePath);
        return false;
    }
    stage = Instantiate(stagePrefab, stagePosition, Quaternion::Identity());
    if (!LoadMachine(record->id)) {
        // Nothing of a showroom that cannot show its machine stays behind.
        Log::Error(*this, "the showroom has no model of machine {}", record->id);
        Destroy(stage);
        stage = {};
        return false;
    }
    if (const Ref<Camera> camera = MainCamera()) {
        savedBackground = camera->BackgroundColor();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(backdropColor);
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        camera->SetShowroomRig(this);
        camera->SetShowroomView(true);
    }
    previewRecord = record;
    if (const Ref<Machine> machine = FleetManager::GetCurrentMachine()) {
        machine->Deactivate();
    }
    isOpen = true;
    return true;
}

void MachineShowroom::Close() {
    if (!isOpen) {
        return;
    }
    if (machinePreview) {
        Destroy(machinePreview);
        machinePreview = {};
    }
    if (stage) {
        Destroy(stage);
        stage = {};
    }
    if (const Ref<Camera> camera = MainCamera()) {
        camera->SetClearFlags(CameraClearFlags::Sky);
        camera->SetBackgroundColor(savedBackground);
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        camera->SetShowroomView(false);
    }
    previewRecord = {};
    if (const Ref<Machine> machine = FleetManager::GetCurrentMachine()) {
        machine->Activate();
    }
    isOpen = false;
    // The camera comes back from far outside the town, whose cells stream in again behind the overlay.
    if (LoadingScreen::Instance()) {
        LoadingScreen::Show(ReturnToTown(), {}, {}, true, kReturnOverlayElements, true);
    }
}

bool MachineShowroom::LoadMachine(std::int32_t id) {
    if (machinePreview) {
        Destroy(machinePreview);
        machinePreview = {};
    }
    const Ref<FleetManager> fleet = Fleet();
    const Ref<GameObject> prefab = fleet ? fleet->LoadPrefab(id) : Ref<GameObject>();
    if (!prefab || !stage) {
        return false;
    }
    Transform& stageTransform = stage->GetTransform();
    Ref<Transform> stand = stageTransform.Find(kTurntableName);
    if (!stand) {
        stand = &stageTransform;
    }
    GameObject& model = GameObject::Create(std::string(prefab->Name()), stand);
    model.GetTransform().SetPosition(stageTransform.TransformPoint(machineOffset));
    model.GetTransform().SetRotation(stageTransform.Rotation());
    CopyVisuals(prefab->GetTransform(), model.GetTransform());
    machinePreview = &model;
    return true;
}

Ref<MachineRecord> MachineShowroom::Step(int direction) {
    const Ref<FleetManager> fleet = Fleet();
    if (!fleet) {
        return previewRecord;
    }
    const std::vector<Ref<MachineRecord>>& depot = fleet->GetFleetList().atDepot;
    const auto count = static_cast<int>(depot.size());
    if (count <= 1) {
        return previewRecord;
    }
    const auto found = std::find(depot.begin(), depot.end(), previewRecord);
    const int index = found == depot.end() ? -1 : static_cast<int>(found - depot.begin());
    int next = 0;
    if (direction > 0) {
        next = (index + 1) % count;
    } else {
        next = index <= 0 ? count - 1 : index - 1;
    }
    previewRecord = depot[static_cast<std::size_t>(next)];
    LoadMachine(previewRecord->id);
    return previewRecord;
}

Ref<MachineRecord> MachineShowroom::ShowNext() {
    return Step(1);
}

Ref<MachineRecord> MachineShowroom::ShowPrevious() {
    return Step(-1);
}

} // namespace sitework
