/// Completes the result popup's record of a mission that has ended and shows it: the perks' factors, the result's
/// sound, and the bonus that closing the popup pays on what the stages paid.
#pragma once

#include <array>
#include <string_view>

namespace sitework {

struct MissionResultData;

class MissionResultPresenter {
public:
    /// Missions whose end is quiet: the introduction, the tutorial and the practice job.
    static constexpr std::array<std::string_view, 3> kQuietMissions{"intro_mission", "tutorial_mission",
                                                                    "practice_yard"};

    /// Adds what the career and the mission's definition know to the mission end's record.
    static void Complete(MissionResultData& record);
    /// Completes the record, stops the game's music for a fanfare, and queues the popup.
    static void Show(MissionResultData record);
};

} // namespace sitework
