// A value of one or more parts of a machine must reach a target: a load bed filled to 80 %, a tank emptied.
#include "missions/objectives/machine_part_value_objective.h"

#include "career/perks/perk_modifiers.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "data/serializer/format_version.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/machine_part_value_objective_data.h"
#include "missions/objectives/objective_labels.h"
#include "missions/runtime/mission.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {
/// Saves above this version hold the part's name and value kind.
constexpr FormatVersion kNamedPartVersion{1, 5};
constexpr std::string_view kPercentSuffix = "%";

std::string ValueKindLabel(MachineValueKind kind) {
    return ValueTextFormatter::Colorize(LocalizationManager::GetTextForEnum(kind), ValueTextFormatter::Green);
}
} // namespace

// Builds the title from the record alone and passes false for ownText, so without a target the
// machine is left out of the sentence even when machineTypeId is set.
std::string MachinePartValueObjectiveData::GetDefaultTitle() const {
    return MachinePartValueObjective::FormatDescription(machineTypeId, useTarget, compareMode, targetValue,
                                                        static_cast<MachineValueKind>(valueKind), partName, false);
}

// The fields come in the order in which Write puts them out, with the base record last. A field
// added or moved in one method must change in the other too, or everything after it is read from
// the wrong position.
void MachinePartValueObjectiveData::Read(BinaryReader& reader) {
    machineTypeId = reader.ReadInt32();
    partId = reader.ReadInt32();
    compareMode = reader.ReadInt32();
    valueDivisor = reader.ReadSingle();
    targetValue = reader.ReadSingle();
    useTarget = reader.ReadBoolean();
    // The comparison is strict: a save of exactly 1.5 has neither field, and both then keep the
    // values the record already had. Reading them anyway would consume bytes that belong to the
    // base record.
    if (reader.Version() > kNamedPartVersion) {
        partName = reader.ReadString();
        valueKind = reader.ReadByte();
    }
    MissionObjectiveData::Read(reader);
}

// Writes the name and the value kind without a version test, so the result can be read back only
// under a version above 1.5.
void MachinePartValueObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(machineTypeId);
    writer.WriteInt32(partId);
    writer.WriteInt32(compareMode);
    writer.WriteSingle(valueDivisor);
    writer.WriteSingle(targetValue);
    writer.WriteBoolean(useTarget);
    writer.WriteString(partName);
    writer.WriteByte(valueKind);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(MachinePartValueObjectiveData);

MachinePartValueObjective::MachinePartValueObjective() : partName(ValueTextFormatter::kOwnSite) {}

void MachinePartValueObjective::DescribeFields(FieldTable<MachinePartValueObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("machineTypeId", &MachinePartValueObjective::machineTypeId);
    fields.Add("partName", &MachinePartValueObjective::partName);
    fields.Add("valueKind", &MachinePartValueObjective::valueKind);
    fields.Add("useMissionMachine", &MachinePartValueObjective::useMissionMachine);
    fields.Add("partId", &MachinePartValueObjective::partId);
    fields.Add("partIndices", &MachinePartValueObjective::partIndices);
    fields.Add("compareMode", &MachinePartValueObjective::compareMode);
    fields.Add("useTarget", &MachinePartValueObjective::useTarget);
    fields.Add("valueDivisor", &MachinePartValueObjective::valueDivisor);
    fields.Add("targetValue", &MachinePartValueObjective::targetValue);
    fields.Add("quietIfMissing", &MachinePartValueObjective::quietIfMissing);
}

std::string MachinePartValueObjective::FormatDescription(std::int32_t machineTypeId, bool useTarget,
                                                         std::int32_t compareMode, float targetValue,
                                                         MachineValueKind valueKind, const std::string& partName,
                                                         bool ownText) {
    const std::string machine = ObjectiveLabels::MachineType(machineTypeId, static_cast<int>(text::kYourMachine));
    if (useTarget) {
        const std::string target = fmt::format("{:.0f}{}", targetValue * 100.0f, kPercentSuffix);
        return Localization::Format(compareMode == kRising ? text::kPartValueRiseTitle : text::kPartValueFallTitle,
                                    machine, target);
    }
    const std::string kind = ValueKindLabel(valueKind);
    const std::string part = ValueTextFormatter::NameLabelOrDefault(partName);
    if (ownText && machineTypeId != 0) {
        return Localization::Format(text::kPartValueMachineTitle, machine, kind, part);
    }
    return Localization::Format(text::kPartValueTitle, kind, part);
}

// The record has no place for useMissionMachine, partIndices and quietIfMissing, so a title made
// from it cannot reflect them. The value kind is narrowed to one byte, so its enumerators have to
// fit into 0 to 255.
void MachinePartValueObjective::FillRecord(MachinePartValueObjectiveData& record) {
    record.machineTypeId = machineTypeId;
    record.partId = partId;
    record.compareMode = compareMode;
    record.valueDivisor = valueDivisor;
    record.targetValue = targetValue;
    record.useTarget = useTarget;
    record.partName = partName;
    record.valueKind = static_cast<std::uint8_t>(valueKind);
}

std::vector<std::int32_t> MachinePartValueObjective::GetRequiredMachineTypes() {
    return RequiredTypeList(machineTypeId);
}

std::string MachinePartValueObjective::GetDefaultHeading() {
    return Localization::GetText(text::kPartValueHeading);
}

