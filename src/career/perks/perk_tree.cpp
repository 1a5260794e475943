// The five perks that the player buys with the points of the levels, each with four levels, and the reminder of unspent
// points.
#include "career/perks/perk_tree.h"

#include "career/hints/scheduled_task.h"
#include "career/hints/tick_scheduler.h"
#include "career/perks/perk_flag_step.h"
#include "career/perks/perk_float_step.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"

#include <array>
#include <optional>

namespace sitework {

namespace {

// Both members outlive a single game, so Reset has to empty them before another profile is
// restored.
struct TreeState {
    // Empty until first asked for and again after Reset; the rebuilt nodes start at level 0 with
    // steps that can be applied again.
    std::optional<std::vector<PerkNode>> nodes;
    // Holding the task here is what keeps ScheduleReminder from making a second one, and
    // RemoveReminder needs the same pointer to take it out of the scheduler.
    std::shared_ptr<ScheduledTask> reminderTask;
};

EngineStatic<TreeState> state;

constexpr float kReminderSeconds = 3.0f;

/// Captions of the perks on the perk screen, by perk.
constexpr std::array<std::int32_t, PerkTree::kPerkCount> kPerkTitleTexts{229, 223, 224, 230, 227};
/// Icons of the perks on the perk screen, by perk, in the interface's icon table.
constexpr std::array<IconId, PerkTree::kPerkCount> kPerkIcons{
    IconId::PerkRewards, IconId::PerkTrade, IconId::PerkCapacity, IconId::PerkKnowHow, IconId::PerkUpkeep};

PerkModifiers& Modifiers() {
    return PerkModifiers::Get();
}

PerkNode MakeNode(std::int32_t index, std::int32_t title, std::int32_t description) {
    return PerkNode(index, PerkTree::kStepsPerNode, title, description);
}

// Building changes no modifier: the lambdas run only when a level is applied, and they look the
// modifiers up at that moment.
std::vector<PerkNode> Build() {
    Log::Info("Building the perk tree");
    std::vector<PerkNode> nodes;
    nodes.reserve(PerkTree::kPerkCount);

    // Rewards: each level replaces the bonus of the one before.
    PerkNode rewards = MakeNode(0, 618, 619);
    // The bonuses are totals, not increments, because the setter overwrites: level 3 gives a
    // factor of 1.15, where adding the levels up would give 1.30.
    for (const float bonus : {0.05f, 0.10f, 0.15f, 0.20f}) {
        // AddStep stores a plain PerkStep, which cuts off the derived type. Nothing is lost, since
        // the step classes add only constructor arguments and no data of their own.
        rewards.AddStep(PerkFloatStep(620, 621, bonus, [](float x) { Modifiers().SetRewardBonus(x); }));
    }
    // FindNode looks perks up by position, so the nodes must be added in the order of the index
    // given to MakeNode; the caption and icon tables follow the same order.
    nodes.push_back(std::move(rewards));

    // Each level here changes a different factor, so all four stay in force together: cargo price
    // 0.80, material sale 1.25, leasing 0.90 and machine price 0.90.
    PerkNode trade = MakeNode(1, 625, 626);
    trade.AddStep(PerkFloatStep(633, 634, -0.20f, [](float x) { Modifiers().AddCargoPriceModifier(x); }));
    trade.AddStep(PerkFloatStep(635, 636, 0.25f, [](float x) { Modifiers().AddMaterialSaleModifier(x); }));
    trade.AddStep(PerkFloatStep(637, 638, -0.10f, [](float x) { Modifiers().AddLeasingModifier(x); }));
    trade.AddStep(PerkFloatStep(639, 640, -0.10f, [](float x) { Modifiers().AddMachinePriceModifier(x); }));
    nodes.push_back(std::move(trade));

    // Capacity: each level replaces the bonus of the one before.
    PerkNode capacity = MakeNode(2, 627, 628);
    // The last bonus must equal PerkModifiers::kFullCapacityBonus. GetCapacityFactor subtracts
    // that constant, so it runs from 1.0 - 0.2 = 0.8 without the perk to 1.2 - 0.2 = 1.0 at level
    // 4.
    for (const float bonus : {0.05f, 0.10f, 0.15f, 0.20f}) {
        capacity.AddStep(PerkFloatStep(643, 644, bonus, [](float x) { Modifiers().SetCapacityBonus(x); }));
    }
    nodes.push_back(std::move(capacity));

    PerkNode features = MakeNode(3, 629, 630);
    // Loading bought cargo straight onto the truck comes first: the first errands of a new company are the supplier's.
    features.AddStep(PerkFlagStep(645, 646, [](bool on) { Modifiers().SetCareerButtonFlagA(on); }));
    features.AddStep(PerkFlagStep(647, 648, [](bool on) { Modifiers().SetActionMenuFlag(on); }));
    features.AddStep(PerkFlagStep(649, 650, [](bool on) { Modifiers().SetCareerButtonFlagB(on); }));
    // A perk may mix both kinds of step, since each step carries its own kind; this one halves the
    // transport factor from 1 to 0.5.
    features.AddStep(PerkFloatStep(651, 652, -0.50f, [](float x) { Modifiers().AddTransportModifier(x); }));
    nodes.push_back(std::move(features));

    PerkNode upkeep = MakeNode(4, 631, 632);
    upkeep.AddStep(PerkFloatStep(655, 656, -0.25f, [](float x) { Modifiers().AddRepairCostModifier(x); }));
    upkeep.AddStep(PerkFloatStep(657, 658, -0.25f, [](float x) { Modifiers().AddSiteModifier(x); }));
    upkeep.AddStep(PerkFloatStep(659, 660, 0.30f, [](float x) { Modifiers().AddRepairRateModifier(x); }));
    upkeep.AddStep(PerkFloatStep(661, 662, -0.25f, [](float x) { Modifiers().AddUpkeepModifier(x); }));
    nodes.push_back(std::move(upkeep));
    return nodes;
}

} // namespace

// The reference, and the pointers FindNode takes from it, hold only until Reset drops the nodes.
std::vector<PerkNode>& PerkTree::GetNodes() {
    if (!state->nodes) {
        state->nodes = Build();
    }
    return *state->nodes;
}

PerkNode* PerkTree::FindNode(std::int32_t index) {
    std::vector<PerkNode>& nodes = GetNodes();
    if (index < 0 || index >= static_cast<std::int32_t>(nodes.size())) {
        return nullptr;
    }
    return &nodes[static_cast<std::size_t>(index)];
}

// The count is the level to reach, not a number of levels to add, so repeating a call with the
// same count changes nothing. A count of 6 for a perk of four levels logs a warning and ends at 4.
PerkNode* PerkTree::ApplySavedLevel(std::int32_t index, std::int32_t count) {
    PerkNode* node = FindNode(index);
    if (!node) {
        Log::Warning("The save holds a level for perk {}, which does not exist", index);
        return nullptr;
    }
    if (count > node->GetStepCount()) {
        Log::Warning("The save holds level {} for perk {}, which has {}", count, index, node->GetStepCount());
    }
    // The check for a maxed perk also ends the loop: LevelUp no longer raises the level there, so
    // a count that is too high would otherwise never be reached.
    while (node->GetLevel() < count && !node->IsMaxed()) {
        node->LevelUp(true);
    }
    return node;
}

// Throws std::out_of_range for an unknown perk and, through the node's checked access, for a level
// outside 1 to the step count; level 0 wraps to a huge index and is caught as well.
const PerkStep& PerkTree::GetStep(std::int32_t index, std::int32_t level) {
    PerkNode* node = FindNode(index);
    if (!node) {
        throw std::out_of_range("no such perk");
    }
    return node->GetStep(level);
}

// Modifiers and nodes must be cleared together. Replaying fresh steps onto old modifiers would add
// them twice, taking the cargo price from 0.80 to 0.60, while old steps would refuse to run again
// on fresh modifiers.
void PerkTree::Reset() {
    PerkModifiers::Reset();
    state->nodes.reset();
    // The scheduler may have dropped a reminder that fired once; a new load of a game schedules it again.
    RemoveReminder();
    // Released only after the removal above, which needs the pointer; once it is null,
    // ScheduleReminder can make a new task.
    state->reminderTask.reset();
}

// Starts from a full reset because the saved levels are totals counted from an unperked state.
void PerkTree::RestoreFrom(const GameState& profile) {
    Reset();
    for (const auto& [perk, level] : profile.GetData().GetPerkLevels()) {
        if (level > 0) {
            ApplySavedLevel(perk, level);
        }
    }
    ScheduleReminder();
}

std::int32_t PerkTree::GetPerkTitleText(std::int32_t index) {
    return index >= 0 && index < kPerkCount ? kPerkTitleTexts[static_cast<std::size_t>(index)] : 0;
}

IconId PerkTree::GetPerkIcon(std::int32_t index) {
    return index >= 0 && index < kPerkCount ? kPerkIcons[static_cast<std::size_t>(index)] : IconId::None;
}

void PerkTree::ScheduleReminder() {
    if (state->reminderTask) {
        return;
    }
    state->reminderTask = std::make_shared<ScheduledTask>(&PerkTree::ReminderDue, &PerkTree::ShowReminder,
                                                          kReminderInterval, true, false);
    if (const Ref<TickScheduler> scheduler = TickScheduler::Instance()) {
        scheduler->AddTask(state->reminderTask);
    }
}

void PerkTree::RemoveReminder() {
    if (const Ref<TickScheduler> scheduler = TickScheduler::Instance(); scheduler && state->reminderTask) {
        scheduler->RemoveTask(state->reminderTask);
    }
}

const std::shared_ptr<ScheduledTask>& PerkTree::GetReminderTask() {
    return state->reminderTask;
}

bool PerkTree::ReminderDue() {
    return SaveSlotManager::GetCurrentGameState().GetData().GetFreePerkPoints() > 0;
}

// The points are read again here, so the toast shows the number at the moment it appears.
void PerkTree::ShowReminder() {
    const std::int32_t points = SaveSlotManager::GetCurrentGameState().GetData().GetFreePerkPoints();
    PopupManager::ShowToast(Localization::Format(static_cast<TextId>(kReminderText), points), 0, true,
                            kReminderSeconds);
}

} // namespace sitework
