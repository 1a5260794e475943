// A player action reported on the gameplay-action channel must happen: using a machine's menu entry, a place's action,
// a named trigger.
#include "missions/objectives/action_objective.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/text_id.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/action_objective_data.h"
#include "missions/runtime/mission_interface.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

std::string ActionObjectiveData::GetDefaultTitle() const {
    return useCustomText ? customText : LocalizationManager::GetTextByName(textKey);
}

void ActionObjectiveData::Read(BinaryReader& reader) {
    useCustomText = reader.ReadBoolean();
    textKey = reader.ReadString();
    customText = reader.ReadString();
    MissionObjectiveData::Read(reader);
}

void ActionObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteBoolean(useCustomText);
    writer.WriteString(textKey);
    writer.WriteString(customText);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(ActionObjectiveData);

void ActionObjective::DescribeFields(FieldTable<ActionObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("actionFlags", &ActionObjective::actionFlags);
    fields.Add("machineTypeId", &ActionObjective::machineTypeId);
    fields.Add("targetId", &ActionObjective::targetId);
    fields.Add("targetSubId", &ActionObjective::targetSubId);
    fields.Add("targetName", &ActionObjective::targetName);
    fields.Add("openActionPanel", &ActionObjective::openActionPanel);
    fields.Add("useCustomText", &ActionObjective::useCustomText);
    fields.Add("customText", &ActionObjective::customText);
    fields.Add("useTextId", &ActionObjective::useTextId);
    fields.Add("titleTextId", &ActionObjective::titleTextId);
}

std::string ActionObjective::GetDerivedTextKey() {
    return GetTextKey() + std::string(kTextKeySuffix);
}

void ActionObjective::FillRecord(ActionObjectiveData& record) {
    record.useCustomText = useCustomText;
    record.customText = customText;
    record.textKey = useTextId ? NameOfText(TextId{titleTextId}) : GetDerivedTextKey();
}

std::vector<std::int32_t> ActionObjective::GetRequiredMachineTypes() {
    return RequiredTypeList(machineTypeId);
}

std::string ActionObjective::GetDefaultHeading() {
    return Localization::GetText(text::kActionHeading);
}

std::string ActionObjective::GetDefaultText() {
    if (useCustomText) {
        return customText;
    }
    if (useTextId) {
        return Localization::GetText(TextId{titleTextId});
    }
    return LocalizationManager::GetTextByName(GetDerivedTextKey());
}

void ActionObjective::ShowInformation() {
    if (!GetDefaultText().empty()) {
        PopupManager::ShowMessage(GetHeading(), GetTitle());
    }
}

bool ActionObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    EventChannelRegistry::GameplayAction += {this, &ActionObjective::OnAction};
    RequestHint();
    StartListening();
    return false;
}

void ActionObjective::MakeHint(IInterfaceHints& hints) {
    hints.HighlightActionButtons(actionFlags, openActionPanel);
}

void ActionObjective::OnAction(const GameplayActionArgs& args) {
    // The providers raise the guided menu's mask as the action's code, and who they are beside it: a machine its
    // fleet id as the kind, a place its kind and its stage, a cargo piece its name.
    if (args.code != actionFlags) {
        return;
    }
    bool passes = false;
    if ((actionFlags & kMatchMachine) != 0) {
        const Ref<FleetManager> fleet = FleetManager::Instance();
        // An action of no machine names none; the fleet is not asked for machine 0.
        const Ref<MachineRecord> record =
            fleet && args.kind != 0 ? fleet->GetMachineRecord(args.kind) : Ref<MachineRecord>();
        passes = record && MatchesMachine(*this, *record, MachineFilterKind::ByType, machineTypeId, 1, 1);
    } else if ((actionFlags & kMatchId) != 0) {
        passes = args.kind == targetId && (targetSubId == 0 || targetSubId == args.value);
    } else if ((actionFlags & kMatchName) != 0) {
        passes = args.label == targetName;
    } else if ((actionFlags & kMatchAny) != 0) {
        passes = true;
    }
    if (passes) {
        conditionMet = true;
    }
}

void ActionObjective::Unsubscribe() {
    EventChannelRegistry::GameplayAction -= {this, &ActionObjective::OnAction};
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hints->ClearActionButtons(actionFlags, openActionPanel);
    }
}

void ActionObjective::OnStop(EndKind /*kind*/) {
    // A restarted stage stops the objective without ending it: the handler and the highlight go here as well.
    StopListening();
}

SITEWORK_COMPONENT(ActionObjective);

} // namespace sitework
