/// Shows the result popup for every mission that ends: the framework's copy of the mission's rows becomes the
/// popup's record, with the perks' factors, the result's sound and the bonus that closing the popup pays.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/subscription.h"

#include <array>
#include <string_view>

namespace sitework {

struct MissionResult;
struct MissionResultData;

class MissionResultPresenter final : public Behaviour {
public:
    /// Missions whose end is quiet: the introduction, the tutorial and the practice job.
    static constexpr std::array<std::string_view, 3> kQuietMissions{"intro_mission", "tutorial_mission",
                                                                    "practice_yard"};

    static void DescribeFields(FieldTable<MissionResultPresenter>& fields);

    /// The popup's record of a finished mission.
    static MissionResultData MakeRecord(const MissionResult& result);
    static void Present(const MissionResult& result);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription resultSubscription;
};

} // namespace sitework
