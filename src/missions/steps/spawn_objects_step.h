/// A mission step that puts the mission's props or cargo pieces at given poses, registers them with the mission
/// under keys and takes them away again at the moment its mode names. It survives a reload by spawning again, or by
/// finding its cargo pieces among those the save brought back.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/data/named_table.h"
#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

#include <string>
#include <vector>

namespace sitework {

class GameObject;

class SpawnObjectsStep final : public MissionAction {
public:
    /// The highlight group the spawned objects join.
    static constexpr std::int32_t kHighlightGroup = 1;

    /// When the spawned things go.
    StepCloseMode removeMode = StepCloseMode::StageEnd;
    /// Cargo pieces through the cargo manager instead of prefabs.
    bool asCargo = false;
    bool highlight = false;
    /// Handed to the cargo manager with each piece: the material it carries.
    float pieceValue = 0.0f;
    /// The poses are world poses, else local to the step's object.
    bool worldCoordinates = false;
    /// Takes the solid colliders off the spawned prefabs, for props that only show.
    bool stripSolidColliders = false;
    /// Per entry: the prefab's path, or for cargo a path whose last part is the cargo type.
    std::vector<std::string> resourceNames;
    /// Per entry: the mission's key for the object; for cargo, the piece's id.
    std::vector<std::string> keys;
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;

    static void DescribeFields(FieldTable<SpawnObjectsStep>& fields);

    Routine Execute() override;
    void OnFinished() override;
    void OnObjectiveEnd(EndKind kind) override;
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    void OnReset() override;
    Routine RestoreRoutine() override;

    /// The cargo pieces the step sets out, by type: none unless it spawns cargo.
    CargoCounts GetPlacedCargo() const;
    /// The cargo type that a cargo entry's path names: its last part.
    static std::string CargoNameOf(const std::string& path);

    /// Takes away everything the step spawned; later calls do nothing.
    void Despawn();

private:
    void SpawnEntry(std::size_t entry);
    Ref<GameObject> SpawnPrefab(const std::string& path, const Vector3& position, const Quaternion& rotation);
    bool RemovesAt(StepCloseMode moment) const;

    std::vector<Ref<GameObject>> spawnedObjects;
    std::vector<std::string> spawnedCargoIds;
};

} // namespace sitework
