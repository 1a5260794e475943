/// The definition of one mission: where it is played, when it is offered, what it asks of the player, what it pays
/// and unlocks, and its stages. Each mission's definition is a data file of its own, loaded by the mission's name.
#pragma once

#include "data/serializer/serializer_fwd.h"
#include "missions/data/mission_availability.h"
#include "missions/data/mission_stage_data.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class MachineRecord;

class MissionData {
public:
    /// The version of the file the record was read from, major.minor as a number.
    float version = -1.0f;
    /// The mission's key among the definitions, the name of its title text, and the name the profile records.
    std::string name;
    std::string extraText1;
    std::string extraText2;
    std::string extraText3;
    std::int32_t extraValue1 = 0;
    std::int32_t rating = 1;    // shown on a bar by the mission details
    std::int32_t areaWidth = 0; // location grid cells
    std::int32_t areaDepth = 0;
    bool needsArea = true;
    std::int32_t extraValue2 = 0;
    std::int32_t areaKind = 0; // the location kind the area is taken from
    /// Kind 0 missions belong to one machine type and have no requirements text.
    std::int32_t missionKind = 1;
    std::vector<std::int32_t> evoStages; // the expansion stages the mission is offered in
    std::int32_t requiredLevel = 0;
    std::int32_t baseReward = 0;
    /// `baseReward` plus the stages' payments; computed after reading.
    std::int32_t totalReward = 0;
    bool useFixedLocation = false;
    std::string fixedLocationName;
    std::vector<MissionStageData> stages;
    std::int32_t extraValue3 = 0;
    bool hasImage = false;
    /// Counters for the identifiers given to stages, objectives and steps when the definition is prepared.
    std::int32_t nextStageNumber = 0;
    std::int32_t nextObjectiveNumber = 0;
    std::int32_t nextStepNumber = 0;
    /// The location chosen when the mission was offered; not stored.
    std::string offeredLocationName;
    /// Kept out of the offers (content calls it `hidden`).
    bool extraFlag1 = false;
    bool extraFlag2 = false;
    bool availabilityFlag = false;
    bool needsUnlock = false;
    std::int32_t evoStageUnlocked = 0; // granted on completion
    std::vector<std::string> unlocks;
    std::vector<std::int32_t> completionAreaKinds;
    /// When not 0, the mission is offered only in this expansion stage.
    std::int32_t exactEvoStage = 0;
    std::int32_t oneTimeFromEvoStage = 0;
    std::int32_t requiredMachineCount = 0;
    bool oneTime = false;
    bool extraFlag3 = false;
    /// The machine types that the mission's steps lend to a company that has none; gathered from the prefab.
    std::vector<std::int32_t> lentMachineTypes;
    /// The cargo pieces, by type, that the mission's own steps set out; gathered from the prefab. The company buys
    /// none of them: they cost it nothing and take nothing off the experience.
    CargoCounts cargoBroughtAlong;
    /// The last availability check; not stored.
    std::optional<MissionAvailability> availability;
    /// Stored only for kind 0: the id of the machine whose training this is, by which the dealer's card of that machine
    /// finds it and the board offers it to the machine's owner.
    std::int32_t machineType = 0;
    std::string imagePath;

    std::string GetTitle() const;
    MissionAvailability GetAvailability();
    void CheckAvailability();
    const std::vector<MachineRequirement>& GetRequiredFeatures();
    const std::vector<std::int32_t>& GetRequiredMachineTypes();
    /// Whether the stages from `fromStage` on need the company's machine: they name its type, or they need equipment
    /// that it brings and no other machine of the company does. Without it the job could not go on.
    bool NeedsMachine(const MachineRecord& record, std::size_t fromStage);
    const CargoCounts& GetAllCargoUsed();
    /// The price of the cargo that the stages use and the company must buy: the types the mission brings along are
    /// left out.
    std::int32_t GetCargoCosts();
    std::int32_t GetTotalCosts();
    void ComputeTotalReward();
    /// Forgets what was worked out from the stages, which have changed.
    void ClearCaches() {
        featureCache.reset();
        machineTypeCache.reset();
        cargoCache.reset();
    }
    /// Whether the mission can be started and, with `withText`, why not: a line for each unmet requirement. Without
    /// it, the text is empty.
    std::pair<bool, std::string> BuildRequirementText(bool withText, bool withMachines);
    /// The localized summary of what the player's fleet lacks, for the mission screens.
    std::string BuildInfoText();

    /// Fails with a `FormatError` on an objective class nobody registered or on a count the bytes cannot hold.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    static void DescribeFields(FieldTable<MissionData>& fields);

private:
    /// A job that needs unlocking: locked unless a completed job unlocks it, with the first job that would.
    void CheckUnlocked(const std::vector<std::string>& completedNames, MissionAvailability& result) const;

    // Worked out on first use; an empty result is a result too.
    std::optional<std::vector<MachineRequirement>> featureCache;
    std::optional<std::vector<std::int32_t>> machineTypeCache;
    std::optional<CargoCounts> cargoCache;
};

} // namespace sitework
