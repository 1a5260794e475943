/// One machine of the game's catalogue: what it is and costs, whether and how the player holds it, the machine that
/// stands in the world for it, its wear and usage timers, and the save record that carries it into the save.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/trackable.h"
#include "foundation/containers/machine_requirement.h"
#include "machines/save/machine_save_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class Machine;

class MachineRecord : public Trackable {
public:
    /// How the player holds the machine; stored in saves.
    enum State : std::int32_t { kNotOwned = 0, kRented = 1, kInUse = 2, kAtDepot = 3, kOnMission = 4, kAtSite = 5 };
    /// Bits of `kindFlags`.
    enum Kind : std::int32_t { kDrivableA = 1, kDrivableB = 2, kNotDriven = 4 };
    /// Metres added around the footprint: the ground's cell size.
    static constexpr float kFootprintMargin = 25.0f / 128.0f;

    // Catalogue, set in content.

    bool hidden = false;
    std::int32_t machineType = 0;
    /// Unique; 0 is no machine.
    std::int32_t id = 0;
    std::int32_t brand = 0;
    std::string modelName;
    std::int32_t catalogValueA = 0;
    std::string extraText;
    std::int32_t price = 100000;
    std::int32_t saleValueBase = 500;
    std::int32_t transportFactor = 100;
    std::int32_t builtInFeature = 1;
    std::vector<MachineRequirement> features;
    std::int32_t catalogValueB = 0;
    Vector3 footprintSize;
    Vector3 footprintCenter;
    std::int32_t kindFlags = 0;
    std::int32_t requiredStage = 1;
    std::int32_t requiredLevel = 1;
    bool reservedFlag = false;
    bool isSiteMachine = false;

    // The player's.

    bool carried = false;
    Ref<Machine> machine;
    std::int32_t state = kNotOwned;
    std::vector<std::string> tags;
    MachineSaveState saveRecord;

    static void DescribeFields(FieldTable<MachineRecord>& fields);

    bool IsInWorld() const { return state == kRented || state == kInUse || state == kOnMission || state == kAtSite; }
    bool IsBought() const { return state == kInUse || state == kAtDepot; }
    bool IsOwned() const { return state != kNotOwned; }
    bool IsOwnedState() const { return state != kNotOwned && state != kAtSite; }
    bool IsListed() const { return state <= kAtDepot && !hidden; }
    bool IsSwitchable() const { return IsOwnedState() && (kindFlags & (kDrivableA | kDrivableB)) != 0; }

    std::string GetDebugName() const;
    /// The model's name as the player reads it ("Low-loader"); the model's own key where no text names it.
    std::string GetDisplayName() const;
    float GetMaxFootprint() const { return std::max(footprintSize.x, footprintSize.z); }
    std::int32_t GetRequiredLevel() const { return requiredLevel; }
    std::int32_t GetRequiredStage() const { return requiredStage; }
    bool IsSiteMachine() const { return isSiteMachine; }
    bool GetReservedFlag() const { return reservedFlag; }
    bool IsCarried() const { return carried; }
    void SetCarried(bool value) { carried = value; }
    /// The catalogue part alone, with the player's part of a new record.
    MachineRecord Clone() const;

    /// Against the current profile's stage and level.
    bool IsUnlocked() const;
    std::string GetRequirementText() const;

    bool HasFeature(std::int32_t featureId) const;
    bool HasFeatureLevel(std::int32_t featureId, std::int32_t level) const;
    bool HasFeatureValue(std::int32_t featureId, std::int32_t level, float value) const;
    bool HasFeatureWith(const MachineRequirement& requirement) const;
    /// 1 when the record lists no such feature.
    std::int32_t GetFeatureLevel(std::int32_t featureId) const;
    /// Raises the feature to the level, with value 0; a lower level changes nothing.
    void SetFeatureLevel(std::int32_t featureId, std::int32_t level);
    /// The text id of a feature's name, which is that of the machine state of the same bit; 0 for an id that is no
    /// feature.
    static int GetFeatureTextId(std::int32_t featureId);

    bool HasTag(const std::string& text) const;
    bool HasAnyTag() const { return !tags.empty(); }
    bool AddTag(const std::string& text);
    bool RemoveTag(const std::string& text);

    float GetCondition() const { return condition; }
    void SetCondition(float value);
    /// Wear or repair; notices as the condition falls past 0.75, 0.5 and 0.25, and, past the last two, the offer of
    /// the tutorial.
    void ChangeCondition(float delta);

    float GetDrivenTime() const { return timers[MachineSaveState::kDrivenTime]; }
    void SetDrivenTime(float value) { timers[MachineSaveState::kDrivenTime] = value; }
    float GetInUseTime() const { return timers[MachineSaveState::kInUseTime]; }
    void SetInUseTime(float value) { timers[MachineSaveState::kInUseTime] = value; }
    float GetRepairTime() const { return timers[MachineSaveState::kRepairTime]; }
    void SetRepairTime(float value) { timers[MachineSaveState::kRepairTime] = value; }
    float GetDepotTime() const { return timers[MachineSaveState::kDepotTime]; }
    void SetDepotTime(float value) { timers[MachineSaveState::kDepotTime] = value; }
    float GetTimeSinceControlled() const { return timers[MachineSaveState::kTimeSinceControlled]; }
    void SetTimeSinceControlled(float value) { timers[MachineSaveState::kTimeSinceControlled] = value; }
    /// Condition 1.0 and all timers 0.
    void ResetUsage();
    /// Every 10 s for every owned record: wear, repair at the depot and the timers.
    void AccumulateTime(float seconds);
    /// Zeroes the reported timers; sending the figures is for the analytics of a later build.
    void ReportUsage();

    /// The four corners of the footprint in the world, padded by a ground cell; none when not in the world.
    std::optional<std::array<Vector3, 4>> GetFootprintCorners() const;
    /// The same about the machine's origin, ignoring the footprint's centre.
    std::optional<std::array<Vector3, 4>> GetLocalFootprintCorners() const;

    /// A fresh save record from the record, filled in by the machine while it is in the world.
    void CreateSaveRecord();

private:
    void ShowConditionIndicator();
    void OfferTutorialOnWear();
    std::optional<std::array<Vector3, 4>> CornersAbout(float centreX, float centreZ) const;

    float condition = 1.0f;
    std::array<float, MachineSaveState::kTimerCount> timers{};
};

} // namespace sitework
