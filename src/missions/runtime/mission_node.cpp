// The base of every node of a mission prefab (a stage, an objective or a script step): it finds the mission and the
// stage it belongs to, through an explicit parent link or the scene hierarchy, and carries the node's value.
#include "missions/runtime/mission_node.h"

#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "missions/data/mission_data.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "missions/runtime/mission_stage.h"
#include "texts/mission_basics.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <typeinfo>

namespace sitework {

namespace {
constexpr std::string_view kUnnamedNode = "unnamed";
} // namespace

void MissionNode::DescribeFields(FieldTable<MissionNode>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("note", &MissionNode::note);
}

// A parent link decides alone: when its chain leads to no stage the answer is null, and the scene
// hierarchy isn't tried. A null answer isn't kept, because the test above asks for a set owner, so
// the next call searches again.
Ref<Mission> MissionNode::GetOwner() {
    if (owner) {
        return owner;
    }
    if (parent) {
        const Ref<MissionStage> ownStage = GetStage();
        owner = ownStage ? ownStage->GetOwner() : nullptr;
    } else {
        owner = GetComponentInParent<Mission>(true);
    }
    return owner;
}

// Climbs the parent links by recursion, and each node passed on the way caches the stage. A later
// SetParent therefore doesn't change a stage already found. The links must not form a loop.
Ref<MissionStage> MissionNode::GetStage() {
    if (stage) {
        return stage;
    }
    if (parent) {
        stage = parent->GetStage();
        return stage;
    }
    // Reached only without a parent link. The cast is unchecked, so a class that answers Stage
    // here must derive from MissionStage.
    if (GetNodeKind() == MissionNodeKind::Stage) {
        stage = static_cast<MissionStage*>(this);
        // Looks only at the object directly above, and overwrites an owner given through SetOwner.
        if (const Ref<Transform> above = GetTransform().Parent()) {
            owner = above->GetGameObject().GetComponent<Mission>();
        }
        return stage;
    }
    // An objective or step gets its stage through the parent link alone; its place in the scene
    // isn't searched.
    return nullptr;
}

Ref<MissionObjective> MissionNode::GetParentObjective() {
    const MissionNodeKind kind = GetNodeKind();
    if (kind != MissionNodeKind::Objective && kind != MissionNodeKind::Step) {
        return parentObjective;
    }
    if (parentObjective) {
        return parentObjective;
    }
    // Only the direct parent counts: a step linked to another step gets none from here.
    if (parent && parent->GetNodeKind() == MissionNodeKind::Objective) {
        parentObjective = parent.As<MissionObjective>();
    }
    return parentObjective;
}

std::string MissionNode::GetName() {
    Log::Error(*this, "a mission node of class {} answers no name", typeid(*this).name());
    return std::string(kUnnamedNode);
}

std::string MissionNode::GetMissionName() {
    const Ref<Mission> mission = GetOwner();
    return mission && mission->data ? mission->data->name : std::string();
}

std::vector<GroundTile*> MissionNode::GetSiteTiles() {
    const Ref<Mission> mission = GetOwner();
    return mission ? mission->GetSiteTiles() : std::vector<GroundTile*>{};
}

// Mission "Bridge" and node "Dig" give "Bridge_Dig"; without an owner the key is "_Dig".
std::string MissionNode::GetTextKey() {
    return fmt::format("{}{}{}", GetMissionName(), kTextKeySeparator, GetName());
}

std::string MissionNode::GetDebugText() {
    return fmt::format("mission {}, {} {}", GetMissionName(), typeid(*this).name(), GetName());
}

void MissionNode::ShowInfo(const std::string& title, const std::string& text, std::int32_t buttonTextId) {
    const Ref<Mission> mission = GetOwner();
    const std::string buttonText = Localization::GetText(TextId{buttonTextId});
    if (!mission || !mission->GetArea()) {
        PopupManager::ShowMessageWithButton(title, text, {}, buttonText);
        return;
    }
    // The second button calls ShowTarget through the virtual method, so a node type's override
    // runs. The mission is looked up afresh at that moment.
    PopupManager::ShowConfirm(title, text, {}, Action(this, &MissionNode::ShowTarget), buttonText,
                              Localization::GetText(text::kShowTheWay));
}

void MissionNode::ShowTarget() {
    const Ref<Mission> mission = GetOwner();
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation(); navigation && mission) {
        // Without the announcement, choosing the same target again keeps it set instead of
        // clearing it.
        navigation->SetNavigationTarget(mission->GetArea(), false);
    }
}

std::vector<std::int32_t> MissionNode::RequiredTypeList(std::int32_t typeId) {
    if (typeId == 0) {
        return {};
    }
    return {typeId};
}

} // namespace sitework
