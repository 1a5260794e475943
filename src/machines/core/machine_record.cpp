// One machine of the game's catalogue: what it is and costs, whether and how the player holds it, the machine that
// stands in the world for it, its wear and usage timers, and the save record that carries it into the save.
#include "machines/core/machine_record.h"

#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/expansion_stage.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/i_machine_economy.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "texts/machines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace sitework {

namespace {
// Condition marks at which the player is shown the machine's condition.
constexpr float kFirstConditionMark = 0.75f;
// Falling past this mark or the next also offers the tutorial; the first mark shows the indicator
// alone.
constexpr float kSecondConditionMark = 0.5f;
constexpr float kThirdConditionMark = 0.25f;
// A smaller change between the marks shows nothing.
constexpr float kNoticeableChange = 0.02f;
// The prompt option that asks for no prompts at all.
constexpr std::int32_t kNoPrompts = 0;
// Each gas station the player owns lowers wear by this share.
constexpr float kWearCutPerGasStation = 0.05f;
constexpr float kSecondsPerMinute = 60.0f;
} // namespace

// The strings are the names under which the field table knows the members, so they have to match
// the data. The same members are copied in Clone: a new catalogue field belongs in both places.
void MachineRecord::DescribeFields(FieldTable<MachineRecord>& fields) {
    fields.Add("hidden", &MachineRecord::hidden);
    fields.Add("machineType", &MachineRecord::machineType);
    fields.Add("id", &MachineRecord::id);
    fields.Add("brand", &MachineRecord::brand);
    fields.Add("modelName", &MachineRecord::modelName);
    fields.Add("catalogValueA", &MachineRecord::catalogValueA);
    fields.Add("extraText", &MachineRecord::extraText);
    fields.Add("price", &MachineRecord::price);
    fields.Add("saleValueBase", &MachineRecord::saleValueBase);
    fields.Add("transportFactor", &MachineRecord::transportFactor);
    fields.Add("builtInFeature", &MachineRecord::builtInFeature);
    fields.Add("features", &MachineRecord::features);
    fields.Add("catalogValueB", &MachineRecord::catalogValueB);
    fields.Add("footprintSize", &MachineRecord::footprintSize);
    fields.Add("footprintCenter", &MachineRecord::footprintCenter);
    fields.Add("kindFlags", &MachineRecord::kindFlags);
    fields.Add("requiredStage", &MachineRecord::requiredStage);
    fields.Add("requiredLevel", &MachineRecord::requiredLevel);
    fields.Add("reservedFlag", &MachineRecord::reservedFlag);
    fields.Add("isSiteMachine", &MachineRecord::isSiteMachine);
}

std::string MachineRecord::GetDebugName() const {
    return fmt::format("Machine {} {}", brand, modelName);
}

std::string MachineRecord::GetDisplayName() const {
    // A model name may be the name of a localized text, which is then looked up; any other name is
    // shown as it stands.
    return LocalizationManager::IsTextName(modelName) ? LocalizationManager::GetTextByName(modelName) : modelName;
}

// Only the catalogue fields are copied. State, condition, timers, tags, the machine in the world
// and the save record start in the copy as in a new record.
MachineRecord MachineRecord::Clone() const {
    MachineRecord copy;
    copy.hidden = hidden;
    copy.machineType = machineType;
    copy.id = id;
    copy.brand = brand;
    copy.modelName = modelName;
    copy.catalogValueA = catalogValueA;
    copy.extraText = extraText;
    copy.price = price;
    copy.saleValueBase = saleValueBase;
    copy.transportFactor = transportFactor;
    copy.builtInFeature = builtInFeature;
    copy.features = features;
    copy.catalogValueB = catalogValueB;
    copy.footprintSize = footprintSize;
    copy.footprintCenter = footprintCenter;
    copy.kindFlags = kindFlags;
    copy.requiredStage = requiredStage;
    copy.requiredLevel = requiredLevel;
    copy.reservedFlag = reservedFlag;
    copy.isSiteMachine = isSiteMachine;
    return copy;
}

bool MachineRecord::IsUnlocked() const {
    IMachineCompany& company = MachineServices::Company();
    // Both conditions must hold, and reaching the value is enough: with stage 3 and level 5
    // required, a company at stage 4 and level 4 is still locked out.
    return company.GetEvoStage() >= requiredStage && company.GetLevel() >= requiredLevel;
}

