// A mission step that puts the mission's props or cargo pieces at given poses, registers them with the mission under
// keys and takes them away again at the moment its mode names.
#include "missions/steps/spawn_objects_step.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "world/highlight/highlight_key.h"
#include "world/highlight/highlight_view.h"
#include "world/streaming/prop_colour_variation.h"

namespace sitework {

// Walks parallel lists of resource names, keys, positions and rotations and makes one object per
// name. With `asCargo` the entries become pieces of the cargo manager and their ids are kept;
// otherwise they become objects in the scene, kept by reference. `Despawn` works from these two
// records, so it can take away just what spawning or a restore has put there. The callbacks for
// the end of the step, objective, stage and mission compare `removeMode` with their own moment to
// decide whether to call it.
void SpawnObjectsStep::DescribeFields(FieldTable<SpawnObjectsStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("removeMode", &SpawnObjectsStep::removeMode);
    fields.Add("asCargo", &SpawnObjectsStep::asCargo);
    fields.Add("highlight", &SpawnObjectsStep::highlight);
    fields.Add("pieceValue", &SpawnObjectsStep::pieceValue);
    fields.Add("worldCoordinates", &SpawnObjectsStep::worldCoordinates);
    fields.Add("stripSolidColliders", &SpawnObjectsStep::stripSolidColliders);
    fields.Add("resourceNames", &SpawnObjectsStep::resourceNames);
    fields.Add("keys", &SpawnObjectsStep::keys);
    fields.Add("positions", &SpawnObjectsStep::positions);
    fields.Add("rotations", &SpawnObjectsStep::rotations);
}

// Spawns the whole list in one go, with no frame between entries. The `co_return` is what makes
// this function a coroutine.
Routine SpawnObjectsStep::Execute() {
    for (std::size_t entry = 0; entry < resourceNames.size(); ++entry) {
        SpawnEntry(entry);
    }
    co_return;
}

// Counts the listed names, not the pieces really spawned, so the result is the same before and
// after `Execute`. Paths that end alike add up: "a/pipe" and "b/pipe" give 2 for "pipe". Without
// `asCargo` the result is empty.
CargoCounts SpawnObjectsStep::GetPlacedCargo() const {
    CargoCounts placed;
    if (asCargo) {
        for (const std::string& path : resourceNames) {
            placed[CargoNameOf(path)] += 1;
        }
    }
    return placed;
}

// Keeps what follows the last slash: "cargo/wood/plank" gives "plank", and a path without a slash
// is returned whole.
std::string SpawnObjectsStep::CargoNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SpawnObjectsStep::SpawnEntry(std::size_t entry) {
    // Lists shorter than the names give the origin and no key.
    const Vector3 localPosition = entry < positions.size() ? positions[entry] : Vector3::Zero();
    const Quaternion localRotation = entry < rotations.size() ? rotations[entry] : Quaternion::Identity();
    const std::string key = entry < keys.size() ? keys[entry] : std::string();
    Vector3 position = localPosition;
    Quaternion rotation = localRotation;
    // Local poses follow the step's object: with it at (10, 0, 0), unrotated and unscaled, a local
    // (1, 0, 2) becomes (11, 0, 2). The object's rotation stands on the left so that the local one
    // is applied within its frame.
    if (!worldCoordinates) {
        const Transform& frame = GetTransform();
        position = frame.TransformPoint(localPosition);
        rotation = frame.Rotation() * localRotation;
    }
    const std::string& path = resourceNames[entry];

    if (asCargo) {
        const Ref<CargoManager> manager = CargoManager::Instance();
        if (!manager) {
            return;
        }
        const std::string cargoName = CargoNameOf(path);
        // The id the manager answers is kept, so that a piece spawned without a key can still be taken away.
        const std::string id =
            manager->SpawnMarkedPiece(cargoName, key, GetName(), GetMissionName(), position, rotation, pieceValue);
        // An id is recorded once even if the manager answers it for several entries, so `Despawn`
        // releases and destroys it once.
        if (!id.empty() && std::find(spawnedCargoIds.begin(), spawnedCargoIds.end(), id) == spawnedCargoIds.end()) {
            spawnedCargoIds.push_back(id);
        }
        return;
    }

    const Ref<GameObject> object = SpawnPrefab(path, position, rotation);
    if (!object) {
        return;
    }
    // A prop that comes in several colours is placed through its variation, which paints it one of them.
    if (const Ref<PropColourVariation> variation = object->GetComponent<PropColourVariation>()) {
        variation->SetPose(position, rotation);
        variation->ApplyRandomColour();
    }
    object->GetTransform().SetParent(GetTransform(), true);
    if (const Ref<Mission> mission = GetOwner()) {
        mission->RegisterObject(object, key);
    }
    spawnedObjects.push_back(object);
    if (stripSolidColliders) {
        for (const Ref<Collider>& collider : object->GetComponentsInChildren<Collider>(true)) {
            // Triggers stay, so the prop no longer blocks anything but can still be noticed by
            // what enters it.
            if (!collider->IsTrigger()) {
                DestroyImmediate(collider);
            }
        }
    }
    if (highlight) {
        if (const Ref<HighlightView> view = HighlightView::Instance()) {
            for (const Ref<MeshFilter>& filter : object->GetComponentsInChildren<MeshFilter>(true)) {
                view->AddHighlightObject(filter, static_cast<HighlightKey>(kHighlightGroup));
            }
        }
    }
}

// Returns none, with a log line, when the path has no prefab. A cargo prefab becomes a managed
// piece only if there is a manager that knows its definition; otherwise it is a plain copy like
// any other prop.
Ref<GameObject> SpawnObjectsStep::SpawnPrefab(const std::string& path, const Vector3& position,
                                              const Quaternion& rotation) {
    const Ref<GameObject> prefab = Resources::LoadPrefab(path);
    if (!prefab) {
        Log::Info("{}: there is no prefab {}", GetDebugText(), path);
        return nullptr;
    }
    const Ref<CargoComponent> template_ = prefab->GetComponent<CargoComponent>();
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (template_ && manager && manager->FindDefinition(template_->cargoName)) {
        // A cargo prefab becomes a managed piece, with an object at once however far the player is.
        // Bound to the mission, so that its end takes the piece away with the rest of the mission's cargo.
        const std::string id =
            manager->CreateInstance(template_->cargoName, {}, GetName(), GetMissionName(), position, rotation, 0.0f);
        const Ref<CargoInstance> instance = manager->FindPiece(id);
        Ref<CargoComponent> component = instance ? instance->component : nullptr;
        // The piece can exist without an object in the scene. The caller needs one to parent,
        // register and highlight, so it is made here.
        if (instance && !component) {
            component = manager->SpawnObject(*instance, false);
        }
        return component ? Ref<GameObject>(component->GetGameObject()) : nullptr;
    }
    return Instantiate(prefab, position, rotation);
}

// Modes with a lower value count too: a `StageEnd` mode also removes at the mission's end, in case
// the stage's end never came. This relies on the enum's values rising from earlier moments to
// later ones. `None` is ruled out by itself, so its number does not matter.
bool SpawnObjectsStep::RemovesAt(StepCloseMode moment) const {
    return removeMode != StepCloseMode::None &&
           static_cast<std::int32_t>(removeMode) <= static_cast<std::int32_t>(moment);
}

// Both branches empty their list at the end, so when several callbacks reach this in turn, the
// later calls find nothing left to do.
void SpawnObjectsStep::Despawn() {
    const Ref<Mission> mission = GetOwner();
    if (asCargo) {
        const Ref<CargoManager> manager = CargoManager::Instance();
        for (const std::string& id : spawnedCargoIds) {
            if (id.empty()) {
                continue;
            }
            if (mission) {
                // The mission lets go of the id before the piece behind it is destroyed.
                mission->ReleaseKey(id, false);
            }
            if (manager) {
                manager->DestroyPiece(id);
            }
        }
        spawnedCargoIds.clear();
        return;
    }
    const Ref<HighlightView> view = highlight ? HighlightView::Instance() : nullptr;
    const Ref<CargoManager> manager = CargoManager::Instance();
    for (const Ref<GameObject>& object : spawnedObjects) {
        if (!object) {
            continue;
        }
        if (view) {
            for (const Ref<MeshFilter>& filter : object->GetComponentsInChildren<MeshFilter>(true)) {
                view->RemoveHighlightObject(filter);
            }
        }
        // A managed piece leaves the cargo manager with its object.
        const Ref<CargoComponent> piece = object->GetComponent<CargoComponent>();
        // The id is copied now because the component may be gone once the object is released.
        const std::string pieceId = piece ? piece->id : std::string();
        if (mission) {
            // The last argument is true only for a plain prop. The object of a managed piece is
            // left to `DestroyPiece` below, so that it is not destroyed from two sides.
            mission->ReleaseObject(object, true, pieceId.empty());
        } else if (pieceId.empty()) {
            Destroy(object);
        }
        if (!pieceId.empty() && manager) {
            manager->DestroyPiece(pieceId);
        }
    }
    spawnedObjects.clear();
}

// An exact match is enough here: a step cut short before this call is caught up by `RemovesAt`
// when the stage or the mission ends.
void SpawnObjectsStep::OnFinished() {
    if (removeMode == StepCloseMode::StepEnd) {
        Despawn();
    }
}

void SpawnObjectsStep::OnObjectiveEnd(EndKind /*kind*/) {
    if (removeMode == StepCloseMode::ObjectiveEnd) {
        Despawn();
    }
}

Routine SpawnObjectsStep::StageEndRoutine(EndKind kind) {
    // Objects meant to outlive a skipped stage are made even when the step never ran.
    if (kind == EndKind::StageEndedNow && GetState() == StepState::Pending && removeMode == StepCloseMode::MissionEnd) {
        // Only a pending step gets here, so one that already ran does not place its objects twice.
        Routine spawn = Execute();
        co_await spawn;
    }
    if (RemovesAt(StepCloseMode::StageEnd)) {
        Despawn();
    }
    co_await NextFrame();
}

void SpawnObjectsStep::OnMissionEnd(EndKind /*kind*/) {
    if (RemovesAt(StepCloseMode::MissionEnd)) {
        Despawn();
    }
}

// Removes in every mode, `None` included, so that a step played again does not put a second set on
// top of the first.
void SpawnObjectsStep::OnReset() {
    Despawn();
}

// Cargo pieces are not spawned again, only found by the step and mission names they were marked
// with, which lets `Despawn` reach them. Props are made anew if they would still be standing at
// this point of the mission. A missing stage or objective counts as idle.
Routine SpawnObjectsStep::RestoreRoutine() {
    if (asCargo) {
        if (const Ref<CargoManager> manager = CargoManager::Instance()) {
            spawnedCargoIds = manager->FindPiecesMarkedFor(GetName(), GetMissionName());
        }
        co_return;
    }
    const Ref<MissionStage> stage = GetStage();
    const MissionStageState stageState = stage ? stage->GetState() : MissionStageState::Idle;
    const bool stageEnded = stageState == MissionStageState::Completed || stageState == MissionStageState::Failed ||
                            stageState == MissionStageState::PartlyCompleted;
    const Ref<MissionObjective> objective = GetParentObjective();
    const ObjectiveRunState objectiveState = objective ? objective->GetState() : ObjectiveRunState::Idle;
    bool respawn = false;
    // Once the stage has ended, only props that last until the mission's end come back. Before
    // that it depends on the objective: while it is still idle, a `StepEnd` prop stays away but an
    // `ObjectiveEnd` prop returns, and once it is done neither does. The remaining modes return as
    // long as the stage has not ended.
    if (stageEnded) {
        respawn = removeMode == StepCloseMode::MissionEnd;
    } else if (removeMode == StepCloseMode::StepEnd) {
        respawn = objectiveState == ObjectiveRunState::Active;
    } else if (removeMode == StepCloseMode::ObjectiveEnd) {
        respawn = objectiveState != ObjectiveRunState::Done;
    } else {
        respawn = true;
    }
    if (respawn) {
        Routine spawn = Execute();
        co_await spawn;
    }
}

SITEWORK_COMPONENT(SpawnObjectsStep);

} // namespace sitework
