// Marks a piece of a machine that its highlight view draws while the machine is highlighted, such as the handle that a
// mission points at.
#include "machines/parts/highlight_target.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine_services.h"

namespace sitework {
namespace {

constexpr int kHighlightGroup = 0;

} // namespace

bool HighlightTarget::Setup() {
    if (!includeInHighlight) {
        return false;
    }
    drawable = GetComponent<Renderer>();
    if (!drawable) {
        Log::Error(GetGameObject(), "The highlighted piece {} has nothing to draw", GetGameObject().Name());
        return false;
    }
    return true;
}

void HighlightTarget::Show() {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world; world && drawable) {
        world->AddHighlightObject(drawable, kHighlightGroup);
    }
}

void HighlightTarget::Hide() {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world; world && drawable) {
        world->RemoveHighlightObject(drawable);
    }
}

void HighlightTarget::DescribeFields(FieldTable<HighlightTarget>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("includeInHighlight", &HighlightTarget::includeInHighlight);
}

SITEWORK_COMPONENT(HighlightTarget);

} // namespace sitework
