/// The definition record of one objective: what it pays and costs, the experience it gives, the cargo and machines
/// it needs, its texts and the records of its sub-objectives. Objective types that need more values derive from it.
#pragma once

#include "data/serializer/serializer_fwd.h"
#include "foundation/containers/machine_requirement.h"
#include "missions/data/named_table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace sitework {

class MissionData;
template <class T>
class FieldTable;

class MissionObjectiveData {
public:
    /// Share of an objective's net payment given as experience.
    static constexpr float kXpShare = 0.02f;

    MissionObjectiveData() = default;
    MissionObjectiveData(const MissionObjectiveData&) = default;
    MissionObjectiveData& operator=(const MissionObjectiveData&) = default;
    virtual ~MissionObjectiveData() = default;

    /// The mission definition the record was prepared in; never saved.
    std::weak_ptr<MissionData> owner;
    /// The objective's identifier within its mission, and the key of its saved state.
    std::string name;
    std::int32_t quantity = 0;
    float unitPrice = 1.0f; // money per unit
    std::int32_t otherCosts = 0;
    bool useFixedXp = false;
    std::int32_t fixedXp = 0;
    bool listed = true;
    /// 0 required; any other value optional. An optional record adds nothing of its own to sums or requirements.
    std::int32_t optional = 0;
    CargoCounts cargoUsed;
    bool featuresLocked = false; // the features were set by hand, and preparation keeps them
    std::vector<MachineRequirement> requiredFeatures;
    std::vector<std::int32_t> machineTypes;
    std::vector<std::shared_ptr<MissionObjectiveData>> children;
    bool hasTitleId = false;
    std::int32_t titleId = 0;
    bool hasDescriptionId = false;
    std::int32_t descriptionId = 0;

    bool IsOptional() const { return optional != 0; }

    /// Rounded half to even from the 32-bit product.
    std::int32_t GetPayment() const;
    /// The own cargo only, priced through the cargo definitions; the types in `broughtAlong`, which the mission sets
    /// out itself, cost nothing.
    std::int32_t GetCargoCosts(const CargoCounts& broughtAlong) const;
    std::int32_t GetTotalPayment() const;
    std::int32_t GetTotalOtherCosts() const;
    /// The record's own experience before rounding: its fixed amount, or 2% of its payment less the cargo bought for
    /// it and its other costs. It may be negative.
    float GetXpShare(const CargoCounts& broughtAlong) const;
    /// Own experience plus the children's; one record's share may be negative.
    std::int32_t GetXpReward(const CargoCounts& broughtAlong) const;
    /// The record's and its descendants' cargo, built on the first request and kept.
    const CargoCounts& GetAllCargoUsed();
    /// Every listed, required descendant, depth first; not the record itself.
    std::vector<std::shared_ptr<MissionObjectiveData>> GetListedDescendants() const;
    void CollectRequiredFeatures(std::vector<MachineRequirement>& into) const;
    /// Appends the required records' machine types, depth first, each only if `into` lacks it.
    void CollectMachineTypes(std::vector<std::int32_t>& into) const;
    std::string GetTitle() const;
    virtual std::string GetDefaultTitle() const { return {}; }
    void SetRequiredFeaturesUnlessLocked(std::vector<MachineRequirement> features);
    void ResetCargo();

    /// The class's own fields first, then the base's: a derived record reads and writes its own, then calls these.
    virtual void Read(BinaryReader& reader);
    virtual void Write(BinaryWriter& writer) const;

    /// The fields a mission designer sets in the prefab; a derived record lists its own and inherits these.
    static void DescribeFields(FieldTable<MissionObjectiveData>& fields);

private:
    std::optional<CargoCounts> allCargoCache;
};

/// Writes the record's registered class name, then the record.
void WriteObjectiveData(BinaryWriter& writer, const MissionObjectiveData& record);
/// Reads a class name and a record of that class. A name that no class was registered under fails the read with a
/// `FormatError`: the record has no length, so what follows could not be found.
std::shared_ptr<MissionObjectiveData> ReadObjectiveData(BinaryReader& reader);

} // namespace sitework
