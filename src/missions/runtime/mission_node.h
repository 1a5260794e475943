/// The base of every node of a mission prefab (a stage, an objective or a script step): it finds the mission and the
/// stage it belongs to, through an explicit parent link or the scene hierarchy, and carries the node's value.
#pragma once

#include "engine_api/objects/ref.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class GroundTile;
class Mission;
class MissionObjective;
class MissionStage;

enum class MissionNodeKind : std::int32_t { None = 0, Stage = 1, Objective = 2, Step = 3 };
SITEWORK_ENUM_NAMES(MissionNodeKind, None, Stage, Objective, Step);

class MissionNode : public ManagedBehaviour {
public:
    /// Joins the mission name and a node name into the node's text key.
    static constexpr std::string_view kTextKeySeparator = "_";

    /// Free text of the designer.
    std::string note;

    static void DescribeFields(FieldTable<MissionNode>& fields);

    /// The owning mission: the cached one, the parent chain's, or the nearest in the scene hierarchy above.
    Ref<Mission> GetOwner();
    /// The stage that holds the node: the cached one, the parent chain's, or the node itself for a stage.
    Ref<MissionStage> GetStage();
    /// The objective above the node; none for a stage.
    Ref<MissionObjective> GetParentObjective();
    void SetParent(Ref<MissionNode> node) { parent = node; }
    void SetOwner(Ref<Mission> mission) { owner = mission; }

    virtual std::string GetName();
    virtual MissionNodeKind GetNodeKind() const { return MissionNodeKind::None; }
    bool IsStage() const { return GetNodeKind() == MissionNodeKind::Stage; }
    bool IsObjective() const { return GetNodeKind() == MissionNodeKind::Objective; }

    /// The stage's timer, an objective's active time: seconds.
    float GetValue() const { return value; }
    void SetValue(float seconds) { value = seconds; }

    /// The owner's definition name; empty without an owner.
    std::string GetMissionName();
    /// The owner's site tiles; none without an owner.
    std::vector<GroundTile*> GetSiteTiles();
    /// The mission name, the separator and the node's name: the stem of the node's named texts.
    std::string GetTextKey();
    /// For log lines: the mission, the node's class and its name.
    std::string GetDebugText();

    /// A popup with one button; with a mission area, a second that points the navigation target at it.
    void ShowInfo(const std::string& title, const std::string& text, std::int32_t buttonTextId);
    /// Points the navigation target at the mission area.
    virtual void ShowTarget();

    // Hooks the node types answer.

    /// The text that the stage's list of objectives shows for the node.
    virtual std::string GetText() { return {}; }
    /// The sentence a node shows when its record gives no title text.
    virtual std::string GetDefaultText() { return {}; }
    /// Shows the node's information popup again.
    virtual void ShowInformation() {}

protected:
    /// The machine types that a node about one machine type requires: that type, or none for 0 (any machine).
    static std::vector<std::int32_t> RequiredTypeList(std::int32_t typeId);

    Ref<Mission> owner;
    Ref<MissionStage> stage;
    Ref<MissionObjective> parentObjective;
    Ref<MissionNode> parent;
    float value = 0;
};

} // namespace sitework
