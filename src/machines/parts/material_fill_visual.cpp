// The heap of loose material shown in a bucket or a load bed: the container's fill, 0 to 1, drives the heap's scale
// through three curves and its pose between two; the kind of material picks its texture, and an empty container hides
// it.
#include "machines/parts/material_fill_visual.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "ground/render/ground_renderer.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"

#include <stdexcept>

namespace sitework {

// Ties the scale, pose and look of a heap to how full a container is. `OnInitialize` finds the
// container and the renderer and applies the first value; after that `Update` reads the container
// again. Both go through `ApplyValue`, which in play hands on to `UpdateTexture`, where the
// renderer is touched only when the load state changes. Without a container the heap stays as it
// was placed. The machine's id goes into the log messages here, and is 0 without a record.
int MaterialFillVisual::MachineId() const {
    const Ref<MachineRecord> record = GetMachine().GetRecord();
    return record ? record->id : 0;
}

void MaterialFillVisual::OnInitialize() {
    // A named object without a container is a set-up error and throws; no object at all is
    // allowed, and leaves the visual idle.
    if (containerObject) {
        container = containerObject->GetComponent<IMaterialContainer>();
        if (!container) {
            throw std::invalid_argument(fmt::format("'{}' of the fill visual '{}' holds no material container",
                                                    containerObject->Name(), Name()));
        }
    } else {
        Log::Info("The fill visual '{}' of machine {} shows no container", Name(), MachineId());
    }
    renderer = GetGameObject().GetComponent<Renderer>();
    hasRenderer = static_cast<bool>(renderer);
    if (!hasRenderer) {
        Log::Error(GetGameObject(), "The fill visual of machine {} has no renderer", MachineId());
    }
    ApplyValue(kFromContainer);
}

void MaterialFillVisual::Update() {
    // The container changes by digging and pouring, which tell nobody: follow it each frame.
    if (container) {
        ApplyValue(kFromContainer);
    }
}

// Takes a fill from 0 to 1, or `kFromContainer` to ask the container. A fill passed by a caller
// lasts until the next `Update`, which asks the container again.
void MaterialFillVisual::ApplyValue(float value) {
    if (!container) {
        return;
    }
    if (value == kFromContainer) {
        lastValue = kFromContainer;
        value = container->GetFillRatio();
    }
    // The position blends below are unclamped, so this keeps an overfull container within its
    // ranges.
    value = Mathf::Clamp01(value);
    currentScale = {scaleCurveX.Evaluate(value), scaleCurveY.Evaluate(value), scaleCurveZ.Evaluate(value)};
    Transform& transform = GetTransform();
    transform.SetLocalScale(currentScale);
    // In each range x is the place when empty and y the place when full: 0.2 to 0.6 at half fill
    // gives 0.4.
    transform.SetLocalPosition({Mathf::LerpUnclamped(positionRangeX.x, positionRangeX.y, value),
                                Mathf::LerpUnclamped(positionRangeY.x, positionRangeY.y, value),
                                Mathf::LerpUnclamped(positionRangeZ.x, positionRangeZ.y, value)});
    transform.SetLocalRotation(Quaternion::Lerp(rotationFrom, rotationTo, value));
    if (Application::IsPlaying()) {
        UpdateTexture();
    }
}

void MaterialFillVisual::UpdateTexture() {
    const int state = container->GetLoadState();
    if (hasRenderer && renderer && state != lastState) {
        if (state != 0) {
            if (const Ref<GroundRenderer> ground = GroundRenderer::Instance()) {
                for (const GroundTypeLook& look : ground->groundTypes) {
                    if (look.Matches(state)) {
                        // Shown only once a type matches: a state with no matching type leaves the
                        // renderer as it was.
                        renderer->SetEnabled(true);
                        // The last entry of the type is the one that stays.
                        if (look.textureStandard) {
                            renderer->GetMaterial()->SetMainTexture(look.textureStandard);
                        }
                        // Set even without a texture: if two entries match and only the first has
                        // one, its texture stays with the second's color.
                        renderer->GetMaterial()->SetColor(look.color);
                    }
                }
            } else {
                // With no ground renderer to ask, the heap shows in the material it already has.
                renderer->SetEnabled(true);
            }
        } else {
            renderer->SetEnabled(false);
        }
    }
    // Kept even when no type matched, so the search runs again only after the state changes.
    lastState = state;
}

void MaterialFillVisual::DescribeFields(FieldTable<MaterialFillVisual>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("containerObject", &MaterialFillVisual::containerObject);
    fields.Add("scaleCurveX", &MaterialFillVisual::scaleCurveX);
    fields.Add("scaleCurveY", &MaterialFillVisual::scaleCurveY);
    fields.Add("scaleCurveZ", &MaterialFillVisual::scaleCurveZ);
    fields.Add("positionRangeX", &MaterialFillVisual::positionRangeX);
    fields.Add("positionRangeY", &MaterialFillVisual::positionRangeY);
    fields.Add("positionRangeZ", &MaterialFillVisual::positionRangeZ);
    fields.Add("rotationFrom", &MaterialFillVisual::rotationFrom);
    fields.Add("rotationTo", &MaterialFillVisual::rotationTo);
}

SITEWORK_MACHINE_PART(MaterialFillVisual);

} // namespace sitework
