/// A tutorial goal in the interface: the player must bring it into a given state, for example open the map. Until
/// then a hint points at the control that leads there; the interface reports its state changes on its channel.
#pragma once

#include "missions/objectives/interface_state_objective_data.h"
#include "missions/objectives/listening_objective.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

struct InterfaceEventArgs;

class InterfaceStateObjective : public RecordedObjective<InterfaceStateObjectiveData, ListeningObjective> {
public:
    /// The interface goal (0 to 14), also the code that the interface channel carries.
    std::int32_t interfaceState = 0;
    /// Only test the goal; no hint.
    bool noPointer = false;

    static void DescribeFields(FieldTable<InterfaceStateObjective>& fields);
    /// The goal's own sentence, such as "Open the map."
    static std::string GoalText(std::int32_t interfaceState);

    void FillRecord(InterfaceStateObjectiveData& record) override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    /// The menus and the map are opened while the game stands still.
    bool RunsWhilePausedByDefault() const override { return true; }

protected:
    void Unsubscribe() override;
    /// Shows the pointer that leads to the goal, or notes the goal met when it holds already.
    void MakeHint(IInterfaceHints& hints) override;

private:
    void OnInterfaceEvent(const InterfaceEventArgs& args);
};

} // namespace sitework
