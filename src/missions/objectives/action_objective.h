/// A player action reported on the gameplay-action channel must happen: using a machine's menu entry, a place's
/// action, a named trigger. The matching action buttons of the HUD are highlighted meanwhile.
#pragma once

#include "missions/objectives/action_objective_data.h"
#include "missions/objectives/listening_objective.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

struct GameplayActionArgs;

class ActionObjective : public RecordedObjective<ActionObjectiveData, ListeningObjective> {
public:
    /// Bits of `actionFlags` that say how an action is matched.
    enum ActionMatch : std::int32_t {
        kMatchMachine = 0x100,
        kMatchId = 0x200,
        kMatchName = 0x400,
        kMatchAny = 0x800,
    };
    /// Appended to the node's text key to name its sentence.
    static constexpr std::string_view kTextKeySuffix = "_Action";

    /// The flags the action must carry, compared as a whole.
    std::int32_t actionFlags = 0;
    std::int32_t machineTypeId = 0;
    std::int32_t targetId = 0;
    /// 0: any.
    std::int32_t targetSubId = 0;
    std::string targetName;
    bool openActionPanel = false;
    bool useCustomText = true;
    std::string customText;
    bool useTextId = false;
    std::int32_t titleTextId = 0;

    static void DescribeFields(FieldTable<ActionObjective>& fields);

    void FillRecord(ActionObjectiveData& record) override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnStop(EndKind kind) override;
    /// A tutorial step: it cannot be reopened.
    bool CanReshowInfoByDefault() const override { return false; }

    /// The mission's name, the node's and the suffix.
    std::string GetDerivedTextKey();

protected:
    void Unsubscribe() override;
    /// Highlights the matching action buttons: the menus report only a highlighted action.
    void MakeHint(IInterfaceHints& hints) override;

private:
    void OnAction(const GameplayActionArgs& args);
};

} // namespace sitework
