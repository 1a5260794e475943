/// What the mission result popup shows of a mission that has ended: its name, end and stages, copied when it ends
/// so that the popup outlives the mission, and the perk factors of the bonus that closing the popup pays.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

/// How a mission ended, as the result shows it; the values are the mission's own states.
enum class MissionResultState : std::int32_t { Other = 0, Completed = 3, Aborted = 5 };

/// How a stage ended, as the result shows it; the values are the stage's own states.
enum class StageResultState : std::int32_t {
    NotStarted = 0,
    Running = 1,
    Completed = 2,
    Failed = 3,
    PartlyCompleted = 4,
};

struct StageResultRow {
    /// In the player's language.
    std::string title;
    StageResultState state = StageResultState::NotStarted;
    /// Seconds the stage ran.
    float elapsed = 0.0f;
    /// What the stage paid at its end: nothing for a stage that did not finish.
    std::int32_t money = 0;
    std::int32_t experience = 0;
};

struct MissionResultData : PopupData {
    static constexpr std::int32_t kCompletedTitle = 747;
    static constexpr std::int32_t kAbortedTitle = 748;
    static constexpr std::int32_t kCompletedSubtitle = 749;
    static constexpr std::int32_t kAbortedSubtitle = 750;
    static constexpr std::int32_t kAllDoneMessage = 751;
    static constexpr std::int32_t kPartlyDoneMessage = 752;
    static constexpr std::int32_t kAbortedMessage = 753;
    /// The share that `GetFloatValue` gives a mission whose every stage was done.
    static constexpr float kAllDoneShare = 0.1f;

    /// Sums the stages and picks the texts by the mission's end; `missionTitle` is in the player's language.
    static MissionResultData Make(std::string missionName, std::string missionTitle, MissionResultState state,
                                  std::vector<StageResultRow> rows);

    UISoundId SoundId() const override { return sound; }
    float GetFloatValue() const { return allStagesDone ? kAllDoneShare : 0.0f; }

    std::string title;
    std::string subtitle;
    std::string message;
    /// Runs when the player closes the popup: pays the bonus.
    Action onClosed;
    std::string missionName;
    MissionResultState state = MissionResultState::Other;
    std::vector<StageResultRow> rows;
    std::int32_t money = 0;
    /// Each stage's time rounded to whole seconds, summed.
    std::int32_t seconds = 0;
    std::int32_t experience = 0;
    /// No stage ended failed or partly done.
    bool allStagesDone = true;
    /// The perks' factors of mission money and experience: 1 adds nothing.
    float moneyFactor = 1.0f;
    float experienceFactor = 1.0f;
    UISoundId sound = UISoundId::None;
};

} // namespace sitework
