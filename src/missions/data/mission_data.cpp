// The definition of one mission: where it is played, when it is offered, what it asks of the player, what it pays and
// unlocks, and its stages.
#include "missions/data/mission_data.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_definition.h"
#include "cargo/manager/cargo_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_manager.h"
#include "texts/mission_basics.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace sitework {

namespace {
// Reads and writes a mission's binary record and works out whether the player can take the mission
// now. Read fills the definition and its stages, then clears the caches and totals the reward. The
// requirement getters gather from the stages on first use and keep what they found.
// CheckAvailability sets those requirements against the current profile and the fleet's records
// and stores the result. GetAvailability runs that check afresh, while BuildRequirementText reuses
// a stored result, so its answer can be older than the profile.
constexpr FormatVersion kMachineCountGate{1, 4};
// Read compares with a strict "greater than", so a gate names the last version without its fields:
// a 1.9 file has no one-time stage number, a 2.0 file has one.
constexpr FormatVersion kOneTimeStageGate{1, 9};
// Guards three separate places in Read: two flags, then extraValue2, then extraValue3. They don't
// lie together in the file, so the test is repeated at each.
constexpr FormatVersion kExtrasGate{2, 0};
constexpr FormatVersion kLentMachinesGate{2, 1};
constexpr FormatVersion kBroughtCargoGate{2, 2};

/// The least a stored stage takes: two empty names, a flag and three numbers.
constexpr std::size_t kStageBytes = 4 + 4 + 1 + 4 + 4 + 4;
// The least one stored name takes, an empty one, handed to ReadLength as the smallest size of an
// entry.
constexpr std::size_t kNameBytes = 4;

// Palette numbers of the information text: a machine the player has but that is away, and one the player lacks.
constexpr int kAwayColour = 12;
constexpr int kMissingColour = 18;
// The information text leaves out a feature's amount unless it is above this: 0.05 is not shown,
// 2.5 is.
constexpr float kShownFeatureValue = 0.1f;

// The fragments of the requirement text, which only the developer views show.
constexpr std::string_view kHead = "Mission ";
constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kLockedNoUnlocker = "locked, and no mission unlocks it";
constexpr std::string_view kLockedBy = "locked until completed: ";
constexpr std::string_view kMachineCountHead = "needs ";
constexpr std::string_view kMachineCountTail = " more machines\n";
constexpr std::string_view kFeaturesHead = "missing features:\n";
constexpr std::string_view kFeatureBullet = "  feature ";
constexpr std::string_view kSeparator = ", ";
constexpr std::string_view kMachineTypesHead = "missing machines:\n";
constexpr std::string_view kMachineBullet = "  ";
constexpr std::string_view kEvoStageHead = "offered from expansion stage ";
constexpr std::string_view kExactEvoStageHead = "offered only in expansion stage ";
constexpr std::string_view kMoneyHead = "money short: ";
constexpr std::string_view kLevelHead = "needs level ";
constexpr std::string_view kAlreadyDone = "done already, and only once\n";
// The information text's own fragments.
constexpr std::string_view kInfoBullet = "- ";
constexpr std::string_view kOpen = " (";
constexpr std::string_view kClose = ")";
constexpr std::string_view kLevelFragment = " ";

GameState& Profile() {
    return SaveSlotManager::GetCurrentGameState();
}

/// Owned records, and among them those that are ready to use (not rented).
struct FleetView {
    // Both lists point into the fleet manager's records without owning them, so a view must not
    // outlive a change to that list. Everything in `ready` is also in `owned`.
    std::vector<const MachineRecord*> owned;
    std::vector<const MachineRecord*> ready;
};

// Without a fleet manager both lists stay empty, and each required machine then counts as not
// owned.
FleetView ViewFleet() {
    FleetView view;
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const MachineRecord& record : fleet->records) {
            if (record.IsOwned()) {
                view.owned.push_back(&record);
                // Being rented is the one state that keeps an owned machine out of the ready list.
                if (record.state != MachineRecord::kRented) {
                    view.ready.push_back(&record);
                }
            }
        }
    }
    return view;
}

