// A load of a given cargo must be hooked onto, or released from, the crane hook of a machine.
#include "missions/objectives/hook_load_objective.h"

#include "cargo/manager/cargo_manager.h"
#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/i_load_hook.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/hook_load_objective_data.h"
#include "missions/objectives/objective_labels.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {
/// The feature of machines that lift cargo; a cargo definition says at which level it needs it.
constexpr std::int32_t kLiftFeature = 2;
} // namespace

// Builds the title with the same static formatter that GetDefaultText uses, so the record shows
// the same sentence as the running objective without needing one.
std::string HookLoadObjectiveData::GetDefaultTitle() const {
    return HookLoadObjective::FormatDescription(hookMode, loadName, machineTypeId);
}

// The fields come back in exactly the order Write puts them out, with the base record last.
// Changing one side alone would shift every later value.
void HookLoadObjectiveData::Read(BinaryReader& reader) {
    machineTypeId = reader.ReadInt32();
    hookMode = reader.ReadInt32();
    loadName = reader.ReadString();
    MissionObjectiveData::Read(reader);
}

void HookLoadObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(machineTypeId);
    writer.WriteInt32(hookMode);
    writer.WriteString(loadName);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(HookLoadObjectiveData);

void HookLoadObjective::DescribeFields(FieldTable<HookLoadObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("machineTypeId", &HookLoadObjective::machineTypeId);
    fields.Add("machineFilter", &HookLoadObjective::machineFilter);
    fields.Add("featureId", &HookLoadObjective::featureId);
    fields.Add("featureLevel", &HookLoadObjective::featureLevel);
    fields.Add("hookMode", &HookLoadObjective::hookMode);
    fields.Add("loadName", &HookLoadObjective::loadName);
}

// Takes the mode as a number because the record stores it that way. Only 0 (Hooked) picks the hook
// sentence; any other value gives the release sentence. The load is the first argument of both
// sentences and the machine the second, so translations must keep that order.
std::string HookLoadObjective::FormatDescription(std::int32_t hookMode, const std::string& loadName,
                                                 std::int32_t machineTypeId) {
    const std::string load = loadName.empty() ? Localization::GetText(text::kAnyLoad) : ObjectiveLabels::Load(loadName);
    const std::string machine = ObjectiveLabels::MachineType(machineTypeId, static_cast<int>(text::kAnyMachine));
    return Localization::Format(hookMode == static_cast<std::int32_t>(HookMode::Hooked) ? text::kHookLoadTitle
                                                                                        : text::kReleaseLoadTitle,
                                load, machine);
}

// The machine filter, feature and feature level are not copied, so the record knows the machine by
// its type alone.
void HookLoadObjective::FillRecord(HookLoadObjectiveData& record) {
    record.machineTypeId = machineTypeId;
    record.hookMode = static_cast<std::int32_t>(hookMode);
    record.loadName = loadName;
}

// The lift level comes from the cargo definition, not from this objective's own featureLevel. A
// cargo with liftLevel 3 gives the requirement {2, 3, 0.0f}; an empty load name or an unknown
// cargo gives none.
std::vector<MachineRequirement> HookLoadObjective::GetRequiredFeatures() {
    if (loadName.empty()) {
        return {};
    }
    const Ref<CargoManager> cargo = CargoManager::Instance();
    const auto* definition = cargo ? cargo->GetDefinition(loadName) : nullptr;
    if (definition == nullptr) {
        return {};
    }
    return {MachineRequirement{kLiftFeature, definition->liftLevel, 0.0f}};
}

std::vector<std::int32_t> HookLoadObjective::GetRequiredMachineTypes() {
    return RequiredTypeList(machineTypeId);
}

std::string HookLoadObjective::GetDefaultHeading() {
    return Localization::GetText(text::kHookLoadHeading);
}

std::string HookLoadObjective::GetDefaultText() {
    return FormatDescription(static_cast<std::int32_t>(hookMode), loadName, machineTypeId);
}

void HookLoadObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// Looks at the current hooks first, because a load that is already hooked or already gone sends no
// further event. The channel is subscribed to only when the condition does not hold yet.
bool HookLoadObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    // Starts true only for a release goal, which is met unless the search finds the load on a
    // hook. A hook goal starts at false and needs a find.
    bool clear = hookMode == HookMode::Released;
    const Ref<FleetManager> fleet = FleetManager::Instance();
    for (const Ref<MachineRecord>& record :
         FindMachines(*this, machineFilter, machineTypeId, featureId, featureLevel)) {
        if (!fleet || !record || !record->IsInWorld()) {
            continue;
        }
        const Ref<Machine> machine = fleet->GetMachineInstance(record->id);
        if (!machine) {
            continue;
        }
        for (const Ref<ILoadHook>& hook : machine->GetGameObject().GetComponentsInChildren<ILoadHook>()) {
            if (hook && hook->HasAttachedLoad() && hook->GetAttachedLoadName() == loadName) {
                // One matching load on one machine is enough to keep a release goal open, while a
                // hook goal is met at the first match and needs no further search.
                clear = false;
                if (hookMode == HookMode::Hooked) {
                    conditionMet = true;
                    return false;
                }
            }
        }
    }
    conditionMet = clear;
    if (conditionMet) {
        // The first frame completes it.
        return false;
    }
    // From here on only OnHookLoadChanged can meet the condition, since the hooks are not searched
    // again.
    EventChannelRegistry::HookLoadChanged += {this, &HookLoadObjective::OnHookLoadChanged};
    StartListening();
    return false;
}

// Checks the machine first, then the cargo, then the direction of the change. It only ever sets
// conditionMet: a later opposite event does not take it back.
void HookLoadObjective::OnHookLoadChanged(const HookLoadChangedArgs& args) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    // An event with machine type 0 yields no record and is dropped by the next check.
    const Ref<MachineRecord> record =
        fleet && args.machineType != 0 ? fleet->GetMachineRecord(args.machineType) : Ref<MachineRecord>();
    if (!record || !MatchesMachine(*this, *record, machineFilter, machineTypeId, featureId, featureLevel)) {
        return;
    }
    // The hook names the piece in `loadName` and its cargo type in `loadKind`: the goal's load is a cargo type. A
    // sender that gives no kind names the type in `loadName`.
    const std::string& cargoName = args.loadKind.empty() ? args.loadName : args.loadKind;
    // An empty goal name accepts any cargo. With loadKind "Pipe" and loadName "Pipe_03", a goal
    // for "Pipe" matches, because the kind is what gets compared.
    if (!loadName.empty() && loadName != cargoName) {
        return;
    }
    // Both sides are true for hooking and false for releasing. A release event (false) on a
    // release goal (false) is therefore equal and meets it.
    if (args.hooked == (hookMode == HookMode::Hooked)) {
        conditionMet = true;
    }
}

// Must name the same object and handler as the subscription in OnActivate, or the handler would
// stay on the channel.
void HookLoadObjective::Unsubscribe() {
    EventChannelRegistry::HookLoadChanged -= {this, &HookLoadObjective::OnHookLoadChanged};
}

void HookLoadObjective::OnStop(EndKind /*kind*/) {
    // Aborting or restarting stops the objective without ending it.
    StopListening();
}

SITEWORK_COMPONENT(HookLoadObjective);

} // namespace sitework
