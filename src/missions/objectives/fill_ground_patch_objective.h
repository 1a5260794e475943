/// An objective that asks for ground patches to be filled: the patches of a template placed in the mission are set
/// out, machines dump material onto them, and the objective is met when they are full enough on average. Their fill
/// survives saving; finished, they give way to their finished surfaces, which stay until the mission ends.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/objectives/mission_objective.h"

#include <cstdint>
#include <vector>

namespace sitework {

class DeformableGround;
class GameObject;

class FillGroundPatchObjective final : public MissionObjective {
public:
    /// When the finished surfaces go: 1 when the objective ends, 2 when it stops, 3 when the stage ends; else they
    /// stay to the mission's end.
    enum RemoveMode : std::int32_t { kAtEnd = 1, kAtStop = 2, kInEndRoutine = 3, kAtMissionEnd = 4 };
    /// The feature of a machine that dumps material, and the one that must not come with it.
    static constexpr std::int32_t kDumpFeature = 4096;
    static constexpr std::int32_t kCarryFeature = 2;
    static constexpr std::int32_t kPatchFeature = 512;
    /// A dumping feature's value above this counts.
    static constexpr float kDumpFeatureValue = 0.5f;
    static constexpr std::string_view kResultRootName = "Finished Patches";

    /// Cloned for its patches; its pose anchors them.
    Ref<GameObject> patchTemplate;
    Vector3 patchOffset;
    /// Degrees, turned after the template's own rotation.
    Vector3 patchEuler;
    std::int32_t removeMode = kAtMissionEnd;
    bool finishEnabled = true;
    /// Finish when the objective stops instead of when it ends.
    bool finishAtStop = false;
    /// The patches' average fill that counts as done.
    float fillThreshold = 0.9f;

    static void DescribeFields(FieldTable<FillGroundPatchObjective>& fields);

    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    /// A filled patch shows its reward.
    bool ShowsCompletionNotice() const override { return true; }
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    Routine EndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    void OnRestored(const ObjectiveState& savedState) override;
    std::shared_ptr<ObjectiveState> MakeState(std::shared_ptr<ObjectiveState> record) override;
    void ShowInformation() override;

    /// Turns the patches into their finished surfaces under the result root.
    void FinishPatches();
    void DestroyPatches();
    const std::vector<Ref<DeformableGround>>& GetPatches() const { return patches; }
    Ref<GameObject> GetResultRoot() const { return resultRoot; }

private:
    void SpawnPatches(bool setUp);
    float AverageFill() const;
    void CheckFleetMachines();
    void DestroyResultRoot();

    Ref<GameObject> clone;
    std::vector<Ref<DeformableGround>> patches;
    Ref<GameObject> resultRoot;
};

} // namespace sitework
