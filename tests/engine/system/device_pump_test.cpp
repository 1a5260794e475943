/*
 * Pushes SDL events into SDL's queue, polls the pump once and compares the engine events it
 * reports, written as text, in their order. The expected positions belong to a screen of 1280 by
 * 720 with its origin at the bottom left, while SDL counts y downwards from the top. Window events
 * are not reported as input: minimising and restoring reach components as a pause, and closing
 * shows in what Poll returns.
 */
#include "engine/system/device_pump.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/resources/field_table.h"
#include "support/engine_test.h"
#include "support/input_description.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace sitework::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DevicePumpTest : public test::EngineTest {
protected:
    // Gives what a single Poll reported and keeps its result in `open`. SDL copies a pushed event,
    // so the loop's own may go. With an empty list it still polls, which collects what SDL queued
    // by itself.
    std::vector<std::string> Pump(std::initializer_list<SDL_Event> events) {
        for (SDL_Event event : events) {
            SDL_PushEvent(&event);
        }
        std::vector<std::string> seen;
        open = pump.Poll([&seen](InputEvent event) { seen.push_back(test::Describe(event)); });
        return seen;
    }

    static SDL_Event Key(SDL_EventType type, SDL_Keycode key) {
        SDL_Event event{.key = {.type = type}};
        event.key.keysym.sym = key;
        return event;
    }

    // SDL gives a finger's place as fractions of the window, 0 to 1 from the top left, not in
    // pixels.
    static SDL_Event Finger(SDL_EventType type, SDL_FingerID finger, float x, float y) {
        return {.tfinger = {.type = type, .touchId = 5, .fingerId = finger, .x = x, .y = y}};
    }

    // One pump serves the whole test, as a controller opened in one poll must be read in the next.
    DevicePump pump;
    bool open = true;
};

// Nine events make eight lines, as Print Screen has no code here and is dropped. A key pressed
// twice is reported twice. Both controller codes are 330 plus SDL's button number: A is 0, and
// right on the D-pad is 14, which gives 344.
TEST_F(DevicePumpTest, KeysAndButtonsBecomeOurCodes) {
    EXPECT_THAT(Pump({Key(SDL_KEYDOWN, SDLK_a),
                      Key(SDL_KEYDOWN, SDLK_a),
                      Key(SDL_KEYUP, SDLK_ESCAPE),
                      Key(SDL_KEYDOWN, SDLK_KP_ENTER),
                      Key(SDL_KEYDOWN, SDLK_F5),
                      Key(SDL_KEYDOWN, SDLK_RCTRL),
                      Key(SDL_KEYDOWN, SDLK_PRINTSCREEN),
                      {.cbutton = {.type = SDL_CONTROLLERBUTTONDOWN, .button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
                      {.cbutton = {.type = SDL_CONTROLLERBUTTONUP, .button = SDL_CONTROLLER_BUTTON_A}}}),
                ElementsAre("key 97 down", "key 97 down", "key 27 up", "key 271 down", "key 286 down", "key 305 down",
                            "key 344 down", "key 330 up"));
}

// From the top, y = 20 becomes 720 - 20 = 700. A button press reports its position before its key.
// The motion SDL makes up from a touch is dropped, or a finger would move the mouse too. A flipped
// wheel is negated, which turns an x of 0 into -0.
TEST_F(DevicePumpTest, PositionsCountFromTheBottomLeftOfTheScreen) {
    SDL_Event text{.text = {.type = SDL_TEXTINPUT}};
    std::strcpy(text.text.text, "é!");
    EXPECT_THAT(Pump({{.motion = {.type = SDL_MOUSEMOTION, .x = 10, .y = 20}},
                      {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .x = 0, .y = 720}},
                      {.motion = {.type = SDL_MOUSEMOTION, .which = SDL_TOUCH_MOUSEID, .x = 1, .y = 1}},
                      {.wheel = {.type = SDL_MOUSEWHEEL, .direction = SDL_MOUSEWHEEL_FLIPPED, .preciseY = 1.5f}},
                      text}),
                ElementsAre("mouse 10 700", "mouse 0 0", "key 324 down", "wheel -0 -1.5", "text é!"));
}

// Finger 900 gets number 0 and 901 gets 1; lifting 900 frees 0, which 902 then takes while 901
// keeps its own. The first lands at 0.5 * 1280 = 640 and (1 - 0.25) * 720 = 540. Phase 0 is down,
// 1 is moved and 3 is lifted.
TEST_F(DevicePumpTest, FingersAreNumberedFromZeroAndTheirNumbersAreFreedWhenLifted) {
    EXPECT_THAT(Pump({Finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 901, 0, 1),
                      Finger(SDL_FINGERUP, 900, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 902, 1, 0),
                      Finger(SDL_FINGERMOTION, 901, 0, 0.5f)}),
                ElementsAre("finger 0 phase 0 at 640 540", "finger 1 phase 0 at 0 0", "finger 0 phase 3 at 640 360",
                            "finger 0 phase 0 at 1280 720", "finger 1 phase 1 at 0 360"));
}