std::string MachineRecord::GetRequirementText() const {
    IMachineCompany& company = MachineServices::Company();
    // Only what is still lacking is spelled out. A requirement already met passes a blank into the
    // combined text.
    const std::string level =
        company.GetLevel() < requiredLevel ? Localization::Format(text::kRequiredLevel, requiredLevel) : std::string();
    const std::string stage = company.GetEvoStage() < requiredStage
                                  ? Localization::Format(text::kRequiredStage, PlotOfStage(requiredStage))
                                  : std::string();
    return Localization::Format(text::kRequirements, level, stage);
}

bool MachineRecord::HasFeature(std::int32_t featureId) const {
    // The built-in feature counts here whatever the list says. The level and value checks below
    // read the list alone, so a feature that is only built in passes this test and fails theirs.
    return featureId == builtInFeature || HasFeatureLevel(featureId, 1);
}

bool MachineRecord::HasFeatureLevel(std::int32_t featureId, std::int32_t level) const {
    return std::any_of(features.begin(), features.end(), [&](const MachineRequirement& feature) {
        return feature.key == featureId && feature.order >= level;
    });
}

bool MachineRecord::HasFeatureValue(std::int32_t featureId, std::int32_t level, float value) const {
    // One entry has to satisfy level and value together. With entries of level 2, amount 5 and
    // level 1, amount 9, a query for level 2 and value 9 fails.
    return std::any_of(features.begin(), features.end(), [&](const MachineRequirement& feature) {
        return feature.key == featureId && feature.order >= level && feature.amount >= value;
    });
}

bool MachineRecord::HasFeatureWith(const MachineRequirement& requirement) const {
    return std::any_of(features.begin(), features.end(), [&](const MachineRequirement& feature) {
        // The comparison is left to the requirement, which is offered each entry in turn until one
        // matches.
        return requirement.Matches(feature.key, feature.order, feature.amount);
    });
}

std::int32_t MachineRecord::GetFeatureLevel(std::int32_t featureId) const {
    const auto found = std::find_if(features.begin(), features.end(),
                                    [&](const MachineRequirement& feature) { return feature.key == featureId; });
    // A feature that is not listed also gives 1, so this result cannot tell a missing feature from
    // one at level 1; HasFeatureLevel can.
    return found == features.end() ? 1 : found->order;
}

// The level is only ever raised: asking for the same or a lower one changes nothing. Raising it
// replaces the whole entry, so level 2 with amount 5 set to 3 becomes level 3 with amount 0.
void MachineRecord::SetFeatureLevel(std::int32_t featureId, std::int32_t level) {
    const auto found = std::find_if(features.begin(), features.end(),
                                    [&](const MachineRequirement& feature) { return feature.key == featureId; });
    if (found == features.end()) {
        features.push_back({featureId, level, 0.0f});
    } else if (found->order < level) {
        *found = {featureId, level, 0.0f};
    }
}

// Each feature bit has a name of its own, apart from the names of the machine states: a feature says what a machine
// does for a job (2 carries cargo), where the state of the same bit would say "Driving".
int MachineRecord::GetFeatureTextId(std::int32_t featureId) {
    // The order is that of the bits, beginning with 2, so a name added in the middle would shift
    // all the names after it.
    static constexpr std::array kNames{text::kFeatureCarrying,  text::kFeatureLoading,      text::kFeatureDigging,
                                       text::kFeatureLevelling, text::kFeatureLoadingLoose, text::kFeaturePaving,
                                       text::kFeatureFilling,   text::kFeatureDrilling,     text::kFeatureSweeping,
                                       text::kFeatureRolling,   text::kFeatureMilling,      text::kFeaturePouring,
                                       text::kFeatureSpreading, text::kFeatureSurveying,    text::kFeatureCrushing,
                                       text::kFeatureScreening, text::kFeatureMixing};
    // Only a single bit from 2 upward has a name. For 6 the test gives 6 & 5 = 4, so 0 is
    // returned; 0, 1 and negative values stop at the first half of the check.
    if (featureId < 2 || (featureId & (featureId - 1)) != 0) {
        return 0;
    }
    // The bit's position less one is the index: 8 has three trailing zeros, which gives index 2,
    // the digging text.
    const auto index = static_cast<std::size_t>(std::countr_zero(static_cast<std::uint32_t>(featureId)) - 1);
    // With 17 names the last bit covered is 131072 (index 16); a higher one has no text and gives
    // 0.
    return index < kNames.size() ? static_cast<int>(kNames[index]) : 0;
}

