/// One mission of the developer's mission page: an offer with its start and briefing buttons, or the running
/// mission with its stage and the objectives that the stage watches.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class GameObject;
class Image;
class Mission;
class MissionData;
class MissionDebugPage;
class MissionObjective;
class MissionStage;
class ObjectiveDebugRow;
class Text;

class MissionDebugRow final : public ManagedBehaviour {
public:
    Ref<Text> nameText;
    Ref<Text> stateText;
    Ref<GameObject> progressGroup;
    Ref<Image> progressFill;
    Ref<AnimatedButton> endButton;
    Ref<AnimatedButton> mainButton;
    Ref<AnimatedButton> openButton;
    Ref<GameObject> runningGroup;
    Ref<Text> stageTitleText;
    Ref<Text> stageStateText;
    Ref<AnimatedButton> completeStageButton;
    Ref<AnimatedButton> endStageButton;
    Ref<Image> stageProgressFill;
    Ref<GameObject> objectiveContainer;
    Ref<ObjectiveDebugRow> objectiveTemplate;
    /// Canvas units of the row of the running mission, which shows its stage and objectives below its own line.
    float runningHeight = 300.0f;

    static void DescribeFields(FieldTable<MissionDebugRow>& fields);

    /// The name, a separator and the mission's title.
    static std::string Caption(const MissionData& mission);
    void SetupOffer(const MissionData& mission, MissionDebugPage& page);
    void SetupRunning(Mission& mission, MissionDebugPage& page);

private:
    /// The running mission's stage, its buttons to complete or end it, and its objectives.
    void SetupStage(const Ref<MissionStage>& stage);
    /// A line for each listed objective that the stage watches; the list is hidden when it watches none.
    void ListObjectives(const std::vector<Ref<MissionObjective>>& watched);
};

} // namespace sitework
