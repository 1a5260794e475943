// Reads the player's devices: SDL's keys, text, mouse, wheel, touch and game controllers become input events.
#include "engine/system/device_pump.h"

#include "engine/core/engine.h"
#include "engine/system/host.h"
#include "engine/system/window.h"
#include "engine_api/system/log.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace sitework::engine {

namespace {

// The constructor starts and the destructor stops the same set, which SDL's count of users per
// subsystem relies on.
constexpr std::uint32_t kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
/// The sticks' and triggers' full travel in SDL's units.
constexpr float kAxisTravel = 32767.0f;

/// Keys whose SDL code is the character that they type, which is also ours.
bool IsCharacterKey(SDL_Keycode key) {
    // The ranges follow ASCII: '+' to '9' includes the comma, minus, period and slash, and the
    // backquote comes just before 'a'. Capitals are absent because SDL names letter keys by their
    // small letters.
    return key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE ||
           key == SDLK_QUOTE || (key >= SDLK_PLUS && key <= SDLK_9) || key == SDLK_SEMICOLON || key == SDLK_EQUALS ||
           (key >= SDLK_LEFTBRACKET && key <= SDLK_RIGHTBRACKET) || (key >= SDLK_BACKQUOTE && key <= SDLK_z) ||
           key == SDLK_DELETE;
}

KeyCode KeyFromSdl(SDL_Keycode key) {
    if (IsCharacterKey(key)) {
        return static_cast<KeyCode>(key);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        // Relies on keypad 1 to 9 being consecutive in both enums: keypad 3 is 2 past the first,
        // so it becomes Keypad1 + 2. SDL puts keypad 0 after 9, so the switch handles it.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Stops at F12 because SDL's codes for F13 and above are not next to it; those keys end up
        // as None.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_LGUI: return KeyCode::LeftCommand;
    case SDLK_AC_BACK: return KeyCode::Escape; // the back key of a device counts as Escape
    default: return KeyCode::None;
    }
}

// Spelled out because the orders differ: SDL numbers the middle button before the right one, while
// ours has the right one as Mouse1. Extra buttons give None.
KeyCode MouseButtonKey(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    default: return KeyCode::None;
    }
}

/// SDL's buttons come in the order of ours, from A to the right of the pad.
KeyCode PadButtonKey(std::uint8_t button) {
    // Taken from the ends of our enum, so buttons that SDL numbers after the directional pad, such
    // as paddles, become None and not some unrelated key.
    constexpr int kButtons = static_cast<int>(KeyCode::PadRight) - static_cast<int>(KeyCode::PadA) + 1;
    return button < kButtons ? static_cast<KeyCode>(static_cast<int>(KeyCode::PadA) + button) : KeyCode::None;
}

/// SDL's axes also come in the order of ours; its sticks point down where ours point up.
std::optional<PadAxisEvent> PadAxisFromSdl(std::uint8_t axis, std::int16_t value) {
    if (axis >= kPadAxisCount) {
        return std::nullopt;
    }
    const auto padAxis = static_cast<PadAxis>(axis);
    // The negative side reaches -32768, which divided by 32767 is slightly below -1, hence the
    // clamp.
    const float travel = std::clamp(static_cast<float>(value) / kAxisTravel, -1.0f, 1.0f);
    const bool pointsDown = padAxis == PadAxis::LeftY || padAxis == PadAxis::RightY;
    // Only the sticks' vertical axes are turned round: a left stick pushed fully down arrives as
    // 32767 and leaves as -1. Triggers keep their sign.
    return PadAxisEvent{padAxis, pointsDown ? -travel : travel};
}

/// From the window's points, counted down from its top left corner, to the screen's pixels.
Vector2 ScreenPosition(float x, float y) {
    // The two sizes can differ, as on a dense display or when a fixed picture is stretched. With
    // an area of 800 x 600 and a screen of 1600 x 1200, the point (100, 150) becomes (200, 900).
    const Resolution area = Window::PointerAreaSize();
    const Resolution screen = Screen::CurrentResolution();
    // A window area of zero is taken as 1, which avoids a division by zero.
    const float scaleX = static_cast<float>(screen.width) / static_cast<float>(std::max(area.width, 1));
    const float scaleY = static_cast<float>(screen.height) / static_cast<float>(std::max(area.height, 1));
    return {x * scaleX, (static_cast<float>(area.height) - y) * scaleY};
}

/// Fingers are given as fractions of the window.
Vector2 FingerPosition(float x, float y) {
    const Resolution screen = Screen::CurrentResolution();
    // Fractions need no window size: on a screen 1200 pixels high, a finger at y = 0.25 from the
    // top is at 900 from the bottom.
    return {x * static_cast<float>(screen.width), (1.0f - y) * static_cast<float>(screen.height)};
}

} // namespace