// One record has to meet the feature by itself; nothing is added up across machines. An empty list
// gives false.
bool AnyHasFeature(const std::vector<const MachineRecord*>& records, const MachineRequirement& feature) {
    return std::any_of(records.begin(), records.end(),
                       [&](const MachineRecord* record) { return record->HasFeatureWith(feature); });
}

bool AnyOfType(const std::vector<const MachineRecord*>& records, std::int32_t type) {
    return std::any_of(records.begin(), records.end(), [&](const MachineRecord* record) { return record->id == type; });
}

/// Which of the `required` types a company without one of its own is lent for the job, of the `lent` types.
std::vector<std::int32_t> TypesLent(const std::vector<std::int32_t>& required, const std::vector<std::int32_t>& lent,
                                    const FleetView& fleet) {
    // Ownership decides, not readiness: a type whose machine is rented out is not lent. With
    // required {3, 7}, lent {7, 9} and a fleet that owns 3, the result is {7}; 9 is left out
    // because the job doesn't require it.
    std::vector<std::int32_t> types;
    for (const std::int32_t type : required) {
        if (!AnyOfType(fleet.owned, type) && std::ranges::find(lent, type) != lent.end()) {
            types.push_back(type);
        }
    }
    return types;
}

/// Drops every feature that a record of one of the missing machine types would bring.
void ReconcileFeatures(std::vector<MachineRequirement>& features, const std::vector<std::int32_t>& missingTypes) {
    // Without a fleet manager, nothing can tell what a type would bring, so the features stay as
    // they are.
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    std::erase_if(features, [&](const MachineRequirement& feature) {
        return std::any_of(missingTypes.begin(), missingTypes.end(), [&](std::int32_t type) {
            // The record is looked up by type and not tested for ownership, since these are the
            // very types the player may not own.
            const Ref<MachineRecord> record = fleet->GetMachineRecord(type);
            return record && record->HasFeatureWith(feature);
        });
    });
}

/// The required features and machine types that the fleet lacks, among the owned machines and among those ready to
/// use. A machine that the job lends to a company without one is missing neither way, nor is what it brings.
void FindMissingMachines(const FleetView& fleet, const std::vector<MachineRequirement>& features,
                         const std::vector<std::int32_t>& types, const std::vector<std::int32_t>& lentTypes,
                         MissionAvailability& result) {
    // A feature that no owned machine has is also missing among the ready ones, so it enters both
    // lists. One that only a rented machine has enters the ready list alone.
    for (const MachineRequirement& feature : features) {
        if (!AnyHasFeature(fleet.owned, feature)) {
            result.missingFeatures.push_back(feature);
        }
        if (!AnyHasFeature(fleet.ready, feature)) {
            result.missingReadyFeatures.push_back(feature);
        }
    }
    // Worked out before the loop so that a lent type is skipped in both lists.
    const std::vector<std::int32_t> lentInstead = TypesLent(types, lentTypes, fleet);
    for (const std::int32_t type : types) {
        if (std::ranges::find(lentInstead, type) != lentInstead.end()) {
            continue;
        }
        if (!AnyOfType(fleet.owned, type)) {
            result.missingMachineTypes.push_back(type);
        }
        if (!AnyOfType(fleet.ready, type)) {
            result.missingReadyMachineTypes.push_back(type);
        }
    }
    // Each feature list is matched with its own type list. Say type 5 is owned but rented out and
    // alone brings a required feature: the owned lists stay empty, and the ready lists name type 5
    // but not the feature, so the player isn't told the same lack twice.
    ReconcileFeatures(result.missingFeatures, result.missingMachineTypes);
    ReconcileFeatures(result.missingReadyFeatures, result.missingReadyMachineTypes);
    // Lent types were left out of the missing lists above, so the features they bring need a pass
    // of their own; otherwise a job would still ask for what it lends.
    ReconcileFeatures(result.missingFeatures, lentInstead);
    ReconcileFeatures(result.missingReadyFeatures, lentInstead);
}

/// The state of the first owned record that matches, or 0.
template <class Predicate>
std::int32_t FleetStateOf(Predicate matches) {
    // The first match in record order decides, even when a later record is in another state. No
    // match, or no fleet manager, gives the not-owned state.
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const MachineRecord& record : fleet->records) {
            if (record.IsOwned() && matches(record)) {
                return record.state;
            }
        }
    }
    return MachineRecord::kNotOwned;
}

