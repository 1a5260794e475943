/// A mission step that takes the camera over and flies it along a path while it looks at a point moving along a
/// second path, both on one eased clock, with waits before and after. It hands the camera back at its end unless the
/// next step of its list is another flight, so that flights in a row play as one shot.
#pragma once

#include "engine_api/objects/subscription.h"
#include "missions/steps/mission_action.h"

#include <cstdint>

namespace sitework {

class SplinePath;
struct GesturePoint;

class CameraFlightStep final : public MissionAction {
public:
    /// Samples of the paths' distance tables.
    static constexpr int kPathSamples = 50;

    /// On start, both path objects move to the world's origin and lose the turn about the vertical axis.
    bool resetPaths = false;
    /// Seconds of flight.
    float duration = 5;
    Ref<SplinePath> positionPath;
    Ref<SplinePath> lookPath;
    /// Seconds waited before and after the flight.
    float preDelay = 0;
    float postDelay = 0;
    /// As `GameCameraController::EaseProgress` numbers the curves; any other value is linear.
    std::int32_t easing = 0;
    bool reversePosition = false;
    bool reverseLook = false;
    /// Off, the step finishes at once and leaves the camera alone.
    bool active = true;
    /// Degrees, during the flight.
    float fieldOfView = 60;

    static void DescribeFields(FieldTable<CameraFlightStep>& fields);

    float GetTotalTime() const { return duration + preDelay + postDelay; }
    /// Sets the camera's pose for the flight's time; the pushed camera mode calls it each frame.
    void ComputePose();
    /// The developer's tap: the camera jumps to the end of the flight.
    void Skip();
    bool HoldsCamera() const { return cameraHeld; }

    bool RunsOnCancelByDefault() const override { return false; }
    Routine Execute() override;
    void OnStarted() override;
    void OnFinished() override { Release(); }
    void OnObjectiveEnd(EndKind /*kind*/) override { Release(); }
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind /*kind*/) override { Release(); }

protected:
    void Start() override;

private:
    /// Whether the next step of this step's list is a flight too, which then takes the camera over as it is.
    bool NextStepIsFlight();
    void HandOver();
    void Release();
    void OnTapped(const GesturePoint& point);

    float flightTime = 0;
    float preTime = 0;
    float postTime = 0;
    float positionPathLength = 0;
    float lookPathLength = 0;
    bool cameraHeld = false;
    Subscription skipTap;
};

} // namespace sitework
