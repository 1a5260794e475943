/// The five perks that the player buys with the points of the levels, each with four levels, and the reminder of
/// unspent points.
#pragma once

#include "career/perks/perk_node.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class GameState;
class ScheduledTask;

/// Built on first use; main thread only.
class PerkTree {
public:
    static constexpr std::int32_t kPerkCount = 5;
    static constexpr std::int32_t kStepsPerNode = 4;
    static constexpr std::int32_t kReminderInterval = 420;
    static constexpr std::int32_t kReminderText = 3587;

    static std::vector<PerkNode>& GetNodes();
    /// Null for an index outside the tree.
    static PerkNode* FindNode(std::int32_t index);
    /// Replays a stored level silently; a level beyond the perk's levels is cut to them, an unknown perk ignored.
    static PerkNode* ApplySavedLevel(std::int32_t index, std::int32_t count);
    static const PerkStep& GetStep(std::int32_t index, std::int32_t level);
    /// Forgets the modifiers, the levels and the reminder, which the next load schedules again.
    static void Reset();
    /// The game-load step: the tree again from the profile's stored levels, then the reminder.
    static void RestoreFrom(const GameState& profile);
    /// Text id of a perk's caption on the perk screen.
    static std::int32_t GetPerkTitleText(std::int32_t index);
    /// Sprite id of a perk's icon in the interface's icon table; 0 for an index outside the tree.
    static IconId GetPerkIcon(std::int32_t index);

    /// Hands the tick scheduler the reminder of unspent points, checked every `kReminderInterval` ticks; once
    /// made, the reminder is not made again until `Reset`, whether or not the scheduler still holds it.
    static void ScheduleReminder();
    static void RemoveReminder();
    /// Null until scheduled.
    static const std::shared_ptr<ScheduledTask>& GetReminderTask();
    /// True while the current profile has points to spend.
    static bool ReminderDue();
    static void ShowReminder();
};

} // namespace sitework