/// The name coloured for a machine that is away or missing, then the note of where it is.
std::string InfoLine(const std::string& name, std::int32_t state) {
    // A state that isn't one of these two, not owned included, takes the missing colour and gets
    // no note.
    const bool away = state == MachineRecord::kRented || state == MachineRecord::kAtDepot;
    std::string line(kInfoBullet);
    line += ValueTextFormatter::Colorize(name, ValueTextFormatter::PaletteColor(away ? kAwayColour : kMissingColour));
    if (state == MachineRecord::kRented) {
        line += fmt::format("{}{}{}", kOpen, Localization::GetText(text::kMissionMachineRented), kClose);
    } else if (state == MachineRecord::kAtDepot) {
        line += fmt::format("{}{}{}", kOpen, Localization::GetText(text::kMissionMachineAtDepot), kClose);
    }
    return line;
}

// Breaks go between lines only, so one line comes back unchanged and an empty list gives an empty
// string.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        if (i + 1 < lines.size()) {
            joined += '\n';
        }
    }
    return joined;
}

// Falls back to the type's number when there is no fleet manager or no record for it, so a line is
// never left without a name.
std::string MachineName(std::int32_t type) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(type) : nullptr;
    return record ? LocalizationManager::GetTextByName(record->modelName) : std::to_string(type);
}
} // namespace

// The name is a text key as well as the mission's identity: the same string is looked up in the
// completed missions and in other missions' unlock entries, so changing it affects all three.
std::string MissionData::GetTitle() const {
    return LocalizationManager::GetTextByName(name);
}

// Checks again on each call and returns a copy, which later checks don't alter. The stored result
// is replaced too, and BuildRequirementText then uses it.
MissionAvailability MissionData::GetAvailability() {
    CheckAvailability();
    return *availability;
}

// Each requirement that is met leaves its field at the default of zero, empty or false, so a
// reader of the result need only look for fields that differ. The result is built apart and stored
// whole at the end.
void MissionData::CheckAvailability() {
    MissionAvailability result;
    result.copiedFlag = availabilityFlag;
    GameState& profile = Profile();
    const std::vector<std::string> completedNames = profile.GetCompletedMissions();

    if (needsUnlock) {
        CheckUnlocked(completedNames, result);
    }

    const FleetView fleet = ViewFleet();
    if (requiredMachineCount > 0) {
        const auto owned = static_cast<std::int32_t>(fleet.owned.size());
        if (owned < requiredMachineCount) {
            // With 5 required and 3 owned this is 2. Rented machines count as owned here.
            result.missingMachineCount = requiredMachineCount - owned;
        }
    }

    const std::int32_t evoStage = profile.GetEvoStage();
    // Stage 0 means that one completion closes the mission at any stage. With 3, a completed
    // mission can be taken again in stages 1 and 2 and counts as done from stage 3 on.
    if (oneTime && (oneTimeFromEvoStage == 0 || evoStage >= oneTimeFromEvoStage)) {
        result.alreadyDone = std::find(completedNames.begin(), completedNames.end(), name) != completedNames.end();
    }

    const std::vector<MachineRequirement>& features = GetRequiredFeatures();
    FindMissingMachines(fleet, features, GetRequiredMachineTypes(), lentMachineTypes, result);

    // The empty test comes first because `all_of` is true for an empty list, and `min_element`
    // would then have nothing to point at. With stages {3, 5}, a player in stage 2 gets 3 as the
    // requirement; in stage 4 there is none, since one listed stage is no longer ahead.
    if (!evoStages.empty() &&
        std::all_of(evoStages.begin(), evoStages.end(), [&](std::int32_t stage) { return stage > evoStage; })) {
        result.requiredEvoStage = *std::min_element(evoStages.begin(), evoStages.end());
    }
    // Unlike the list above, this fails on either side: a player past the exact stage is refused
    // as well. 0 means no such demand.
    if (exactEvoStage != 0 && exactEvoStage != evoStage) {
        result.requiredExactEvoStage = exactEvoStage;
    }
    if (requiredLevel > 0 && profile.GetLevel() < requiredLevel) {
        result.requiredLevel = requiredLevel;
    }
    const std::int32_t costs = GetTotalCosts();
    if (profile.GetMoney() < costs) {
        // Costs of 1200 against 900 in hand leave 300 missing; having exactly the costs is enough.
        result.missingMoney = costs - profile.GetMoney();
    }
    availability = std::move(result);
}

