// The player must be controlling a machine of a given type, or one with a given feature (or hanging on a machine that
// has it).
#include "missions/objectives/use_machine_objective.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_record_types.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/objectives/objective_labels.h"
#include "missions/objectives/use_machine_objective_data.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Checks which machine the player controls, against either a type or a feature at a level. Passes
// holds that test; OnActivate uses it to see whether the goal is already met, and
// EvaluateCompletion turns it into 0 or 1, with nothing in between. For a goal by type, OnActivate
// can also put a marker above the wanted machine, and the end, stop, reset and destroy hooks each
// remove it. The record carries the same four filter values, so its title is built by the same
// function as the objective's text.
std::string UseMachineObjectiveData::GetDefaultTitle() const {
    return UseMachineObjective::FormatDescription(filterKind, machineTypeId, featureId, featureLevel);
}

// The four values come in the order in which Write puts them, ahead of the shared part; both
// methods have to change together.
void UseMachineObjectiveData::Read(BinaryReader& reader) {
    filterKind = reader.ReadInt32();
    machineTypeId = reader.ReadInt32();
    featureId = reader.ReadInt32();
    featureLevel = reader.ReadInt32();
    MissionObjectiveData::Read(reader);
}

void UseMachineObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(filterKind);
    writer.WriteInt32(machineTypeId);
    writer.WriteInt32(featureId);
    writer.WriteInt32(featureLevel);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(UseMachineObjectiveData);

void UseMachineObjective::DescribeFields(FieldTable<UseMachineObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("filterKind", &UseMachineObjective::filterKind);
    fields.Add("machineTypeId", &UseMachineObjective::machineTypeId);
    fields.Add("featureId", &UseMachineObjective::featureId);
    fields.Add("featureLevel", &UseMachineObjective::featureLevel);
    fields.Add("showMarker", &UseMachineObjective::showMarker);
}

// Takes the filter kind as a plain number because the record stores it that way. Any kind other
// than ByType is worded as a feature, and a type id of 0 gives the general machine label.
std::string UseMachineObjective::FormatDescription(std::int32_t filterKind, std::int32_t machineTypeId,
                                                   std::int32_t featureId, std::int32_t featureLevel) {
    const std::string machine =
        filterKind == static_cast<std::int32_t>(MachineFilterKind::ByType)
            ? ObjectiveLabels::MachineType(machineTypeId, static_cast<int>(text::kAMachine))
            : ValueTextFormatter::Colorize(
                  Localization::Format(text::kFeatureMachine, ObjectiveLabels::MachineState(featureId), featureLevel),
                  ValueTextFormatter::Amber);
    return Localization::Format(text::kUseMachineTitle, machine);
}

void UseMachineObjective::FillRecord(UseMachineObjectiveData& record) {
    record.filterKind = static_cast<std::int32_t>(filterKind);
    record.machineTypeId = machineTypeId;
    record.featureId = featureId;
    record.featureLevel = featureLevel;
}

// Empty for a goal by type, which states its need through GetRequiredMachineTypes instead.
std::vector<MachineRequirement> UseMachineObjective::GetRequiredFeatures() {
    if (filterKind != MachineFilterKind::ByFeature) {
        return {};
    }
    return {MachineRequirement{featureId, featureLevel, 0.0f}};
}

std::vector<std::int32_t> UseMachineObjective::GetRequiredMachineTypes() {
    if (filterKind != MachineFilterKind::ByType) {
        return {};
    }
    return RequiredTypeList(machineTypeId);
}

std::string UseMachineObjective::GetDefaultHeading() {
    return Localization::GetText(text::kUseMachineHeading);
}

std::string UseMachineObjective::GetDefaultText() {
    return FormatDescription(static_cast<std::int32_t>(filterKind), machineTypeId, featureId, featureLevel);
}

void UseMachineObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// Looks at the machine under control at this moment, so the answer can turn false again when the
// player changes machines. Without a current machine it is false.
bool UseMachineObjective::Passes() {
    const Ref<Machine> current = FleetManager::GetCurrentMachine();
    if (!current) {
        return false;
    }
    const Ref<MachineRecord> record = current->GetRecord();
    if (filterKind == MachineFilterKind::ByType) {
        // A goal by type compares the controlled machine alone; the host it may hang on is not
        // considered, unlike for features.
        return record && record->id == machineTypeId;
    }
    if (record && record->HasFeatureLevel(featureId, featureLevel)) {
        return true;
    }
    // A machine that hangs on another counts with the features of the one that carries it.
    if (current->IsAttachedToHost()) {
        const Ref<Machine> host = current->GetHost();
        const Ref<MachineRecord> hostRecord = host ? host->GetRecord() : Ref<MachineRecord>();
        // Only the direct host is asked. If that host hangs on a further machine, the further one
        // does not count.
        return hostRecord && hostRecord->HasFeatureLevel(featureId, featureLevel);
    }
    return false;
}

float UseMachineObjective::EvaluateCompletion() {
    return Passes() ? 1.0f : 0.0f;
}

// Returns true when the goal is already met, or when a goal by type has no type to look for;
// otherwise false, and the goal waits for EvaluateCompletion.
bool UseMachineObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    // A feature may fit several machines, so there is no single one to mark, and the test result
    // is the whole answer.
    if (filterKind != MachineFilterKind::ByType) {
        return Passes();
    }
    if (machineTypeId == 0) {
        Log::Error("{}: a machine goal by type needs a machine type", GetDebugText());
        return true;
    }
    if (Passes()) {
        return true;
    }
    if (showMarker) {
        const Ref<FleetManager> fleet = FleetManager::Instance();
        const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(machineTypeId) : Ref<MachineRecord>();
        // A record can only have come from an existing fleet manager, so testing the record also
        // covers the use of fleet here. A machine that is not in the world gets no marker, and the
        // goal runs on without one.
        const Ref<Machine> wanted =
            record && record->IsInWorld() ? fleet->GetMachineInstance(machineTypeId) : Ref<Machine>();
        if (wanted) {
            // Assigning over an older marker would drop the reference held here and leave that
            // marker standing.
            RemoveMarker();
            marker = MissionHelpers::SpawnMarker(
                &GetTransform(), wanted->GetPosition() + Vector3{0.0f, kMarkerHeight, 0.0f}, Quaternion::Identity());
        }
    }
    return false;
}

// Clears the reference after destroying, so that several hooks may call this in a row, such as an
// end followed by a destroy.
void UseMachineObjective::RemoveMarker() {
    if (marker) {
        Destroy(marker);
    }
    marker = {};
}

void UseMachineObjective::OnEnd(EndKind /*kind*/) {
    RemoveMarker();
}

void UseMachineObjective::OnStop(EndKind /*kind*/) {
    // Aborting or restarting stops the objective without ending it.
    RemoveMarker();
}

void UseMachineObjective::OnReset() {
    RemoveMarker();
}

// Removes the marker first and then lets the base class do its own teardown.
void UseMachineObjective::OnDestroy() {
    RemoveMarker();
    MissionObjective::OnDestroy();
}

SITEWORK_COMPONENT(UseMachineObjective);

} // namespace sitework
