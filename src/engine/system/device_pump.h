/// Reads the player's devices: SDL's keys, text, mouse, wheel, touch and game controllers become input events.
#pragma once

#include "engine/input/input_event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

union SDL_Event;
struct _SDL_GameController;

namespace sitework::engine {

/// One lives while the game reads devices. Positions are turned into pixels from the screen's bottom left corner.
class DevicePump {
public:
    using InputSink = std::function<void(InputEvent)>;

    DevicePump();
    ~DevicePump();
    DevicePump(const DevicePump&) = delete;
    DevicePump& operator=(const DevicePump&) = delete;

    /// Hands on every event that is waiting. False once the player has closed the window. Minimising the window
    /// pauses the application, as sending a phone's game to the background does, and restoring it resumes it.
    bool Poll(const InputSink& sink);

private:
    void Handle(const SDL_Event& event, const InputSink& sink);
    void OpenController(int deviceIndex);
    void SetPaused(bool paused);
    /// A small number for each finger while it is down: SDL's are large and differ by device.
    int FingerNumber(std::int64_t touchId, std::int64_t fingerId, bool lifted);

    struct ControllerCloser {
        void operator()(_SDL_GameController* controller) const;
    };
    std::map<std::int32_t, std::unique_ptr<_SDL_GameController, ControllerCloser>> controllers;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers;
    bool quit = false;
    bool paused = false;
};

} // namespace sitework::engine
