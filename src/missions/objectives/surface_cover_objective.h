/// An objective that has a road surface worked: it lays a work area (a prefab, or one the mission already holds
/// under a key) into the mission area, and is met when enough of the area's vertices have reached the state that
/// the road tool gives them. Finished, the area gives way to a finished road on which the machines standing there
/// are set down. Which kind of tool works the surface decides the machine feature that the job asks for; the work
/// done so far is kept in the save, one state for each vertex.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/objectives/recorded_objective.h"
#include "missions/objectives/surface_cover_objective_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class Location;
class WorkAreaMesh;

class SurfaceCoverObjective final : public RecordedObjective<SurfaceCoverObjectiveData> {
public:
    /// Which road tool works the surface.
    enum ToolKind : std::int32_t { kSpreading = 1, kPaving = 2, kMilling = 3 };
    /// The machine features of those tools.
    static constexpr std::int32_t kSpreadFeature = 8192;
    static constexpr std::int32_t kPaveFeature = 64;
    static constexpr std::int32_t kMillFeature = 2048;
    static constexpr std::int32_t kOtherFeature = 1;
    /// The machines whose names the sentences of the three tools give: the catalogue's spreader, paver and mill.
    static constexpr std::int32_t kSpreaderMachineId = 23;
    static constexpr std::int32_t kPaverMachineId = 21;
    static constexpr std::int32_t kMillingMachineId = 22;
    /// Metres: how far above a machine its downward ray to the finished road starts, and how long it is.
    static constexpr float kSetDownLift = 1.0f;
    static constexpr float kSetDownLength = 2.0f;

    /// The state in which every vertex starts, its colours shown.
    std::int32_t coverMode = 2;
    /// Metres: the thickness of the layer, which measures the material it takes.
    float coverTolerance = 0.05f;
    Color firstColour{0, 1, 0, 1};
    Color secondColour{1, 0, 0, 1};
    Color thirdColour{0, 0, 1, 1};
    /// Outline of the area, local to the objective.
    std::vector<Vector3> points;
    std::string objectPath;
    std::int32_t requiredFeatureLevel = 1;
    /// The share of the vertices done at which the objective is met.
    float completionThreshold = 0.9f;
    /// Pose of the work area and of the finished road, local to the objective.
    Vector3 objectOffset;
    Quaternion objectRotation;
    bool useMeshColours = false;
    /// The finished road; empty for none.
    std::string finishedPath;
    std::int32_t toolKind = kSpreading;
    /// The name under which the work area is registered with the mission.
    std::string objectKey;

    static void DescribeFields(FieldTable<SurfaceCoverObjective>& fields);

    /// The machine feature that a tool kind needs.
    static std::int32_t FeatureFor(std::int32_t toolKind);
    static std::string FormatDescription(std::int32_t toolKind);

    void FillRecord(SurfaceCoverObjectiveData& record) override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    /// A finished stretch of road shows its reward.
    bool ShowsCompletionNotice() const override { return true; }
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    Routine EndRoutine(EndKind kind) override;
    std::shared_ptr<ObjectiveState> MakeState(std::shared_ptr<ObjectiveState> record) override;
    void ShowInformation() override;

    Ref<WorkAreaMesh> GetCoverage() const { return coverage; }
    Ref<GameObject> GetWorkObject() const { return workObject; }
    Ref<GameObject> GetFinishedObject() const { return finishedObject; }
    Ref<Location> GetArea() const { return area; }

private:
    /// The work area stops and goes.
    void Cleanup();
    void PlaceAtOffset(Transform& object) const;
    void SetMachinesOnFinished();

    Ref<Location> area;
    bool ownsArea = false;
    bool finishedPlaced = false;
    Ref<GameObject> finishedObject;
    Ref<GameObject> workObject;
    Ref<WorkAreaMesh> coverage;
};

} // namespace sitework