// One completed mission that lists this one is enough, and the result then stays untouched.
// Otherwise the mission is locked, and all missions are searched for one to name to the player.
void MissionData::CheckUnlocked(const std::vector<std::string>& completedNames, MissionAvailability& result) const {
    const auto listsThis = [&](const MissionData& other) {
        // The name may stand anywhere within an entry, so an entry can hold more text than the
        // bare name.
        return std::any_of(other.unlocks.begin(), other.unlocks.end(),
                           [&](const std::string& entry) { return entry.find(name) != std::string::npos; });
    };
    for (const std::string& completedName : completedNames) {
        const std::shared_ptr<MissionData> other = MissionManager::GetMissionInfo(completedName);
        // A completed name with no definition to be found is passed over and unlocks nothing.
        if (other && listsThis(*other)) {
            return;
        }
    }
    result.locked = true;
    // The first match in the manager's order is named. Without a manager or a match the name stays
    // empty, which the requirement text reports as no mission unlocking this one.
    if (const Ref<MissionManager> manager = MissionManager::Instance()) {
        for (const auto& other : manager->GetMissionInfos()) {
            if (listsThis(*other)) {
                result.unlockedByName = other->name;
                break;
            }
        }
    }
}

const std::vector<MachineRequirement>& MissionData::GetRequiredFeatures() {
    // The features of all stages are gathered before they are reduced, so the reduction sees the
    // whole mission at once. The returned reference points into the cache and must not be kept
    // past ClearCaches.
    if (!featureCache) {
        std::vector<MachineRequirement> collected;
        for (MissionStageData& stage : stages) {
            const auto& features = stage.GetRequiredFeatures();
            collected.insert(collected.end(), features.begin(), features.end());
        }
        featureCache = ReduceMachineRequirements(collected);
    }
    return *featureCache;
}

const std::vector<std::int32_t>& MissionData::GetRequiredMachineTypes() {
    if (!machineTypeCache) {
        // The cache is filled in place, each type once and in order of first use: stages with {4,
        // 2} and {2, 7} give {4, 2, 7}. A mission that needs no types caches an empty list, which
        // still counts as filled.
        std::vector<std::int32_t>& types = machineTypeCache.emplace();
        for (MissionStageData& stage : stages) {
            for (const std::int32_t type : stage.GetRequiredMachineTypes()) {
                if (std::find(types.begin(), types.end(), type) == types.end()) {
                    types.push_back(type);
                }
            }
        }
    }
    return *machineTypeCache;
}

// Tells whether the stages from `fromStage` on depend on this machine, either by its type or
// because no other owned machine brings a feature they ask for. A record that isn't owned is never
// needed, and a start past the last stage gives false.
bool MissionData::NeedsMachine(const MachineRecord& record, std::size_t fromStage) {
    if (!record.IsOwned()) {
        return false;
    }
    const FleetView fleet = ViewFleet();
    std::vector<const MachineRecord*> others;
    std::ranges::copy_if(fleet.owned, std::back_inserter(others),
                         [&](const MachineRecord* owned) { return owned->id != record.id; });
    for (std::size_t i = fromStage; i < stages.size(); ++i) {
        MissionStageData& stage = stages[i];
        if (std::ranges::find(stage.GetRequiredMachineTypes(), record.id) != stage.GetRequiredMachineTypes().end()) {
            return true;
        }
        for (const MachineRequirement& feature : stage.GetRequiredFeatures()) {
            // If this machine and one other both have the feature, neither is needed for it. The
            // other may be rented out, since the list holds all owned machines.
            if (record.HasFeatureWith(feature) && !AnyHasFeature(others, feature)) {
                return true;
            }
        }
    }
    return false;
}