std::string MachinePartValueObjective::GetDefaultText() {
    std::int32_t shownType = machineTypeId;
    // The mission's machine is named only while the objective is active. Before and after that,
    // type 0 selects the general wording for the player's machine.
    if (useMissionMachine) {
        const Ref<Mission> mission = GetOwner();
        shownType = mission && GetState() == ObjectiveRunState::Active ? mission->missionMachineId : 0;
    }
    return FormatDescription(shownType, useTarget, compareMode, targetValue, valueKind, partName, true);
}

void MachinePartValueObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// The mission's machine takes precedence over machineTypeId, and the machine in use comes last. A
// mission without a chosen machine gives an empty result instead of falling back to the current
// one, and EvaluateCompletion then reports 0.
Ref<Machine> MachinePartValueObjective::FindMachine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return {};
    }
    if (useMissionMachine) {
        const Ref<Mission> mission = GetOwner();
        return mission && mission->missionMachineId != 0 ? fleet->GetMachineInstance(mission->missionMachineId)
                                                         : Ref<Machine>();
    }
    if (machineTypeId != 0) {
        return fleet->GetMachineInstance(machineTypeId);
    }
    return FleetManager::GetCurrentMachine();
}

// With a target this is the covered fraction of it: a value of 0.4 against a target of 0.8 gives
// 0.5, and a target of 0 gives 0 instead of a division by zero. Without a target the normalized
// value is returned unclamped, and the perk factor applies in this case only.
float MachinePartValueObjective::PartShare(const IMachineValuePart& part, bool scaledByPerks) const {
    if (useTarget) {
        return targetValue != 0 ? std::clamp(part.GetValue() / targetValue, 0.0f, 1.0f) : 0.0f;
    }
    return part.GetNormalizedValue() * (scaledByPerks ? PerkModifiers::Get().GetCapacityFactor() : 1.0f);
}

// Polled by the base class's Tick while the objective is active, and once by OnActivate. A filled
// partIndices list combines several parts here; otherwise a single part is looked up and handed to
// MeasurePart.
float MachinePartValueObjective::EvaluateCompletion() {
    const Ref<Machine> machine = FindMachine();
    if (!machine) {
        return 0;
    }
    const auto& parts = machine->GetParts();
    float sum = 0;
    int counted = 0;
    if (!partIndices.empty()) {
        for (const std::int32_t index : partIndices) {
            // Indices outside the part list, and parts without a measurable value, are passed over
            // and not counted, so they do not pull the average down. An index listed twice counts
            // twice.
            if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) {
                continue;
            }
            if (const auto* part =
                    dynamic_cast<const IMachineValuePart*>(parts[static_cast<std::size_t>(index)].Get())) {
                sum += PartShare(*part, dynamic_cast<const FillContainer*>(part) != nullptr);
                ++counted;
            }
        }
    } else {
        Ref<MachineComponent> component;
        // With the mission's machine partId is ignored and the first part is measured. An empty
        // part list leaves the component empty, which the check below handles.
        if (partId == -1 || useMissionMachine) {
            component = parts.empty() ? Ref<MachineComponent>() : parts.front();
        } else {
            component = machine->FindComponentById(partId, quietIfMissing);
        }
        if (!component) {
            // This runs again for each evaluated frame, so a part that stays missing logs
            // repeatedly unless quietIfMissing is set.
            if (!quietIfMissing) {
                Log::Error("{}: the machine has no part {}", GetDebugText(), partId);
            }
            return 0;
        }
        const auto* part = dynamic_cast<const IMachineValuePart*>(component.Get());
        if (part == nullptr) {
            Log::Error("{}: part {} has no value to measure", GetDebugText(), partId);
            return 0;
        }
        return MeasurePart(*part);
    }
    // Without a target the shares are added up and divided by valueDivisor: 0.5 and 0.7 with a
    // divisor of 2 give 0.6.
    if (!useTarget) {
        // A divisor left at its default of 0 measures nothing rather than dividing by it.
        return valueDivisor != 0 ? sum / valueDivisor : 0.0f;
    }
    // With a target the result is the mean of the parts measured: shares of 1.0 and 0.5 give 0.75.
    // The test covers a list in which no index led to a measurable part.
    return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

// A part of another value kind counts as no progress at all; AnyValue accepts each kind.
float MachinePartValueObjective::MeasurePart(const IMachineValuePart& part) const {
    if (valueKind != MachineValueKind::AnyValue && part.GetValueKind() != static_cast<std::int32_t>(valueKind)) {
        return 0;
    }
    // A falling goal is measured from a fixed start of 1, not from the value at activation. With a
    // target of 0.2, a value of 0.6 gives 0.5 and a value of 0.2 gives 1.
    if (useTarget && compareMode != kRising) {
        return std::clamp(Mathf::InverseLerp(1.0f, targetValue, part.GetValue()), 0.0f, 1.0f);
    }
    const float share = PartShare(part, dynamic_cast<const FillContainer*>(&part) != nullptr);
    if (!useTarget) {
        return valueDivisor != 0 ? share / valueDivisor : 0.0f;
    }
    return share;
}

// A goal already met makes Activate end the objective as an instant success. Otherwise nothing has
// to be subscribed, because Tick keeps measuring.
bool MachinePartValueObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    return EvaluateCompletion() >= 1.0f;
}

SITEWORK_COMPONENT(MachinePartValueObjective);

} // namespace sitework
