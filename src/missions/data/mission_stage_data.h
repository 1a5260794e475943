/// The definition record of one stage of a mission: its name, title and the records of its top-level objectives,
/// and the sums and requirements the mission screens ask of a stage.
#pragma once

#include "data/serializer/serializer_fwd.h"
#include "missions/data/mission_objective_data.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

class MissionStageData {
public:
    /// The stage's identifier within its mission: the key of its saved state and part of its title key.
    std::string name;
    std::string extraName;
    bool hasTitleId = false;
    std::int32_t titleId = 0;
    /// Shown under the stage title when not empty; not stored.
    std::string descriptionName;
    /// The owning mission's name; set by the mission definition and again when bound to a mission. Not stored.
    std::string missionName;
    std::int32_t stageValue = 0;
    std::vector<std::shared_ptr<MissionObjectiveData>> objectives;

    /// Joins the mission name, the stage name and the title suffix into the name of the stage's title text.
    static constexpr std::string_view kTitleSeparator = "_";
    static constexpr std::string_view kTitleSuffix = "_title";

    std::string GetTitle() const;
    const std::string& GetDescriptionName() const { return descriptionName; }
    std::int32_t GetTotalPayment() const;
    std::int32_t GetTotalOtherCosts() const;
    std::int32_t GetXpReward(const CargoCounts& broughtAlong) const;
    /// The listed required records, each followed by its listed required descendants.
    const std::vector<std::shared_ptr<MissionObjectiveData>>& GetListedObjectives();
    const std::vector<MachineRequirement>& GetRequiredFeatures();
    const std::vector<std::int32_t>& GetRequiredMachineTypes();
    const CargoCounts& GetAllCargoUsed();
    /// Forgets what was worked out from the objectives, which have changed.
    void ClearCaches() {
        featureCache.reset();
        machineTypeCache.reset();
        listedCache.reset();
        cargoCache.reset();
    }

    /// Fails with a `FormatError` on an objective class nobody registered, or on a count the bytes cannot hold.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    static void DescribeFields(FieldTable<MissionStageData>& fields);

private:
    // Worked out on first use; an empty result is a result too.
    std::optional<std::vector<MachineRequirement>> featureCache;
    std::optional<std::vector<std::int32_t>> machineTypeCache;
    std::optional<std::vector<std::shared_ptr<MissionObjectiveData>>> listedCache;
    std::optional<CargoCounts> cargoCache;
};

/// Orders features strongest first within each feature id (features of different ids keep the order of their first
/// appearance), drops every one that a kept one covers, and orders the rest weakest first within each id.
std::vector<MachineRequirement> ReduceMachineRequirements(const std::vector<MachineRequirement>& collected);

} // namespace sitework