bool MachineRecord::HasTag(const std::string& text) const {
    return std::find(tags.begin(), tags.end(), text) != tags.end();
}

bool MachineRecord::AddTag(const std::string& text) {
    // This check keeps a tag from being listed twice, which is why RemoveTag can stop after
    // erasing one entry.
    if (HasTag(text)) {
        return false;
    }
    // New tags go to the end. The order counts, as the recovery at tagged locations tries them
    // from the front.
    tags.push_back(text);
    return true;
}

bool MachineRecord::RemoveTag(const std::string& text) {
    const auto found = std::find(tags.begin(), tags.end(), text);
    if (found == tags.end()) {
        return false;
    }
    tags.erase(found);
    return true;
}

void MachineRecord::SetCondition(float value) {
    // The value is set without any notice to the player; the marks are watched only in
    // ChangeCondition.
    condition = Mathf::Clamp01(value);
}

// The change is applied in any case; being in the world only decides whether the player is shown
// something. The marks are compared with the unclamped result, and the clamp comes last.
void MachineRecord::ChangeCondition(float delta) {
    const float old = condition;
    const float changed = old + delta;
    if (IsInWorld()) {
        // Only a fall counts, and landing on the mark is enough: 0.51 to 0.5 passes it, while a
        // later step from 0.5 to 0.49 does not, so one descent reports a mark once. Repairs never
        // trigger it.
        const auto fellPast = [&](float mark) { return old > mark && changed <= mark; };
        if (fellPast(kFirstConditionMark)) {
            ShowConditionIndicator();
        } else if (fellPast(kSecondConditionMark) || fellPast(kThirdConditionMark)) {
            ShowConditionIndicator();
            OfferTutorialOnWear();
        } else if (std::fabs(delta) >= kNoticeableChange) {
            ShowConditionIndicator();
        }
    }
    condition = Mathf::Clamp01(changed);
}

void MachineRecord::ShowConditionIndicator() {
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    // The indicator is tied to the machine's body, so a record with no machine standing for it
    // shows nothing.
    if (hud && machine) {
        hud->ShowMachineIndicator(*machine, machine->GetBodyTransform());
    }
}

// A machine worn past half or a quarter offers the tutorial until the player takes it or turns it down, unless the
// prompt option asks for no prompts.
void MachineRecord::OfferTutorialOnWear() {
    const Ref<ILocationMissions> missions = MachineServices::Get().missions;
    if (missions && GameOptions::GetPromptLevel() != kNoPrompts && !missions->IsTutorialTaken()) {
        missions->OfferTutorial();
    }
}

void MachineRecord::ResetUsage() {
    condition = 1.0f;
    // All timers start afresh here, whereas ReportUsage clears four of them and leaves the time
    // since the machine was controlled.
    timers = {};
}