const CargoCounts& MissionData::GetAllCargoUsed() {
    // Merged stage by stage on the first call and then kept, so a change to the stages shows only
    // after ClearCaches.
    if (!cargoCache) {
        CargoCounts combined;
        for (MissionStageData& stage : stages) {
            MergeCargoCounts(combined, stage.GetAllCargoUsed());
        }
        cargoCache = std::move(combined);
    }
    return *cargoCache;
}

std::int32_t MissionData::GetCargoCosts() {
    const Ref<CargoManager> cargo = CargoManager::Instance();
    std::int32_t costs = 0;
    for (const auto& [cargoName, count] : GetAllCargoUsed()) {
        const CargoDefinition* definition = cargo ? cargo->GetDefinition(cargoName) : nullptr;
        // Cargo brought along is free by name, whatever count is stored for it, and cargo without
        // a definition adds nothing. Otherwise 4 pieces at a price of 50 add 200.
        if (definition && !cargoBroughtAlong.Contains(cargoName)) {
            costs += count * definition->GetPrice();
        }
    }
    return costs;
}

// Summed anew on each call, so current cargo prices count; only the cargo counts behind it are
// cached.
std::int32_t MissionData::GetTotalCosts() {
    std::int32_t costs = GetCargoCosts();
    for (const MissionStageData& stage : stages) {
        costs += stage.GetTotalOtherCosts();
    }
    return costs;
}

void MissionData::ComputeTotalReward() {
    // Starts from the base reward rather than adding to the old total, so calling this again
    // doesn't count payments twice. The total is stored and needs another call after the stages or
    // the base reward change.
    totalReward = baseReward;
    for (const MissionStageData& stage : stages) {
        totalReward += stage.GetTotalPayment();
    }
}

// Gives whether the job can be taken and, on request, the reasons against it. Without
// `withMachines` missing features and types are ignored, but the number of owned machines still
// counts.
std::pair<bool, std::string> MissionData::BuildRequirementText(bool withText, bool withMachines) {
    // One branch is a stored object and the other a temporary, so the expression makes a copy,
    // which the reference keeps alive to the end of the method. Call GetAvailability first when
    // the profile or fleet may have changed since the last check.
    const MissionAvailability& check = availability ? *availability : GetAvailability();
    bool available = true;
    std::string text;
    // An unmet requirement makes the job unavailable and, with the text, writes its line.
    const auto require = [&](bool met, const auto& writeLine) {
        // The line is built only when text is wanted. No requirement ends the method early, so the
        // text lists all that fail.
        if (!met) {
            available = false;
            if (withText) {
                writeLine();
            }
        }
    };
    if (withText) {
        text += fmt::format("{}{}{}", kHead, name, kLineEnd);
    }
    require(!check.locked, [&] {
        text += check.unlockedByName.empty() ? std::string(kLockedNoUnlocker) + std::string(kLineEnd)
                                             : fmt::format("{}{}{}", kLockedBy, check.unlockedByName, kLineEnd);
    });
    require(check.missingMachineCount <= 0,
            [&] { text += fmt::format("{}{}{}", kMachineCountHead, check.missingMachineCount, kMachineCountTail); });
    require(!withMachines || check.missingFeatures.empty(), [&] {
        text += kFeaturesHead;
        for (const MachineRequirement& feature : check.missingFeatures) {
            text += fmt::format("{}{}{}{}{}{}{}", kFeatureBullet, feature.key, kSeparator, feature.order, kSeparator,
                                feature.amount, kLineEnd);
        }
    });
    require(!withMachines || check.missingMachineTypes.empty(), [&] {
        text += kMachineTypesHead;
        for (const std::int32_t type : check.missingMachineTypes) {
            text += fmt::format("{}{}{}", kMachineBullet, MachineName(type), kLineEnd);
        }
    });
    require(check.requiredEvoStage == 0,
            [&] { text += fmt::format("{}{}{}", kEvoStageHead, check.requiredEvoStage, kLineEnd); });
    require(check.requiredExactEvoStage == 0,
            [&] { text += fmt::format("{}{}{}", kExactEvoStageHead, check.requiredExactEvoStage, kLineEnd); });
    require(check.missingMoney <= 0, [&] { text += fmt::format("{}{}{}", kMoneyHead, check.missingMoney, kLineEnd); });
    require(check.requiredLevel == 0,
            [&] { text += fmt::format("{}{}{}", kLevelHead, check.requiredLevel, kLineEnd); });
    require(!check.alreadyDone, [&] { text += kAlreadyDone; });
    // With text, even an available mission returns its heading line, so take the flag and not an
    // empty text as the answer.
    return {available, withText ? text : std::string()};
}

