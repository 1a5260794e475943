/// Payloads of the channels that tell of what the player does: screens, gameplay actions and long presses.
#pragma once

#include "foundation/events/game_event_args.h"
#include "foundation/events/screen_event.h"

#include <string>
#include <tuple>
#include <utility>

namespace sitework {

/// Which screen or control acted: a `ScreenEvent` as a number.
struct InterfaceEventArgs : GameEventArgs {
    int code = 0;

    InterfaceEventArgs() = default;
    explicit InterfaceEventArgs(int code) : code(code) {}
    explicit InterfaceEventArgs(ScreenEvent code) : code(static_cast<int>(code)) {}
    static constexpr std::tuple kParameters{&InterfaceEventArgs::code};
};

/// A context action, a trigger or an expansion stage did something; the raisers give the numbers their meaning.
struct GameplayActionArgs : GameEventArgs {
    static constexpr int kNoCode = 99;

    int kind = 0;
    int value = 0;
    int code = kNoCode;
    int extra = 0;
    std::string label;

    GameplayActionArgs() = default;
    GameplayActionArgs(int value, int kind) : kind(kind), value(value) {}
    GameplayActionArgs(std::string label, int kind) : kind(kind), label(std::move(label)) {}
    GameplayActionArgs(int code, int extra, int kind) : kind(kind), code(code), extra(extra) {}
    static constexpr std::tuple kParameters{&GameplayActionArgs::kind, &GameplayActionArgs::value,
                                            &GameplayActionArgs::code, &GameplayActionArgs::extra,
                                            &GameplayActionArgs::label};
};

/// State 1, 2 or 3 of the gesture, at a position on the screen in pixels.
struct LongPressGestureArgs : GameEventArgs {
    int state = 0;
    float x = 0;
    float y = 0;

    LongPressGestureArgs() = default;
    LongPressGestureArgs(int state, float x, float y) : state(state), x(x), y(y) {}
    static constexpr std::tuple kParameters{&LongPressGestureArgs::state, &LongPressGestureArgs::x,
                                            &LongPressGestureArgs::y};
};

} // namespace sitework
