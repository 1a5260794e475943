/// Plays a replay: before each frame it queues what the player does in it, as the devices would.
#pragma once

#include "app/app_services.h"
#include "app/replay_script.h"

#include <array>
#include <optional>

namespace sitework::app {

class ReplayRunner {
public:
    enum class Status { Playing, Finished };

    ReplayRunner(ReplayScript script, const AppServices& services);

    /// Queues the coming frame's input. Finished after `quit` or the last step; throws `ReplayError` when what a
    /// step waits for does not come in time.
    Status BeforeFrame();

private:
    enum class Progress { Done, Busy, Finished };

    Progress Run(const PressWidget& press);
    Progress Run(const HoldKey& hold);
    Progress Run(const HoldAxis& hold);
    Progress Run(const TurnWheel& wheel);
    Progress Run(const PinchFingers& pinch);
    Progress Run(const TypeText& type);
    Progress Run(const WaitFor& wait);
    bool Holds(const WaitFor& wait) const;
    Progress Run(const DriveTo& drive);
    /// Presses or lets go one of the keys that a drive holds, only when that changes.
    void HoldDrivingKey(KeyCode key, bool down);
    void ReleaseDrivingKeys();
    Progress Run(const WaitFrames& wait);
    Progress Run(const TakeScreenshot& screenshot);
    Progress Run(const Quit&) { return Progress::Finished; }

    /// Where a press goes down; none while it is not there yet, and a failure once it has not come in time.
    std::optional<Vector2> FindWidget(const PressWidget& press) const;
    std::optional<Vector2> FindWorldPoint(const Vector3& point) const;
    const engine::WidgetLocator& Locator() const;
    [[noreturn]] void Fail(std::string_view problem) const;

    ReplayScript script;
    const AppServices& services;
    std::size_t step = 0;
    /// Frames that the current step has taken so far.
    int stepFrames = 0;
    /// Where a press went down, and in which of the step's frames.
    std::optional<Vector2> pressedAt;
    int pressedFrame = 0;
    /// The keys that a drive holds down: W, S, A and D.
    std::array<KeyCode, 4> drivingKeys{KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};
    std::array<bool, 4> drivingKeysDown{};
    /// Where the drive's point lay, in degrees to the right of the heading, the frame before.
    float lastOffDegrees = 0;
};

} // namespace sitework::app