void DevicePump::ControllerCloser::operator()(SDL_GameController* controller) const {
    SDL_GameControllerClose(controller);
}

DevicePump::DevicePump() {
    // Touch is read as touch and the mouse as the mouse; the interface decides how one stands in for the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        throw std::runtime_error(fmt::format("cannot read the keyboard, mouse and controllers: {}", SDL_GetError()));
    }
}

DevicePump::~DevicePump() {
    // The controllers must be closed while their subsystem still runs. Left to the members' own
    // destruction, that would happen after SDL_QuitSubSystem.
    controllers.clear();
    SDL_QuitSubSystem(kSubsystems);
}

bool DevicePump::Poll(const InputSink& sink) {
    SDL_Event event;
    // Empties the queue even after a request to quit has been seen. The flag is not lowered again,
    // so later calls return false as well.
    while (SDL_PollEvent(&event)) {
        Handle(event, sink);
    }
    return !quit;
}

void DevicePump::Handle(const SDL_Event& event, const InputSink& sink) {
    // Keys and buttons without a counterpart of ours were mapped to None and stop here, so the
    // sink is not called for them.
    const auto send = [&sink](KeyCode key, bool down) {
        if (key != KeyCode::None) {
            sink(KeyEvent{key, down});
        }
    };
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            quit = true;
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_RESTORED) {
            SetPaused(event.window.event == SDL_WINDOWEVENT_MINIMIZED);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !Host::IsRepeatable()) {
            // A repeatable run keeps its size, and its picture is stretched to the window.
            Host::ResizeWindow(Window::DrawableSize());
        }
        break;
    case SDL_KEYDOWN:
    // The symbol follows the player's keyboard layout, not the key's place. Typed characters come
    // separately, as text events.
    case SDL_KEYUP: send(KeyFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN); break;
    case SDL_TEXTINPUT: sink(TextEvent{event.text.text}); break;
    case SDL_MOUSEMOTION:
        // SDL marks mouse events that it made from a touch with this id. They are skipped here and
        // below, since the finger is reported as a touch already.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            sink(
                MouseMoveEvent{ScreenPosition(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            // The position goes first, so that the press counts where it was made even if no
            // motion event came before it.
            sink(
                MouseMoveEvent{ScreenPosition(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
            send(MouseButtonKey(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // With a flipped wheel SDL reports the opposite sign, so a preciseY of 1.5 is turned
            // back to -1.5.
            const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            sink(WheelEvent{Vector2(event.wheel.preciseX, event.wheel.preciseY) * direction});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool lifted = event.type == SDL_FINGERUP;
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : lifted                     ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
        // FingerNumber is told of the lift in the same call, so the Ended event still carries the
        // finger's number, which is free for the next finger afterwards.
        sink(TouchEvent{FingerNumber(event.tfinger.touchId, event.tfinger.fingerId, lifted), phase,
                        FingerPosition(event.tfinger.x, event.tfinger.y)});
        break;
    }
    // Here `which` is a device index, but in the removal below it is an instance id, the key of
    // `controllers`.
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: controllers.erase(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        send(PadButtonKey(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (const auto axis = PadAxisFromSdl(event.caxis.axis, event.caxis.value)) {
            sink(*axis);
        }
        break;
    default: break;
    }
}

void DevicePump::OpenController(int deviceIndex) {
    // A controller that cannot be opened is only logged; the game goes on with the other devices.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("Cannot use the game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The instance id stays with the controller while it is connected, whereas device indexes
    // shift as others come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // If the id is already in the map, reset closes the earlier handle, which keeps SDL's count of
    // openings even.
    controllers[id].reset(controller);
}

void DevicePump::SetPaused(bool pause) {
    // A maximised window is also restored, without having been paused.
    if (pause != paused) {
        paused = pause;
        // There may be no engine at the moment. The flag has changed all the same, so the next
        // minimise or restore is judged correctly.
        if (Engine* engine = Engine::TryCurrent()) {
            engine->SendApplicationPause(pause);
        }
    }
}

int DevicePump::FingerNumber(std::int64_t touchId, std::int64_t fingerId, bool lifted) {
    // Finger ids are told apart only within one touch device, so the device is part of the key.
    const std::pair key(touchId, fingerId);
    auto found = fingers.find(key);
    if (found == fingers.end()) {
        // The lowest number that no finger holds, as a player would count them.
        int number = 0;
        // With fingers 0 and 1 down, lifting 0 leaves 1 as it is, and the next new finger gets 0
        // again.
        while (std::ranges::any_of(fingers, [number](const auto& entry) { return entry.second == number; })) {
            ++number;
        }
        found = fingers.emplace(key, number).first;
    }
    // Copied before the erase, which invalidates the iterator.
    const int number = found->second;
    if (lifted) {
        fingers.erase(found);
    }
    return number;
}

} // namespace sitework::engine