// Describes only how the fleet stands against the job: money, level, stage and unlocking don't
// appear here. The ready lists are used, so a machine that is owned but rented out is named too.
std::string MissionData::BuildInfoText() {
    // This kind gets a fixed text and needs no check, so the stored availability stays as it was.
    if (missionKind == 0) {
        return Localization::GetText(text::kMissionMachineJob);
    }
    const MissionAvailability check = GetAvailability();
    if (check.missingReadyMachineTypes.empty() && check.missingReadyFeatures.empty()) {
        // Ready only through a machine that the job lends: the fleet lacks it, and the job says so.
        std::vector<std::string> lentLines;
        for (const std::int32_t type : TypesLent(GetRequiredMachineTypes(), lentMachineTypes, ViewFleet())) {
            lentLines.push_back(fmt::format("{}{}", kInfoBullet, MachineName(type)));
        }
        return lentLines.empty() ? Localization::GetText(text::kMissionFleetReady)
                                 : Localization::Format(text::kMissionLendsMachines, JoinLines(lentLines));
    }
    std::vector<std::string> machineLines;
    for (const std::int32_t type : check.missingReadyMachineTypes) {
        // The type is known not to be ready; its state tells a machine that is away from one the
        // player doesn't have, which sets the line's colour and note.
        const std::int32_t state = FleetStateOf([&](const MachineRecord& record) { return record.id == type; });
        machineLines.push_back(InfoLine(MachineName(type), state));
    }
    std::vector<std::string> featureLines;
    for (const MachineRequirement& feature : check.missingReadyFeatures) {
        // Taken from the first owned machine with the feature; if none has it, the line is
        // coloured as missing.
        const std::int32_t state =
            FleetStateOf([&](const MachineRecord& record) { return record.HasFeatureWith(feature); });
        std::string label = Localization::GetText(TextId{MachineRecord::GetFeatureTextId(feature.key)});
        label += fmt::format("{}{}{}", kSeparator, feature.order, kLevelFragment);
        if (feature.amount > kShownFeatureValue) {
            label +=
                fmt::format("{}{}{}", kOpen, Localization::Format(text::kMissionFeatureValue, feature.amount), kClose);
        }
        featureLines.push_back(InfoLine(label, state));
    }
    std::string machinePart;
    // One line and several lines use different texts. With no lines the part stays empty and goes
    // into the final text as such; the early return above ensures that at least one of the two
    // parts is filled.
    if (machineLines.size() == 1) {
        machinePart = Localization::Format(text::kMissionNeedsMachine, JoinLines(machineLines));
    } else if (machineLines.size() > 1) {
        machinePart = Localization::Format(text::kMissionNeedsMachines, JoinLines(machineLines));
    }
    std::string featurePart;
    if (featureLines.size() == 1) {
        featurePart = Localization::Format(text::kMissionNeedsFeature, JoinLines(featureLines));
    } else if (featureLines.size() > 1) {
        featurePart = Localization::Format(text::kMissionNeedsFeatures, JoinLines(featureLines));
    }
    return Localization::Format(text::kMissionFleetNeeds, machinePart, featurePart);
}

