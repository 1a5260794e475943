// A machine that passes one filter must be loaded onto, or unloaded from, a machine that passes a second filter: the
// carrier's deck (its parking zone) holds the machines loaded on it, and each loading and unloading is reported on the
// machine-load channel.
#include "missions/objectives/coupling_objective.h"

#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/coupling_objective_data.h"
#include "missions/objectives/objective_labels.h"
#include "missions/runtime/mission.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

// Labels a filter from the plain numbers of a record. A record has no running mission to ask, so
// the mission-machine kind gets a general wording, and the last argument, where the objective can
// pass its mission's machine type, stays 0.
std::string RecordFilterLabel(std::int32_t kind, std::int32_t typeId, std::int32_t featureId, std::int32_t level) {
    if (kind == static_cast<std::int32_t>(MachineFilterKind::MissionMachineType)) {
        return Localization::GetText(text::kMissionMachine);
    }
    return ObjectiveLabels::Filter(kind, typeId, featureId, level, 0);
}

} // namespace

// Goes through the objective's own `FormatDescription`, so the record's title and the objective's
// text share one sentence and differ only in how the filters are labelled.
std::string CouplingObjectiveData::GetDefaultTitle() const {
    return CouplingObjective::FormatDescription(
        couplingMode, RecordFilterLabel(carrierKind, carrierTypeId, carrierFeatureId, carrierFeatureLevel),
        RecordFilterLabel(attachedKind, attachedTypeId, attachedFeatureId, attachedFeatureLevel));
}

// The nine numbers come first and the base fields last, in exactly the order of `Write`. They are
// plain 32-bit values without a tag, so a swapped pair would still load and merely put, say, a
// feature level where a type id belongs.
void CouplingObjectiveData::Read(BinaryReader& reader) {
    couplingMode = reader.ReadInt32();
    carrierKind = reader.ReadInt32();
    carrierTypeId = reader.ReadInt32();
    carrierFeatureId = reader.ReadInt32();
    carrierFeatureLevel = reader.ReadInt32();
    attachedKind = reader.ReadInt32();
    attachedTypeId = reader.ReadInt32();
    attachedFeatureId = reader.ReadInt32();
    attachedFeatureLevel = reader.ReadInt32();
    MissionObjectiveData::Read(reader);
}

void CouplingObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(couplingMode);
    writer.WriteInt32(carrierKind);
    writer.WriteInt32(carrierTypeId);
    writer.WriteInt32(carrierFeatureId);
    writer.WriteInt32(carrierFeatureLevel);
    writer.WriteInt32(attachedKind);
    writer.WriteInt32(attachedTypeId);
    writer.WriteInt32(attachedFeatureId);
    writer.WriteInt32(attachedFeatureLevel);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(CouplingObjectiveData);

void CouplingMachineFilter::DescribeFields(FieldTable<CouplingMachineFilter>& fields) {
    fields.Add("kind", &CouplingMachineFilter::kind);
    fields.Add("machineTypeId", &CouplingMachineFilter::machineTypeId);
    fields.Add("featureId", &CouplingMachineFilter::featureId);
    fields.Add("featureLevel", &CouplingMachineFilter::featureLevel);
}

void CouplingObjective::DescribeFields(FieldTable<CouplingObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("couplingMode", &CouplingObjective::couplingMode);
    fields.Add("skipInitialCheck", &CouplingObjective::skipInitialCheck);
    fields.Add("carrierFilter", &CouplingObjective::carrierFilter);
    fields.Add("attachedFilter", &CouplingObjective::attachedFilter);
}

// Only `kCoupled` picks the loading sentence; any other mode value reads as unloading.
std::string CouplingObjective::FormatDescription(std::int32_t couplingMode, const std::string& carrier,
                                                 const std::string& attached) {
    return Localization::Format(couplingMode == kCoupled ? text::kCouplingLoadTitle : text::kCouplingUnloadTitle,
                                carrier, attached);
}

// Returns the first part that is a parking zone, in the order of the machine's parts, so a machine
// with several is judged by that one alone. An empty reference means that the machine cannot act
// as a carrier here.
Ref<MachineSpawnZone> CouplingObjective::GetCouplingPart(const Machine& machine) {
    for (const Ref<MachineComponent>& part : machine.GetParts()) {
        if (auto* deck = dynamic_cast<MachineSpawnZone*>(part.Get())) {
            return deck;
        }
    }
    return {};
}

// The record keeps the filter kinds as plain integers, hence the casts; `RecordFilterLabel`
// compares against the same numbers.
void CouplingObjective::FillRecord(CouplingObjectiveData& record) {
    record.couplingMode = couplingMode;
    record.carrierKind = static_cast<std::int32_t>(carrierFilter.kind);
    record.carrierTypeId = carrierFilter.machineTypeId;
    record.carrierFeatureId = carrierFilter.featureId;
    record.carrierFeatureLevel = carrierFilter.featureLevel;
    record.attachedKind = static_cast<std::int32_t>(attachedFilter.kind);
    record.attachedTypeId = attachedFilter.machineTypeId;
    record.attachedFeatureId = attachedFilter.featureId;
    record.attachedFeatureLevel = attachedFilter.featureLevel;
}

