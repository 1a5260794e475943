// Casts a picture from above onto the ground under a machine without a projector of its own: a child transform spans
// the projection volume, and its world-to-local matrix and the picture go to the shaders as global values, which map
// each world point into the volume's unit cube.
#include "machines/visual/global_projector.h"

#include "data/config/game_settings.h"
#include "engine_api/math/color.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "machines/core/machine_record.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// The fallback material's float that tells its shader which slot the part would use.
constexpr std::string_view kSlotProperty = "projectorSlot";
/// Pixels across the footprint cast by a projector without a picture.
constexpr int kFootprintSize = 64;
/// Darkness at the footprint's middle, and the share of its half-width over which it fades out.
constexpr float kFootprintDarkness = 0.55f;
constexpr float kFootprintFade = 0.35f;

/// A soft dark rectangle that fades to white (no change) at its edges, for a multiplying projection.
std::shared_ptr<Texture> Footprint() {
    static const std::shared_ptr<Texture2D> texture = [] {
        auto made = std::make_shared<Texture2D>(kFootprintSize, kFootprintSize);
        const float half = (kFootprintSize - 1) * 0.5f;
        for (int y = 0; y < kFootprintSize; ++y) {
            for (int x = 0; x < kFootprintSize; ++x) {
                const float edge = 1.0f - std::max(std::abs(x - half), std::abs(y - half)) / half;
                const float shade = Mathf::SmoothStep(0.0f, 1.0f, edge / kFootprintFade) * kFootprintDarkness;
                const float v = 1.0f - shade;
                made->SetPixel(x, y, Color{v, v, v, 1.0f});
            }
        }
        made->SetWrapMode(TextureWrapMode::Clamp);
        made->Apply();
        return made;
    }();
    return texture;
}

PropertyId MatrixSlot(bool second) {
    return second ? ShaderIds::projectorMatrixBId : ShaderIds::projectorMatrixAId;
}

} // namespace

void GlobalProjector::DescribeFields(FieldTable<GlobalProjector>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("projectedTexture", &GlobalProjector::projectedTexture);
    fields.Add("projectorSize", &GlobalProjector::projectorSize);
    fields.Add("projectorOffset", &GlobalProjector::projectorOffset);
    fields.Add("useSecondSlot", &GlobalProjector::useSecondSlot);
}

const Matrix4x4& GlobalProjector::IdentityMatrix() {
    static const Matrix4x4 identity = Matrix4x4::Identity();
    return identity;
}

Vector3 GlobalProjector::VolumeScale(const Vector3& size) {
    // A volume flat along an axis (the default size has no height) has no inverse: the shaders would read NaN.
    const auto atLeast = [](float v) { return std::abs(v) < kCollapsedScale ? kCollapsedScale : v; };
    return {atLeast(size.x), atLeast(size.y), atLeast(size.z)};
}

bool GlobalProjector::IsReflectionOn() {
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    return environment && environment->IsRealtimeReflectionOn();
}

void GlobalProjector::OnInitialize() {
    GameObject& volume = GameObject::Create(std::string(kVolumeName), &GetTransform());
    projectorObject = &volume;
    volume.GetTransform().SetLocalRotation(Quaternion::Identity());
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) {
        Log::Error(*this, "the projector has no mesh of its own to show when it cannot project");
        return;
    }
    fallbackRenderer = GetComponent<Renderer>();
    ShowFallback();
    // The child's unit cube [0, 1]^3 covers the volume.
    volume.GetTransform().SetLocalScale(VolumeScale(projectorSize));
    volume.GetTransform().SetLocalPosition(projectorOffset - projectorSize * 0.5f);
    if (!projectedTexture) {
        projectedTexture = Footprint();
    }
    qualitySubscription = GameSettings::QualityPresetChanged().Subscribe({this, &GlobalProjector::OnQualityChanged});
}

void GlobalProjector::OnDestroy() {
    qualitySubscription = {};
}

void GlobalProjector::ShowFallback() {
    // The shaders leave a slot at identity alone: a projection that is not live leaves no stale picture behind.
    Shader::Globals().SetMatrix(MatrixSlot(useSecondSlot), IdentityMatrix());
    if (!fallbackRenderer) {
        return;
    }
    fallbackRenderer->SetEnabled(true);
    fallbackRenderer->GetMaterial()->SetFloat(Shader::PropertyToID(kSlotProperty), useSecondSlot ? 1.0f : 0.0f);
}

void GlobalProjector::HideFallback() {
    if (fallbackRenderer) {
        fallbackRenderer->SetEnabled(false);
    }
}

void GlobalProjector::PublishTexture() {
    if (GetMachine().machineKind != MachineKind::Articulated) {
        Shader::Globals().SetTexture(ShaderIds::projectorTextureId, projectedTexture);
    }
}

void GlobalProjector::OnMachineLateUpdate() {
    Machine& machine = GetMachine();
    if (machine.IsCarried() || !IsReflectionOn() || !projectorObject) {
        return;
    }
    Transform& volume = projectorObject->GetTransform();
    const float d = Vector3::Dot(Vector3::Up(), volume.Up());
    if (collapsed && d > kUprightCosine) {
        volume.SetLocalScale(VolumeScale(projectorSize));
        collapsed = false;
    } else if (!collapsed && d < kUprightCosine) {
        volume.SetLocalScale(Vector3::One() * kCollapsedScale);
        collapsed = true;
    }
    published = volume.WorldToLocalMatrix();
    Shader::Globals().SetMatrix(MatrixSlot(useSecondSlot), published);

    // A machine with the second-slot feature that hangs on no other machine clears that slot every frame.
    const Ref<MachineRecord> record = machine.GetRecord();
    if (!record) {
        return;
    }
    if (record->builtInFeature != kSecondSlotFeature && !record->HasFeatureLevel(kSecondSlotFeature, 1)) {
        return;
    }
    if (machine.IsAttachedToHost()) {
        return;
    }
    Shader::Globals().SetMatrix(ShaderIds::projectorMatrixBId, IdentityMatrix());
}

void GlobalProjector::OnMachineStateChanged(int /*oldState*/, int newState) {
    if (GetMachine().IsCarried()) {
        return;
    }
    constexpr int kProjectingStates = 2 | 4 | 8;
    if ((newState & ~kProjectingStates) == 0) {
        PublishTexture();
        if (IsReflectionOn()) {
            HideFallback();
        } else {
            ShowFallback();
        }
    }
    if (newState == 0 || newState == 1) {
        ShowFallback();
    }
}

void GlobalProjector::OnQualityChanged(std::int32_t /*preset*/) {
    if (GetMachine().IsCarried()) {
        return;
    }
    if (IsEnabledInMachineState() && IsReflectionOn()) {
        HideFallback();
        PublishTexture();
        return;
    }
    ShowFallback();
}

SITEWORK_MACHINE_PART(GlobalProjector);

} // namespace sitework
