// Answers the machines for the world around them: it lowers the ground under a machine, hands its paint the
// reflection cube and passes its highlighted parts and stage previews on to the highlight view.
#include "world/environment/machine_world_service.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "machines/core/machine_services.h"
#include "world/environment/environment_reflections.h"
#include "world/highlight/highlight_key.h"
#include "world/highlight/highlight_mesh_layer.h"
#include "world/highlight/highlight_view.h"

namespace sitework {

namespace {
/// The stage preview's group for the parts that a refused state shows.
constexpr std::int32_t kRefusedPoseGroup = 1;

Ref<MeshFilter> FilterOf(const Ref<Renderer>& renderer) {
    return renderer ? renderer->GetGameObject().GetComponent<MeshFilter>() : Ref<MeshFilter>();
}
} // namespace

EngineStatic<MachineWorldService::Ground> MachineWorldService::ground;

MachineWorldService::MachineWorldService(EnvironmentReflections& reflections) : reflections(reflections) {
    MachineServices::Get().world = this;
}

MachineWorldService::~MachineWorldService() {
    if (MachineServices::Get().world.Get() == static_cast<IMachineWorld*>(this)) {
        MachineServices::Get().world = {};
    }
}

// ---- The ground ------------------------------------------------------------------------------------------------

float MachineWorldService::GroundCellSize() {
    return ground->cellSize ? ground->cellSize() : 0.0f;
}

void MachineWorldService::LowerGroundTo(const Vector3& point, float height) {
    if (ground->lowerTo) {
        ground->lowerTo(point, height);
    }
}

// ---- The paint -------------------------------------------------------------------------------------------------

std::shared_ptr<Texture> MachineWorldService::GetEnvironmentTexture() {
    return reflections.GetCubemap(0);
}

// ---- The stage preview -----------------------------------------------------------------------------------------

void MachineWorldService::ShowStagePreview() {
    if (const Ref<HighlightView> view = HighlightView::Instance()) {
        view->ShowStagePreview();
    }
}

void MachineWorldService::AddStagePreviewObject(const Ref<GameObject>& object) {
    const Ref<HighlightView> view = HighlightView::Instance();
    if (!view || !object) {
        return;
    }
    if (const Ref<MeshFilter> filter = object->GetComponent<MeshFilter>()) {
        view->AddStagePreviewObject(*filter, kRefusedPoseGroup);
    }
}

void MachineWorldService::AddStagePreviewMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& pose, int group) {
    if (const Ref<HighlightView> view = HighlightView::Instance(); view && mesh) {
        view->AddStagePreviewMesh(mesh, pose, group);
    }
}

bool MachineWorldService::ClearStagePreview() {
    const Ref<HighlightView> view = HighlightView::Instance();
    if (!view || !view->stagePreviewLayer) {
        return false;
    }
    // A preview on screen ends with its fade; one only filled is emptied, and a highlight of the groups that shows
    // meanwhile keeps its look.
    if (view->IsStagePreviewShown()) {
        view->EndStagePreview();
    } else {
        view->stagePreviewLayer->Clear();
    }
    return true;
}

// ---- The highlight groups --------------------------------------------------------------------------------------

void MachineWorldService::AddHighlightObject(const Ref<Renderer>& renderer, int group) {
    if (const Ref<HighlightView> view = HighlightView::Instance()) {
        if (const Ref<MeshFilter> filter = FilterOf(renderer)) {
            view->AddHighlightObject(filter, static_cast<HighlightKey>(group));
        }
    }
}

void MachineWorldService::RemoveHighlightObject(const Ref<Renderer>& renderer) {
    if (const Ref<HighlightView> view = HighlightView::Instance()) {
        if (const Ref<MeshFilter> filter = FilterOf(renderer)) {
            view->RemoveHighlightObject(filter);
        }
    }
}

} // namespace sitework
