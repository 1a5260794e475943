// A tutorial goal in the interface: the player must bring it into a given state, for example open the map.
#include "missions/objectives/interface_state_objective.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/screen_event.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/interface_state_objective_data.h"
#include "missions/runtime/mission_interface.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

#include <string>

namespace sitework {

namespace {
/// The goal texts are named by this followed by the name of the interface event.
constexpr std::string_view kGoalTextPrefix = "Goal";
} // namespace

std::string InterfaceStateObjectiveData::GetDefaultTitle() const {
    return InterfaceStateObjective::GoalText(interfaceState);
}

// The goal number precedes the base record, as in Write; both must change together.
void InterfaceStateObjectiveData::Read(BinaryReader& reader) {
    interfaceState = reader.ReadInt32();
    MissionObjectiveData::Read(reader);
}

void InterfaceStateObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(interfaceState);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(InterfaceStateObjectiveData);

void InterfaceStateObjective::DescribeFields(FieldTable<InterfaceStateObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("interfaceState", &InterfaceStateObjective::interfaceState);
    fields.Add("noPointer", &InterfaceStateObjective::noPointer);
}

// The text key is the prefix plus the enumerator's name: an event named "Map" would look up
// "GoalMap". Renaming an enumerator therefore means renaming its text too.
std::string InterfaceStateObjective::GoalText(std::int32_t interfaceState) {
    const std::string_view name = EnumName(static_cast<ScreenEvent>(interfaceState));
    return LocalizationManager::GetTextByName(std::string(kGoalTextPrefix) + std::string(name));
}

// The noPointer setting stays with the objective; the record needs only the number from which the
// title is made.
void InterfaceStateObjective::FillRecord(InterfaceStateObjectiveData& record) {
    record.interfaceState = interfaceState;
}

std::string InterfaceStateObjective::GetDefaultHeading() {
    return Localization::GetText(text::kInterfaceGoalHeading);
}

std::string InterfaceStateObjective::GetDefaultText() {
    return GoalText(interfaceState);
}

void InterfaceStateObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// A goal that already holds is reported as met straight away, before any subscription is made.
// Otherwise the objective listens for the state change.
bool InterfaceStateObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    const Ref<IInterfaceHints> hints = MissionInterface::GetHints();
    // Passes noPointer along, so this one call serves both as the test and as the request for a
    // pointer.
    if (hints && hints->CheckInterfaceState(interfaceState, noPointer)) {
        return true;
    }
    EventChannelRegistry::InterfaceEvent += {this, &InterfaceStateObjective::OnInterfaceEvent};
    StartListening();
    // Without an interface to ask, the check is put off to MakeHint. The subscription is already
    // in place, so an event arriving in between still counts.
    if (!hints) {
        DeferHint();
    }
    return false;
}

// Repeats the check from OnActivate for the deferred case. Activation has returned by then, so a
// goal that holds already is noted through conditionMet instead of a return value.
void InterfaceStateObjective::MakeHint(IInterfaceHints& hints) {
    if (hints.CheckInterfaceState(interfaceState, noPointer)) {
        conditionMet = true;
    }
}

// Compares the code with the goal number directly, so both must use the same numbering. Events
// with other codes leave the condition as it is, even once it is met.
void InterfaceStateObjective::OnInterfaceEvent(const InterfaceEventArgs& args) {
    if (args.code == interfaceState) {
        conditionMet = true;
    }
}

void InterfaceStateObjective::Unsubscribe() {
    EventChannelRegistry::InterfaceEvent -= {this, &InterfaceStateObjective::OnInterfaceEvent};
    // The interface can be absent here just as on activation. The release repeats the state and
    // noPointer values of the check, so neither should change while the objective runs.
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hints->ReleaseInterfaceState(interfaceState, noPointer);
    }
}

SITEWORK_COMPONENT(InterfaceStateObjective);

} // namespace sitework
