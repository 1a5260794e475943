// A text control's value as the keys edit it, a UTF-8 character at a time.
#include "engine/gui/gui_text_edit.h"

#include "engine/canvas/text/text_layout.h"
#include "engine_api/gui/gui.h"

#include <algorithm>

namespace sitework::engine {

// Edits a UTF-8 string in place from one key event, with the caret as a byte offset. The helpers
// find character borders by skipping continuation bytes, whose top two bits are 10, and
// EditWithKey moves and deletes through them, so a caret that starts on a border ends on one. A
// character here is one code point: a letter followed by a separate combining accent takes two
// steps.
bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Steps back at least one byte, then over continuation bytes. In "aé", which is the bytes 61 C3
// A9, it goes from 3 past A9 to 1.
std::size_t PreviousCharacter(const std::string& text, std::size_t at) {
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && IsContinuation(text[at])) {
        --at;
    }
    return at;
}

// The mirror of PreviousCharacter: in "aé" it goes from 1 to 3. At or beyond the end it returns
// the size.
std::size_t NextCharacter(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    ++at;
    while (at < text.size() && IsContinuation(text[at])) {
        ++at;
    }
    return at;
}

// Counts the bytes that begin a character, so the three bytes of "aé" count 2.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// The caret must not be beyond the end of the value, or the insert throws.
bool EditWithKey(GuiEvent& event, std::string& value, std::size_t& caret, bool multiline, int maxLength) {
    // Checking once is enough, since one event adds at most one character. A full value can still
    // be deleted from and moved through.
    const bool limited = maxLength >= 1 && CharacterCount(value) >= static_cast<std::size_t>(maxLength);
    if (event.character != 0) {
        const char32_t c = event.character;
        if ((c >= 32 && c != 127) || (c == '\n' && multiline)) {
            if (!limited) {
                const std::string piece = EncodeUtf8(std::u32string(1, c));
                value.insert(caret, piece);
                caret += piece.size();
            }
        }
        // Used up even when the character was refused, as a control character or one over the
        // limit is.
        event.Use();
    } else {
        switch (event.keyCode) {
        case KeyCode::Backspace:
            if (caret > 0) {
                const std::size_t from = PreviousCharacter(value, caret);
                value.erase(from, caret - from);
                caret = from;
            }
            event.Use();
            break;
        case KeyCode::Delete:
            if (caret < value.size()) {
                value.erase(caret, NextCharacter(value, caret) - caret);
            }
            event.Use();
            break;
        case KeyCode::LeftArrow:
            caret = PreviousCharacter(value, caret);
            event.Use();
            break;
        case KeyCode::RightArrow:
            caret = NextCharacter(value, caret);
            event.Use();
            break;
        case KeyCode::Home:
            caret = 0;
            event.Use();
            break;
        case KeyCode::End:
            caret = value.size();
            event.Use();
            break;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            if (multiline && !limited) {
                value.insert(caret, "\n");
                ++caret;
            }
            event.Use();
            break;
        // Only the keyboard is given back; edits made before Escape stay in the value.
        case KeyCode::Escape: event.Use(); return false;
        default:
            // The keys that type are taken, so that nothing else acts on them while the text is edited.
            if (static_cast<int>(event.keyCode) < static_cast<int>(KeyCode::Keypad0)) {
                event.Use();
            }
            break;
        }
    }
    return true;
}

} // namespace sitework::engine
