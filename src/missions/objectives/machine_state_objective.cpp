// The machine the player controls must switch into a given state, such as from driving to working.
#include "missions/objectives/machine_state_objective.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/machine_state_objective_data.h"
#include "missions/objectives/objective_labels.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

std::string MachineStateObjectiveData::GetDefaultTitle() const {
    return MachineStateObjective::FormatDescription(targetState, machineTypeId);
}

// targetState comes before fromState in the stream, as in Write; swapping them in one method alone
// would reverse the required change of state.
void MachineStateObjectiveData::Read(BinaryReader& reader) {
    machineTypeId = reader.ReadInt32();
    targetState = reader.ReadInt32();
    fromState = reader.ReadInt32();
    MissionObjectiveData::Read(reader);
}

void MachineStateObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(machineTypeId);
    writer.WriteInt32(targetState);
    writer.WriteInt32(fromState);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(MachineStateObjectiveData);

void MachineStateObjective::DescribeFields(FieldTable<MachineStateObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("machineTypeId", &MachineStateObjective::machineTypeId);
    fields.AddFlags<MachineState>("targetState", &MachineStateObjective::targetState);
    fields.Add("fromState", &MachineStateObjective::fromState);
}

// Only the state to reach is put into words; a required fromState does not show in the sentence.
std::string MachineStateObjective::FormatDescription(std::int32_t targetState, std::int32_t machineTypeId) {
    return Localization::Format(text::kMachineStateTitle, ObjectiveLabels::MachineState(targetState),
                                ObjectiveLabels::MachineType(machineTypeId, static_cast<int>(text::kAMachine)));
}

void MachineStateObjective::FillRecord(MachineStateObjectiveData& record) {
    record.machineTypeId = machineTypeId;
    record.targetState = targetState;
    record.fromState = fromState;
}

std::vector<std::int32_t> MachineStateObjective::GetRequiredMachineTypes() {
    return RequiredTypeList(machineTypeId);
}

std::string MachineStateObjective::GetDefaultHeading() {
    return Localization::GetText(text::kMachineStateHeading);
}

std::string MachineStateObjective::GetDefaultText() {
    return FormatDescription(targetState, machineTypeId);
}

void MachineStateObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// Finishes at once if nothing remains to be waited for, and otherwise subscribes and lets the
// event decide. A required fromState rules out the shortcut, since the present state does not tell
// which state came before it.
bool MachineStateObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    const Ref<Machine> current = FleetManager::GetCurrentMachine();
    const Ref<MachineRecord> record = current ? current->GetRecord() : Ref<MachineRecord>();
    // A required machine type also counts as unmet when there is no current machine or it has no
    // record.
    const bool otherMachine = machineTypeId != 0 && (!record || record->id != machineTypeId);
    if (!otherMachine && fromState == 0) {
        // With no state demanded either, having the right machine is enough; if machineTypeId is 0
        // as well, the goal is met even without a machine.
        if (targetState == 0) {
            return true;
        }
        if (current && current->GetState() == targetState) {
            return true;
        }
    }
    // Subscribing and StartListening belong together: StopListening returns early unless the flag
    // is set, so without it the handler would stay on the channel after the objective has ended.
    EventChannelRegistry::MachineStateChanged += {this, &MachineStateObjective::OnStateChanged};
    StartListening();
    return false;
}

// Checks machine, old state and new state in turn, where 0 in the objective's field lets anything
// pass. With fromState 1 and targetState 2, a change from 1 to 2 counts and one from 4 to 2 does
// not.
void MachineStateObjective::OnStateChanged(const MachineStateChangedArgs& args) {
    if (machineTypeId != 0) {
        const Ref<MachineRecord> record = args.machine ? args.machine->GetRecord() : Ref<MachineRecord>();
        if (!record || record->id != machineTypeId) {
            return;
        }
    }
    if (fromState != 0 && fromState != args.previousState) {
        return;
    }
    if (targetState != 0 && targetState != args.newState) {
        return;
    }
    // Only notes the success; the objective ends when Tick next evaluates it. Later state changes
    // do not take the flag back, but OnReset does.
    conditionMet = true;
}

// Has to name the same object and method as the subscription in OnActivate, or the handler is not
// found on the channel.
void MachineStateObjective::Unsubscribe() {
    EventChannelRegistry::MachineStateChanged -= {this, &MachineStateObjective::OnStateChanged};
}

void MachineStateObjective::OnStop(EndKind /*kind*/) {
    // Aborting or restarting stops the objective without ending it.
    StopListening();
}

SITEWORK_COMPONENT(MachineStateObjective);

} // namespace sitework
