// The cargo manager's part in the missions: display copies of pieces, and the pieces that a mission spawns and marks
// as its own.
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"

namespace sitework {

// ---- Display copies and mission pieces ----------------------------------------------------------------------------

Ref<GameObject> CargoManager::CreateDisplayCopy(std::string_view name) {
    const CargoDefinition* definition = GetDefinition(name);
    if (!definition) {
        return nullptr;
    }
    // A type without a definition returns null silently above, while a missing prefab is logged,
    // since the definition names a path that gave nothing.
    const Ref<GameObject> prefab = Resources::LoadPrefab(definition->prefabPath);
    if (!prefab) {
        Log::Error("Cargo type {} has no prefab at {}", definition->name, definition->prefabPath);
        return nullptr;
    }
    // The changes below are made to this fresh instance, so the loaded prefab keeps its component,
    // colliders and straps for real pieces.
    const Ref<GameObject> copy = Instantiate(prefab);
    const Ref<CargoComponent> component = copy->GetComponent<CargoComponent>();
    if (definition->stripColliders) {
        for (const Ref<Collider>& collider : copy->GetComponentsInChildren<Collider>(true)) {
            if (!collider->IsTrigger()) {
                // Solid colliders go at once, so the copy cannot block or push anything in the
                // same frame; triggers stay and are moved to the display layer instead.
                DestroyImmediate(collider);
            } else {
                collider->GetGameObject().SetLayer(kDisplayLayer);
            }
        }
    } else if (component && component->strapObject) {
        // The straps belong to a piece's state; a copy shows none.
        DestroyImmediate(component->strapObject);
    }
    // Removed last, because the strap branch above still reaches the strap object through it.
    if (component) {
        DestroyImmediate(component);
    }
    return copy;
}

// The copy is made before the piece is touched: when the type has no definition or prefab, the
// result is null and the piece stays where it is. Its pose is read before it is destroyed.
Ref<GameObject> CargoManager::ReplaceWithDisplayCopy(CargoComponent& component, bool destroyPiece) {
    const Ref<GameObject> copy = CreateDisplayCopy(component.cargoName);
    if (!copy) {
        return nullptr;
    }
    const Transform& from = component.GetTransform();
    copy->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    if (destroyPiece) {
        // A piece that the manager finds by its id is removed through the manager; one with no id,
        // or with an id that finds nothing, is a bare scene object and is destroyed directly.
        if (!component.id.empty() && FindPiece(component.id)) {
            DestroyPiece(component.id);
        } else {
            Destroy(component.GetGameObject());
        }
    }
    return copy;
}

// Calling this again with an id already in use makes no second piece: the existing one is marked
// for the given mission and step and moved to the pose, and the name and value arguments are not
// used. An empty id skips the lookup and leads straight to a new piece.
std::string CargoManager::SpawnMarkedPiece(const std::string& name, const std::string& id, const std::string& nodeName,
                                           const std::string& missionName, const Vector3& position,
                                           const Quaternion& rotation, float value) {
    if (const Ref<CargoInstance> existing = id.empty() ? Ref<CargoInstance>() : FindPiece(id)) {
        existing->record.BindToMission(missionName, nodeName);
        existing->SetPose(true, position, rotation);
        return id;
    }
    return CreateInstance(name, id, nodeName, missionName, position, rotation, value);
}

// The result holds copies of the ids, in registry order, so a caller may destroy pieces while it
// walks the list.
std::vector<std::string> CargoManager::FindPiecesMarkedFor(std::string_view nodeName,
                                                           std::string_view missionName) const {
    std::vector<std::string> ids;
    for (const auto& piece : pieces) {
        const CargoRecord& record = piece->record;
        if (record.missionBound && record.stepId == nodeName && record.missionTag == missionName) {
            ids.push_back(record.id);
        }
    }
    return ids;
}

// Two empty names take the mark off; one name is enough to set it. A piece marked with a mission
// and an empty step is therefore still bound, and CargoTrade will not store it. An unknown id does
// nothing.
void CargoManager::MarkPiece(std::string_view id, const std::string& missionName, const std::string& nodeName) {
    const Ref<CargoInstance> piece = FindPiece(id);
    if (!piece) {
        return;
    }
    if (missionName.empty() && nodeName.empty()) {
        piece->record.missionBound = false;
        piece->record.missionTag.clear();
        piece->record.stepId.clear();
    } else {
        piece->record.BindToMission(missionName, nodeName);
    }
}

} // namespace sitework
