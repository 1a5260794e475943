/// A mission step that plays the camera presentation of a named place and waits until it has ended.
#pragma once

#include "missions/steps/mission_action.h"

#include <string>

namespace sitework {

class Location;

class LocationPresentationStep final : public MissionAction {
public:
    std::string locationName;
    /// Seconds of real time at most that the presentation waits for the ground about it to stream in.
    static constexpr float kStreamingWaitSeconds = 5.0f;

    static void DescribeFields(FieldTable<LocationPresentationStep>& fields);

    bool IsFinished() const { return finished; }

    void OnStarted() override;
    Routine Execute() override;
    /// A restarted stage plays the presentation again and waits for it.
    void OnReset() override { finished = false; }

private:
    void OnPresentationDone() { finished = true; }

    Ref<Location> location;
    bool finished = false;
};

} // namespace sitework