// Books a span of time on the record according to its state. The economy's rates are per minute,
// hence seconds / 60: a rate of 0.06 over 10 seconds changes the condition by 0.01.
void MachineRecord::AccumulateTime(float seconds) {
    IMachineCompany& company = MachineServices::Company();
    const Ref<IMachineEconomy> economy = MachineServices::Get().economy;
    // This is the share of wear that remains: three gas stations give 1 - 0.05 * 3 = 0.85. It
    // applies to both kinds of wear below and not to repairs.
    const float wearCut = 1.0f - kWearCutPerGasStation * static_cast<float>(company.GetGasStationCount());
    if (state == kAtDepot) {
        timers[MachineSaveState::kDepotTime] += seconds;
        // Time at the depot counts in any case, but repair needs at least one workshop and the
        // economy service for its rate.
        if (company.GetWorkshopCount() >= 1 && economy) {
            timers[MachineSaveState::kRepairTime] += seconds;
            condition += economy->GetRepairRatePerMinute() * seconds / kSecondsPerMinute;
        }
    }
    if (state == kInUse) {
        const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
        // The fleet names the controlled machine by its type id, so that is what is compared with
        // this record's id.
        if (fleet && fleet->GetCurrentMachineTypeId() == id) {
            company.AddTypeOperatingTime(id, seconds);
            timers[MachineSaveState::kDrivenTime] += seconds;
            // A machine that requires no level does not wear, neither here nor in the in-use part
            // below; its times are still counted.
            if (requiredLevel >= 1 && economy) {
                // Driving wear goes through ChangeCondition, so that crossing a mark can show the
                // indicator and offer the tutorial.
                ChangeCondition(-(economy->GetDrivingWearPerMinute() * seconds / kSecondsPerMinute) * wearCut);
            }
        }
        timers[MachineSaveState::kInUseTime] += seconds;
        timers[MachineSaveState::kTimeSinceControlled] += seconds;
        if (requiredLevel >= 1 && economy) {
            // This wear comes on top of driving wear: with rates of 0.06 and 0.03 a minute and no
            // gas stations, a driven machine loses 0.09 in a minute. It is taken off directly,
            // without the check of the marks.
            condition += -(economy->GetInUseWearPerMinute() * seconds / kSecondsPerMinute) * wearCut;
        }
    }
    if (state != kNotOwned) {
        // Repair and in-use wear were added unclamped above, so the condition is brought back
        // between 0 and 1 here.
        condition = Mathf::Clamp01(condition);
        company.AddTypeTimeOwned(id, seconds);
    }
}

void MachineRecord::ReportUsage() {
    // Machines that are not owned, are rented or are on a mission keep their timers untouched.
    if (state == kNotOwned || state == kRented || state == kOnMission) {
        return;
    }
    // Despite the method's name nothing is sent from here: it sets these four timers to zero so
    // that the next period starts from nothing.
    timers[MachineSaveState::kDrivenTime] = 0.0f;
    timers[MachineSaveState::kInUseTime] = 0.0f;
    timers[MachineSaveState::kRepairTime] = 0.0f;
    timers[MachineSaveState::kDepotTime] = 0.0f;
}

// Builds the corners in the machine's body space round the given centre and turns them into world
// positions. There is no result while the machine is not in the world.
std::optional<std::array<Vector3, 4>> MachineRecord::CornersAbout(float centreX, float centreZ) const {
    if (!IsInWorld() || !machine) {
        return std::nullopt;
    }
    // The margin is added to each half, so the rectangle grows by twice the margin in width and in
    // length.
    const float halfX = footprintSize.x / 2 + kFootprintMargin;
    const float halfZ = footprintSize.z / 2 + kFootprintMargin;
    const Transform& transform = machine->GetBodyTransform();
    // The corners run round the rectangle, each next to the one before it, so joining them in
    // order and closing the ring gives the outline without crossing lines.
    return std::array{transform.TransformPoint({centreX - halfX, 0, centreZ - halfZ}),
                      transform.TransformPoint({centreX - halfX, 0, centreZ + halfZ}),
                      transform.TransformPoint({centreX + halfX, 0, centreZ + halfZ}),
                      transform.TransformPoint({centreX + halfX, 0, centreZ - halfZ})};
}

std::optional<std::array<Vector3, 4>> MachineRecord::GetFootprintCorners() const {
    return CornersAbout(footprintCenter.x, footprintCenter.z);
}

std::optional<std::array<Vector3, 4>> MachineRecord::GetLocalFootprintCorners() const {
    // Only the centre differs from the method above: the rectangle is laid round the body's pivot.
    // The corners are still world positions, as they go through the same transform.
    return CornersAbout(0.0f, 0.0f);
}

void MachineRecord::CreateSaveRecord() {
    // Starts from a fresh save record, so whatever the old one held is dropped before the fields
    // are filled.
    saveRecord = MachineSaveState::Create();
    saveRecord.id = id;
    saveRecord.state = state;
    saveRecord.condition = condition;
    saveRecord.timers = timers;
    if (IsInWorld() && machine) {
        // The machine writes its part last: done earlier, it would be lost to the fresh record or
        // overwritten by the copies above.
        machine->SaveToRecord();
    }
}

} // namespace sitework