// The order of the reads is the file format and must match Write step by step, since nothing in
// the stream marks a field: one read too many or too few shifts all that follows.
void MissionData::Read(BinaryReader& reader) {
    const FormatVersion fileVersion = reader.Version();
    reader.ReadSingle(); // the stored number is replaced by the file's own version
    version = fileVersion.Number();
    name = reader.ReadString();
    extraText1 = reader.ReadString();
    extraText2 = reader.ReadString();
    extraText3 = reader.ReadString();
    extraValue1 = reader.ReadInt32();
    rating = reader.ReadInt32();
    areaWidth = reader.ReadInt32();
    areaDepth = reader.ReadInt32();
    needsArea = reader.ReadBoolean();
    areaKind = reader.ReadInt32();
    missionKind = reader.ReadInt32();
    // Stored for kind 0 only, so the kind must be read first. For other kinds the field keeps the
    // value it had.
    if (missionKind == 0) {
        machineType = reader.ReadInt32();
    }
    evoStages = reader.ReadObject<std::vector<std::int32_t>>();
    requiredLevel = reader.ReadInt32();
    baseReward = reader.ReadInt32();
    useFixedLocation = reader.ReadBoolean();
    fixedLocationName = reader.ReadString();
    hasImage = reader.ReadBoolean();
    imagePath = reader.ReadString();
    nextStageNumber = reader.ReadInt32();
    nextObjectiveNumber = reader.ReadInt32();
    nextStepNumber = reader.ReadInt32();
    extraFlag1 = reader.ReadBoolean();
    // For an older file these flags are not read and keep their present values; nothing here
    // resets them.
    if (fileVersion > kExtrasGate) {
        extraFlag2 = reader.ReadBoolean();
        availabilityFlag = reader.ReadBoolean();
    }
    needsUnlock = reader.ReadBoolean();
    evoStageUnlocked = reader.ReadInt32();
    // Lists filled by appending are emptied first, so reading into a used object doesn't add to
    // its old entries.
    unlocks.clear();
    for (std::size_t left = reader.ReadLength(kNameBytes); left > 0; --left) {
        unlocks.push_back(reader.ReadString());
    }
    completionAreaKinds = reader.ReadObject<std::vector<std::int32_t>>();
    if (fileVersion > kMachineCountGate) {
        requiredMachineCount = reader.ReadInt32();
        exactEvoStage = reader.ReadInt32();
    }
    if (fileVersion > kOneTimeStageGate) {
        oneTimeFromEvoStage = reader.ReadInt32();
    }
    if (fileVersion > kExtrasGate) {
        extraValue2 = reader.ReadInt32();
    }
    oneTime = reader.ReadBoolean();
    extraFlag3 = reader.ReadBoolean();
    if (fileVersion > kExtrasGate) {
        extraValue3 = reader.ReadInt32();
    }
    // Emptied outside the version test, so an older file read into a used object leaves no lent
    // machines from before.
    lentMachineTypes.clear();
    if (fileVersion > kLentMachinesGate) {
        lentMachineTypes = reader.ReadObject<std::vector<std::int32_t>>();
    }
    cargoBroughtAlong = CargoCounts();
    if (fileVersion > kBroughtCargoGate) {
        // An entry takes at least an empty name and a four-byte count.
        for (std::size_t left = reader.ReadLength(kNameBytes + 4); left > 0; --left) {
            // The name is read in its own statement because C++ doesn't fix the order in which
            // arguments are evaluated; with both reads inside the call, the count could be taken
            // first.
            std::string cargoName = reader.ReadString();
            cargoBroughtAlong.Set(cargoName, reader.ReadInt32());
        }
    }
    stages.clear();
    for (std::size_t left = reader.ReadLength(kStageBytes); left > 0; --left) {
        MissionStageData& stage = stages.emplace_back();
        // Set before the stage reads itself, so the name is in place while it does.
        stage.missionName = name;
        stage.Read(reader);
    }
    // The caches may hold requirements and cargo of the former stages, so they go once the new
    // ones are in. The reward is totalled last because it needs each stage's payment.
    ClearCaches();
    ComputeTotalReward();
}

