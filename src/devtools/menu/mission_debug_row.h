/// One mission of the developer's mission page: an offer with its start and briefing buttons, or the running
/// mission with its stage and the objectives that the stage watches.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class AnimatedButton;
class GameObject;
class Image;
class Mission;
class MissionData;
class MissionDebugPage;
class MissionObjective;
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
};

} // namespace sitework
