// What the mission result popup shows of a mission that has ended: its name, end and stages, copied when it ends so
// that the popup outlives the mission, and the perk factors of the bonus that closing the popup pays.
#include "ui/popups/mission_result_data.h"

#include "data/localization/localization.h"

#include <cmath>

namespace sitework {

MissionResultData MissionResultData::Make(std::string missionName, std::string missionTitle, MissionResultState state,
                                          std::vector<StageResultRow> rows) {
    MissionResultData data;
    data.missionName = std::move(missionName);
    data.state = state;
    data.rows = std::move(rows);
    for (const StageResultRow& row : data.rows) {
        // Halves go to the even neighbour.
        data.seconds += static_cast<std::int32_t>(std::nearbyint(row.elapsed));
        data.money += row.money;
        data.experience += row.experience;
        if (row.state == StageResultState::Failed || row.state == StageResultState::PartlyCompleted) {
            data.allStagesDone = false;
        }
    }
    if (state == MissionResultState::Completed) {
        data.title = Localization::GetText(TextId{kCompletedTitle});
        data.subtitle = Localization::GetText(TextId{kCompletedSubtitle});
        data.message =
            Localization::Format(TextId{data.allStagesDone ? kAllDoneMessage : kPartlyDoneMessage}, missionTitle);
    } else if (state == MissionResultState::Aborted) {
        data.title = Localization::GetText(TextId{kAbortedTitle});
        data.subtitle = Localization::GetText(TextId{kAbortedSubtitle});
        data.message = Localization::Format(TextId{kAbortedMessage}, missionTitle);
    }
    return data;
}

} // namespace sitework