// A Sint16 reaches -32768 but only 32767, and either end must come out as a full 1. The vertical
// axis is negated, as SDL counts down as positive: 32767 gives -1. A trigger's 0 is its rest, not
// the middle of its travel.
TEST_F(DevicePumpTest, SticksPointUpAndTriggersStartAtRest) {
    const auto axis = [](SDL_GameControllerAxis which, Sint16 value) {
        return SDL_Event{
            .caxis = {.type = SDL_CONTROLLERAXISMOTION, .axis = static_cast<Uint8>(which), .value = value}};
    };
    EXPECT_THAT(Pump({axis(SDL_CONTROLLER_AXIS_LEFTX, -32768), axis(SDL_CONTROLLER_AXIS_LEFTY, 32767),
                      axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)}),
                ElementsAre("axis 0 -1", "axis 1 -1", "axis 5 0"));
}

// A controller plugged in while the game runs is opened and read; pulled out with a button and a stick held, it lets
// go of both, so that no machine keeps driving. SDL's own virtual controller stands in for one.
TEST_F(DevicePumpTest, AControllerPluggedInIsReadAndPulledOutLetsGo) {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The full counts let SDL's controller axes and buttons serve as indexes into the virtual
    // joystick.
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Test controller";
    const int device = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    const auto update = [this] {
        SDL_JoystickUpdate();
        return Pump({});
    };
    // Lets the pump notice the new device and open it before anything is pressed; what this
    // reports is not checked.
    update();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    // A superset, as the other axes may report too. The stick is pushed up, which SDL counts as
    // negative, so it reads 1.
    EXPECT_THAT(update(), testing::IsSupersetOf({"key 330 down", "axis 1 1"}));

    // The button and the stick are still held here, so the releases expected below can come only
    // from the unplugging.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    // The stick at rest, which SDL turns round as it points down: 0 either way.
    const std::vector<std::string> pulledOut = update();
    EXPECT_THAT(pulledOut, testing::Contains("key 330 up"));
    EXPECT_THAT(pulledOut, testing::Contains(testing::AnyOf("axis 1 0", "axis 1 -0")));
}

/// Writes down the pauses that the application is told of.
class PauseWatcher : public Behaviour {
public:
    std::vector<bool> pauses;

private:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
SITEWORK_COMPONENT(PauseWatcher);

TEST_F(DevicePumpTest, MinimisingPausesClosingEndsTheGame) {
    const auto window = [](SDL_WindowEventID event) {
        return SDL_Event{.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(event)}};
    };
    const PauseWatcher& watcher = GameObject::Create("Watcher").AddComponent<PauseWatcher>();
    EXPECT_THAT(
        Pump({window(SDL_WINDOWEVENT_MAXIMIZED), window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_MINIMIZED),
              window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)}),
        IsEmpty());
    // Five window events make two calls: a restore with no pause before it tells nothing, nor does
    // minimising a second time, and the last restore ends the pause.
    EXPECT_THAT(watcher.pauses, ElementsAre(true, false));
    EXPECT_TRUE(open);
    Pump({window(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_FALSE(open);
}

} // namespace
} // namespace sitework::engine
