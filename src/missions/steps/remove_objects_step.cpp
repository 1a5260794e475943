// A mission step that takes away objects the mission holds under keys: props, or cargo pieces through the cargo
// manager.
#include "missions/steps/remove_objects_step.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "missions/runtime/mission.h"
#include "world/highlight/highlight_view.h"

namespace sitework {

void RemoveObjectsStep::DescribeFields(FieldTable<RemoveObjectsStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("keys", &RemoveObjectsStep::keys);
}

Routine RemoveObjectsStep::Execute() {
    const Ref<Mission> mission = GetOwner();
    if (!mission) {
        co_return;
    }
    const Ref<HighlightView> view = HighlightView::Instance();
    const Ref<CargoManager> manager = CargoManager::Instance();
    for (const std::string& key : keys) {
        const Ref<GameObject> object = mission->FindObject(key);
        if (!object) {
            continue;
        }
        if (view) {
            for (const Ref<MeshFilter>& filter : object->GetComponentsInChildren<MeshFilter>(true)) {
                view->RemoveHighlightObject(filter);
            }
        }
        if (const Ref<CargoComponent> piece = object->GetComponent<CargoComponent>()) {
            // The piece's own id: a piece spawned from a prefab got a new one, not its key.
            const std::string id = piece->id.empty() ? key : piece->id;
            mission->ReleaseObject(object, true, false);
            if (manager) {
                manager->DestroyPiece(id);
            }
        } else {
            mission->ReleaseObject(object, true, true);
        }
    }
}

Routine RemoveObjectsStep::RestoreRoutine() {
    Routine remove = Execute();
    co_await remove;
}

SITEWORK_COMPONENT(RemoveObjectsStep);

} // namespace sitework
