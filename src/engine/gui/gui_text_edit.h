/// A text control's value as the keys edit it: its caret is a byte in the UTF-8 text that stays at a character's start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sitework {
struct GuiEvent;
}

namespace sitework::engine {

/// A byte that goes on a character begun before it.
bool IsContinuation(char byte);
/// The start of the character before `at`, and of the one after it.
std::size_t PreviousCharacter(const std::string& text, std::size_t at);
std::size_t NextCharacter(const std::string& text, std::size_t at);
std::size_t CharacterCount(std::string_view text);
/// A key pressed in the control with the keyboard: a character typed, or a key that deletes, moves the caret or
/// breaks the line; keys that type are used up. False when the key gives the keyboard back (Escape). A `maxLength`
/// of 1 or more caps the characters.
bool EditWithKey(GuiEvent& event, std::string& value, std::size_t& caret, bool multiline, int maxLength);

} // namespace sitework::engine
