// The definition record of one stage of a mission: its name, title and the records of its top-level objectives, and the
// sums and requirements the mission screens ask of a stage.
#include "missions/data/mission_stage_data.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>

namespace sitework {

namespace {
/// The least a stored objective takes: its class name's length.
constexpr std::size_t kObjectiveBytes = 4;

/// Stronger first: a higher level, then a higher value.
bool Stronger(const MachineRequirement& a, const MachineRequirement& b) {
    // The id is not compared, as the sort runs within one id's group. Level 2 with value 1 comes
    // before level 1 with value 50. Equal entries give false both ways, which the sort requires.
    return a.order != b.order ? a.order > b.order : a.amount > b.amount;
}

// Both level and value must reach the other's. Level 3 with value 5 covers level 2 with value 5,
// but not level 2 with value 8. An entry also covers its exact duplicate.
bool Covers(const MachineRequirement& kept, const MachineRequirement& other) {
    return other.key == kept.key && kept.order >= other.order && kept.amount >= other.amount;
}

/// The entries grouped by id, the groups in the order in which their ids first appear.
std::vector<std::vector<MachineRequirement>> GroupById(const std::vector<MachineRequirement>& features) {
    std::vector<std::vector<MachineRequirement>> groups;
    for (const MachineRequirement& feature : features) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<MachineRequirement>& g) {
            // `front` is valid because a group is created with its first entry and never shrinks.
            return g.front().key == feature.key;
        });
        if (group == groups.end()) {
            groups.push_back({feature});
        } else {
            group->push_back(feature);
        }
    }
    return groups;
}
} // namespace

// Drops every requirement that another one of the same id already meets. For one id with level 2
// value 10, level 1 value 20 and level 1 value 5, the last falls to the first, and level 1 value
// 20 stays because 10 does not reach it. The result lists level 1 value 20, then level 2 value 10.
std::vector<MachineRequirement> ReduceMachineRequirements(const std::vector<MachineRequirement>& collected) {
    std::vector<MachineRequirement> result;
    for (std::vector<MachineRequirement>& group : GroupById(collected)) {
        // Strongest first makes one pass enough: an entry can only be covered by one that sorts
        // before it or equals it, and those have been handled by then.
        std::stable_sort(group.begin(), group.end(), Stronger);
        std::vector<MachineRequirement> kept;
        for (const MachineRequirement& feature : group) {
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const MachineRequirement& k) { return Covers(k, feature); })) {
                kept.push_back(feature);
            }
        }
        // Turned round for the result, so that each id's entries run from weakest to strongest.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const MachineRequirement& a, const MachineRequirement& b) { return Stronger(b, a); });
        result.insert(result.end(), kept.begin(), kept.end());
    }
    return result;
}

std::string MissionStageData::GetTitle() const {
    if (hasTitleId) {
        return Localization::GetText(TextId{titleId});
    }
    // Without an id the text is found by a key joined from the mission's and the stage's names.
    // Read does not fill `missionName`, so it has to be set separately before this.
    std::string key = missionName;
    key += kTitleSeparator;
    key += name;
    key += kTitleSuffix;
    return LocalizationManager::GetTextByName(key);
}

// Optional objectives need no check here, since each objective leaves out its own part and still
// adds its children's.
std::int32_t MissionStageData::GetTotalPayment() const {
    std::int32_t total = 0;
    for (const auto& objective : objectives) {
        total += objective->GetTotalPayment();
    }
    return total;
}

std::int32_t MissionStageData::GetTotalOtherCosts() const {
    std::int32_t total = 0;
    for (const auto& objective : objectives) {
        total += objective->GetTotalOtherCosts();
    }
    return total;
}

std::int32_t MissionStageData::GetXpReward(const CargoCounts& broughtAlong) const {
    std::int32_t total = 0;
    for (const auto& objective : objectives) {
        total += objective->GetXpReward(broughtAlong);
    }
    return total;
}

const std::vector<std::shared_ptr<MissionObjectiveData>>& MissionStageData::GetListedObjectives() {
    if (listedCache) {
        return *listedCache;
    }
    // The list is created inside the cache and filled through the reference, so an empty result
    // also counts as built. Later changes to `listed` or `optional` do not show until the cache is
    // cleared.
    std::vector<std::shared_ptr<MissionObjectiveData>>& listed = listedCache.emplace();
    for (const auto& objective : objectives) {
        if (objective->listed && !objective->IsOptional()) {
            listed.push_back(objective);
        }
        const auto below = objective->GetListedDescendants();
        listed.insert(listed.end(), below.begin(), below.end());
    }
    return listed;
}

const std::vector<MachineRequirement>& MissionStageData::GetRequiredFeatures() {
    if (!featureCache) {
        std::vector<MachineRequirement> collected;
        for (const auto& objective : objectives) {
            objective->CollectRequiredFeatures(collected);
        }
        // The reduction runs once over the whole stage, so a requirement of one objective can make
        // a weaker one of another disappear.
        featureCache = ReduceMachineRequirements(collected);
    }
    return *featureCache;
}

const std::vector<std::int32_t>& MissionStageData::GetRequiredMachineTypes() {
    if (!machineTypeCache) {
        std::vector<std::int32_t>& types = machineTypeCache.emplace();
        for (const auto& objective : objectives) {
            // One list is passed through all objectives, so a type needed by several of them
            // appears once.
            objective->CollectMachineTypes(types);
        }
    }
    return *machineTypeCache;
}

const CargoCounts& MissionStageData::GetAllCargoUsed() {
    if (!cargoCache) {
        CargoCounts combined;
        for (const auto& objective : objectives) {
            // Each objective answers from its own cache. Clearing the stage's cache alone
            // therefore does not bring in cargo changed below an objective that has already built
            // its total.
            MergeCargoCounts(combined, objective->GetAllCargoUsed());
        }
        cargoCache = std::move(combined);
    }
    return *cargoCache;
}

void MissionStageData::Read(BinaryReader& reader) {
    name = reader.ReadString();
    extraName = reader.ReadString();
    hasTitleId = reader.ReadBoolean();
    titleId = reader.ReadInt32();
    stageValue = reader.ReadInt32();
    objectives.clear();
    // The caches go with the old objectives; kept, they would go on answering for records the
    // stage no longer has.
    ClearCaches();
    for (std::size_t left = reader.ReadLength(kObjectiveBytes); left > 0; --left) {
        objectives.push_back(ReadObjectiveData(reader));
    }
}

// The order mirrors Read, which has no version checks at this level, so a field added to one must
// be matched in the other.
void MissionStageData::Write(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteString(extraName);
    writer.WriteBoolean(hasTitleId);
    writer.WriteInt32(titleId);
    writer.WriteInt32(stageValue);
    writer.WriteLength(objectives.size());
    for (const auto& objective : objectives) {
        WriteObjectiveData(writer, *objective);
    }
}

void MissionStageData::DescribeFields(FieldTable<MissionStageData>& fields) {
    fields.Add("name", &MissionStageData::name);
    fields.Add("extraName", &MissionStageData::extraName);
    fields.Add("hasTitleId", &MissionStageData::hasTitleId);
    fields.Add("titleId", &MissionStageData::titleId);
    // `descriptionName` is in this table but not in the stored record: neither Read nor Write
    // handles it.
    fields.Add("descriptionName", &MissionStageData::descriptionName);
    fields.Add("stageValue", &MissionStageData::stageValue);
}

} // namespace sitework
