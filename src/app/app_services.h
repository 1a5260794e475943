/// What a run takes from the engine's input, interface and rendering systems. `main` gives it the engine's own;
/// a test gives its own in their place, to see what a replay does without a screen.
#pragma once

#include "engine/input/input_event.h"
#include "engine/rendering/frame_capture.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sitework::engine {
class WidgetLocator;
}

namespace sitework::app {

/// The machine that the player drives, as a driver at its wheel sees it.
struct DrivenMachine {
    Vector3 position;
    /// Which way its body faces, flat or not.
    Vector3 forward;
    /// Along its forward, backwards negative.
    float kmh = 0;
};

struct AppServices {
    /// Where the devices and the replay send what the player does.
    std::function<void(engine::InputEvent)> queueInput;
    /// What finds the interface on the screen; null while the interface shows nothing that can be found.
    std::function<const engine::WidgetLocator*()> widgetLocator;
    /// Where the game's camera shows a point of the world, in pixels from the bottom left corner; none while no
    /// camera shows the world, or when the point lies behind it or off the screen.
    std::function<std::optional<Vector2>(const Vector3& point)> worldToScreen;
    /// The lamp that the traffic light nearest a point of the world shows: "green", "yellow" or "red"; none while no
    /// light runs.
    std::function<std::optional<std::string>(const Vector3& point)> trafficLightShown;
    /// Whether a car of the town's traffic is within the distance of a point of the world, in metres.
    std::function<bool(const Vector3& point, float radius)> trafficNear;
    /// How hard the rain falls now, from 0 (dry) to 1 (a downpour); 0 while there is no sky.
    std::function<float()> rainFalling;
    /// Whether one of them there stands, held to give way at a crossing.
    std::function<bool(const Vector3& point, float radius)> trafficGivingWay;
    /// The machine that the player drives; none while the player drives none.
    std::function<std::optional<DrivenMachine>()> drivenMachine;
    /// Where the hook of the machine in the player's hands hangs, whether it drives or works; none while it has none.
    std::function<std::optional<Vector3>()> heldHook;
    /// How far under the ground the deepest tooth of the digging tool of the machine in the player's hands reaches
    /// (less than 0 above it); none while it has no such tool or no ground lies under it.
    std::function<std::optional<float>()> heldTeethDepth;
    /// Either may be empty while nothing draws: a frame then makes no draw calls and no picture.
    std::function<engine::FrameStats()> lastFrameStats;
    std::function<void(const std::filesystem::path& file)> saveScreenshot;
    /// Runs after each frame: what a benchmark changes in the game between its frames. Empty in the game.
    std::function<void()> afterFrame;
    /// Tells a player at a desktop why the game does not start, beside the log; empty where nobody would see it.
    std::function<void(const std::string& text)> showStartFailure;

    engine::FrameStats LastFrameStats() const { return lastFrameStats ? lastFrameStats() : engine::FrameStats{}; }
    /// Throws when the picture cannot be saved.
    void SaveScreenshot(const std::filesystem::path& file) const;
};

} // namespace sitework::app