// Writes the gated fields without any version test, in the layout that Read expects of a file
// newer than 2.2. A new field needs a place here, the same place in Read, and a gate there for
// older files.
void MissionData::Write(BinaryWriter& writer) const {
    writer.WriteSingle(version);
    writer.WriteString(name);
    writer.WriteString(extraText1);
    writer.WriteString(extraText2);
    writer.WriteString(extraText3);
    writer.WriteInt32(extraValue1);
    writer.WriteInt32(rating);
    writer.WriteInt32(areaWidth);
    writer.WriteInt32(areaDepth);
    writer.WriteBoolean(needsArea);
    writer.WriteInt32(areaKind);
    writer.WriteInt32(missionKind);
    // Must be the same condition as in Read; if the two differed, everything after it would be
    // read four bytes off.
    if (missionKind == 0) {
        writer.WriteInt32(machineType);
    }
    writer.WriteObject(evoStages);
    writer.WriteInt32(requiredLevel);
    writer.WriteInt32(baseReward);
    writer.WriteBoolean(useFixedLocation);
    writer.WriteString(fixedLocationName);
    writer.WriteBoolean(hasImage);
    writer.WriteString(imagePath);
    writer.WriteInt32(nextStageNumber);
    writer.WriteInt32(nextObjectiveNumber);
    writer.WriteInt32(nextStepNumber);
    writer.WriteBoolean(extraFlag1);
    writer.WriteBoolean(extraFlag2);
    writer.WriteBoolean(availabilityFlag);
    writer.WriteBoolean(needsUnlock);
    writer.WriteInt32(evoStageUnlocked);
    writer.WriteLength(unlocks.size());
    for (const std::string& unlock : unlocks) {
        writer.WriteString(unlock);
    }
    writer.WriteObject(completionAreaKinds);
    writer.WriteInt32(requiredMachineCount);
    writer.WriteInt32(exactEvoStage);
    writer.WriteInt32(oneTimeFromEvoStage);
    writer.WriteInt32(extraValue2);
    writer.WriteBoolean(oneTime);
    writer.WriteBoolean(extraFlag3);
    writer.WriteInt32(extraValue3);
    writer.WriteObject(lentMachineTypes);
    // The number of entries goes first, then name and count in turn, as Read takes them.
    writer.WriteLength(cargoBroughtAlong.Size());
    for (const auto& [cargoName, count] : cargoBroughtAlong) {
        writer.WriteString(cargoName);
        writer.WriteInt32(count);
    }
    writer.WriteLength(stages.size());
    for (const MissionStageData& stage : stages) {
        stage.Write(writer);
    }
}

// Names the fields for access by name, apart from the binary format, so the order here doesn't
// affect Read or Write. The stages, lent types and brought cargo are not in this table.
void MissionData::DescribeFields(FieldTable<MissionData>& fields) {
    fields.Add("name", &MissionData::name);
    fields.Add("extraText1", &MissionData::extraText1);
    fields.Add("extraText2", &MissionData::extraText2);
    fields.Add("extraText3", &MissionData::extraText3);
    fields.Add("rating", &MissionData::rating);
    fields.Add("areaWidth", &MissionData::areaWidth);
    fields.Add("areaDepth", &MissionData::areaDepth);
    fields.Add("needsArea", &MissionData::needsArea);
    fields.Add("areaKind", &MissionData::areaKind);
    fields.Add("missionKind", &MissionData::missionKind);
    fields.Add("machineType", &MissionData::machineType);
    fields.Add("evoStages", &MissionData::evoStages);
    fields.Add("requiredLevel", &MissionData::requiredLevel);
    fields.Add("baseReward", &MissionData::baseReward);
    fields.Add("useFixedLocation", &MissionData::useFixedLocation);
    fields.Add("fixedLocationName", &MissionData::fixedLocationName);
    fields.Add("hasImage", &MissionData::hasImage);
    fields.Add("imagePath", &MissionData::imagePath);
    fields.Add("availabilityFlag", &MissionData::availabilityFlag);
    fields.Add("needsUnlock", &MissionData::needsUnlock);
    fields.Add("evoStageUnlocked", &MissionData::evoStageUnlocked);
    fields.Add("unlocks", &MissionData::unlocks);
    fields.Add("completionAreaKinds", &MissionData::completionAreaKinds);
    fields.Add("exactEvoStage", &MissionData::exactEvoStage);
    fields.Add("oneTimeFromEvoStage", &MissionData::oneTimeFromEvoStage);
    fields.Add("requiredMachineCount", &MissionData::requiredMachineCount);
    fields.Add("oneTime", &MissionData::oneTime);
    // The first stored flag keeps a mission out of the offers: one that the game starts by itself, or one that only
    // shows how a mission is written.
    fields.Add("hidden", &MissionData::extraFlag1);
}

} // namespace sitework
