/// The keys, mouse buttons and game controller buttons. A key that types a character has that character's code.
#pragma once

#include <optional>
#include <string_view>

namespace sitework {

// clang-format off
enum class KeyCode {
    None = 0,
    Backspace = 8, Tab,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Plus = 43, Comma, Minus, Period, Slash, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6,
    Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91, Backslash, RightBracket,
    BackQuote = 96, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
    UpArrow, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown, F1, F2, F3, F4,
    F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt, RightCommand, LeftCommand,
    Mouse0 = 323, Mouse1, Mouse2,
    PadA = 330, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick, PadLeftShoulder,
    PadRightShoulder, PadUp, PadDown, PadLeft, PadRight,
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::PadRight) + 1;

/// The key with an enumerator's name, in any case.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace sitework
