// The names that content and replays give to the keys, mouse buttons and game controller buttons.
#include "engine_api/input/key_code.h"

#include <array>
#include <cctype>

namespace sitework {
namespace {

// Maps key names in text to KeyCode values through a fixed table that is searched from the start,
// ignoring case. The table is built by a macro from the enumerators themselves, so a name is
// spelled exactly as its enumerator. KeyCodeFromName is the way in; ReadKeys, for one, calls it
// for the keys of an axis and reports a name that is not found. A key that is missing from the
// table cannot be named in content, even if KeyCode has it.
struct NamedKey {
    // Views a string literal, which lives as long as the program.
    std::string_view name;
    KeyCode key;
};

// SITEWORK_KEY(Tab) becomes NamedKey{"Tab", KeyCode::Tab}, so renaming an enumerator also renames
// the key in content.
#define SITEWORK_KEY(Name)                                                                                             \
    NamedKey {                                                                                                         \
        #Name, KeyCode::Name                                                                                           \
    }
// clang-format off
constexpr std::array kNamedKeys{
    SITEWORK_KEY(None), SITEWORK_KEY(Backspace), SITEWORK_KEY(Tab), SITEWORK_KEY(Return), SITEWORK_KEY(Escape),
    SITEWORK_KEY(Space), SITEWORK_KEY(Quote), SITEWORK_KEY(Plus), SITEWORK_KEY(Comma), SITEWORK_KEY(Minus),
    SITEWORK_KEY(Period), SITEWORK_KEY(Slash), SITEWORK_KEY(Alpha0), SITEWORK_KEY(Alpha1), SITEWORK_KEY(Alpha2),
    SITEWORK_KEY(Alpha3), SITEWORK_KEY(Alpha4), SITEWORK_KEY(Alpha5), SITEWORK_KEY(Alpha6), SITEWORK_KEY(Alpha7),
    SITEWORK_KEY(Alpha8), SITEWORK_KEY(Alpha9), SITEWORK_KEY(Semicolon), SITEWORK_KEY(Equals),
    SITEWORK_KEY(LeftBracket), SITEWORK_KEY(Backslash), SITEWORK_KEY(RightBracket), SITEWORK_KEY(BackQuote),
    SITEWORK_KEY(A), SITEWORK_KEY(B), SITEWORK_KEY(C), SITEWORK_KEY(D), SITEWORK_KEY(E), SITEWORK_KEY(F),
    SITEWORK_KEY(G), SITEWORK_KEY(H), SITEWORK_KEY(I), SITEWORK_KEY(J), SITEWORK_KEY(K), SITEWORK_KEY(L),
    SITEWORK_KEY(M), SITEWORK_KEY(N), SITEWORK_KEY(O), SITEWORK_KEY(P), SITEWORK_KEY(Q), SITEWORK_KEY(R),
    SITEWORK_KEY(S), SITEWORK_KEY(T), SITEWORK_KEY(U), SITEWORK_KEY(V), SITEWORK_KEY(W), SITEWORK_KEY(X),
    SITEWORK_KEY(Y), SITEWORK_KEY(Z), SITEWORK_KEY(Delete), SITEWORK_KEY(Keypad0), SITEWORK_KEY(Keypad1),
    SITEWORK_KEY(Keypad2), SITEWORK_KEY(Keypad3), SITEWORK_KEY(Keypad4), SITEWORK_KEY(Keypad5),
    SITEWORK_KEY(Keypad6), SITEWORK_KEY(Keypad7), SITEWORK_KEY(Keypad8), SITEWORK_KEY(Keypad9),
    SITEWORK_KEY(KeypadPeriod), SITEWORK_KEY(KeypadDivide), SITEWORK_KEY(KeypadMultiply), SITEWORK_KEY(KeypadMinus),
    SITEWORK_KEY(KeypadPlus), SITEWORK_KEY(KeypadEnter), SITEWORK_KEY(KeypadEquals), SITEWORK_KEY(UpArrow),
    SITEWORK_KEY(DownArrow), SITEWORK_KEY(RightArrow), SITEWORK_KEY(LeftArrow), SITEWORK_KEY(Insert),
    SITEWORK_KEY(Home), SITEWORK_KEY(End), SITEWORK_KEY(PageUp), SITEWORK_KEY(PageDown), SITEWORK_KEY(F1),
    SITEWORK_KEY(F2), SITEWORK_KEY(F3), SITEWORK_KEY(F4), SITEWORK_KEY(F5), SITEWORK_KEY(F6), SITEWORK_KEY(F7),
    SITEWORK_KEY(F8), SITEWORK_KEY(F9), SITEWORK_KEY(F10), SITEWORK_KEY(F11), SITEWORK_KEY(F12),
    SITEWORK_KEY(RightShift), SITEWORK_KEY(LeftShift), SITEWORK_KEY(RightControl), SITEWORK_KEY(LeftControl),
    SITEWORK_KEY(RightAlt), SITEWORK_KEY(LeftAlt), SITEWORK_KEY(RightCommand), SITEWORK_KEY(LeftCommand),
    SITEWORK_KEY(Mouse0), SITEWORK_KEY(Mouse1), SITEWORK_KEY(Mouse2), SITEWORK_KEY(PadA), SITEWORK_KEY(PadB),
    SITEWORK_KEY(PadX), SITEWORK_KEY(PadY), SITEWORK_KEY(PadBack), SITEWORK_KEY(PadGuide), SITEWORK_KEY(PadStart),
    SITEWORK_KEY(PadLeftStick), SITEWORK_KEY(PadRightStick), SITEWORK_KEY(PadLeftShoulder),
    SITEWORK_KEY(PadRightShoulder), SITEWORK_KEY(PadUp), SITEWORK_KEY(PadDown), SITEWORK_KEY(PadLeft),
    SITEWORK_KEY(PadRight),
};
// clang-format on
#undef SITEWORK_KEY

// Compares byte by byte, with case folded by the C locale's rules.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Keeps the loop within both strings, as it runs to the length of a, and stops a mere prefix
    // from matching.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative values other than EOF,
        // and a plain char may be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// The whole name must match: "pada" gives PadA, while "Pad" and an empty name give nullopt. "None"
// is a valid name and gives KeyCode::None, so callers must test the optional and not the key.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // The names differ even without regard to case, so the order of the table does not affect the
    // result.
    for (const NamedKey& entry : kNamedKeys) {
        if (EqualIgnoringCase(entry.name, name)) {
            return entry.key;
        }
    }
    return std::nullopt;
}

} // namespace sitework