// The mission's machine type is looked up only while the objective is active, and only for the
// filter kind that refers to it. In all other cases 0 goes to the label.
std::string CouplingObjective::FilterLabel(const CouplingMachineFilter& filter) {
    std::int32_t missionType = 0;
    if (filter.kind == MachineFilterKind::MissionMachineType && GetState() == ObjectiveRunState::Active) {
        if (const Ref<Mission> mission = GetOwner()) {
            missionType = mission->missionMachineId;
        }
    }
    return ObjectiveLabels::Filter(static_cast<std::int32_t>(filter.kind), filter.machineTypeId, filter.featureId,
                                   filter.featureLevel, missionType);
}

std::string CouplingObjective::GetDefaultText() {
    return FormatDescription(couplingMode, FilterLabel(carrierFilter), FilterLabel(attachedFilter));
}

void CouplingObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

bool CouplingObjective::Passes(const Machine& machine, const CouplingMachineFilter& filter) {
    return MatchesMachineOf(*this, machine, filter.kind, filter.machineTypeId, filter.featureId, filter.featureLevel);
}

// Tests the present loading first and watches for events only if the goal is still open. With
// `kUncoupled` and two carriers of which the second holds a matching machine, the result starts
// true, stays true after the first, turns false at the second, and the handler then waits for the
// unloading.
bool CouplingObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    // An unloading counts as done until a matching machine is found on a deck, a loading as open
    // until then. With no carrier in the world this starting value is the answer.
    conditionMet = couplingMode == kUncoupled;
    if (skipInitialCheck == 0) {
        const Ref<FleetManager> fleet = FleetManager::Instance();
        bool settled = false;
        for (const Ref<MachineRecord>& record : FindMachines(*this, carrierFilter.kind, carrierFilter.machineTypeId,
                                                             carrierFilter.featureId, carrierFilter.featureLevel)) {
            if (settled || !fleet) {
                break;
            }
            if (!record || !record->IsInWorld()) {
                continue;
            }
            const Ref<Machine> carrier = fleet->GetMachineInstance(record->id);
            const Ref<MachineSpawnZone> deck = carrier ? GetCouplingPart(*carrier) : Ref<MachineSpawnZone>();
            if (!deck) {
                continue;
            }
            // A job restored with its machine on the deck finds it there, although the load parks it again only
            // at the hand-over: an unloading would otherwise count as done, and unpaid, before the player drives off.
            for (const Ref<Machine>& loaded : deck->GetParkedMachinesAsSaved()) {
                if (loaded && Passes(*loaded, attachedFilter)) {
                    conditionMet = couplingMode == kCoupled;
                    // One match settles a loading, so the search can stop. For an unloading, one
                    // match leaves the goal open, and no later carrier can reverse that, because
                    // nothing in the loop sets the result to true in that mode.
                    if (couplingMode == kCoupled) {
                        settled = true;
                        break;
                    }
                }
            }
        }
    }
    if (!conditionMet && skipInitialCheck == 0) {
        EventChannelRegistry::MachineLoadChanged += {this, &CouplingObjective::OnMachineLoadChanged};
        StartListening();
    }
    return conditionMet;
}

// The carrier is tested before the machine on it, and the direction of the event in between. This
// handler only ever sets the result to true: a machine loaded and then driven off again does not
// reopen a loading goal.
void CouplingObjective::OnMachineLoadChanged(const MachineLoadChangedArgs& args) {
    if (!args.carrier || !Passes(*args.carrier, carrierFilter)) {
        return;
    }
    if (!GetCouplingPart(*args.carrier)) {
        Log::Info("{}: the carrier has no deck", GetDebugText());
        return;
    }
    // The event must go the way the mode asks: `loaded` true passes for `kCoupled`, `loaded` false
    // for `kUncoupled`, and the other two pairings end here.
    if (args.loaded != (couplingMode == kCoupled)) {
        return;
    }
    if (args.machine && Passes(*args.machine, attachedFilter)) {
        conditionMet = true;
    }
}

// Names the same object and method as the subscription in `OnActivate`; the two must stay a pair,
// or the channel would keep calling this objective.
void CouplingObjective::Unsubscribe() {
    EventChannelRegistry::MachineLoadChanged -= {this, &CouplingObjective::OnMachineLoadChanged};
}

void CouplingObjective::OnStop(EndKind /*kind*/) {
    // An aborted or restarted stage stops the objective without ending it: the handler goes here as well.
    StopListening();
}

SITEWORK_COMPONENT(CouplingObjective);

} // namespace sitework
