// The text of an input field with its caret and selection, and the edits that keys make to them.
#include "engine/canvas/widgets/text_editor.h"

#include <algorithm>
#include <utility>

namespace sitework::engine {

// Keeps a caret and an anchor as indexes into the text; what lies between them is selected,
// whichever comes first, and equal indexes mean no selection. Typing and erasing both work by
// removing the selection, and MoveTo keeps the caret within the text.
void TextEditor::SetCharacters(std::u32string value) {
    characters = std::move(value);
    caret = std::min(caret, Length());
    anchor = std::min(anchor, Length());
}

void TextEditor::MoveTo(std::size_t position, bool select) {
    caret = std::min(position, Length());
    if (!select) {
        anchor = caret;
    }
}

void TextEditor::MoveLeft(bool select) {
    if (HasSelection() && !select) {
        MoveTo(SelectionBegin(), false);
    } else {
        MoveTo(caret > 0 ? caret - 1 : 0, select);
    }
}

void TextEditor::MoveRight(bool select) {
    MoveTo(HasSelection() && !select ? SelectionEnd() : caret + 1, select);
}

void TextEditor::SelectAll() {
    anchor = 0;
    caret = Length();
}

void TextEditor::Insert(char32_t character) {
    EraseSelection();
    characters.insert(caret, 1, character);
    MoveTo(caret + 1, false);
}

void TextEditor::EraseBackward() {
    if (!HasSelection()) {
        // Selecting one character first lets a single path do the erasing; at the start of the
        // text the selection stays empty and nothing goes.
        MoveLeft(true);
    }
    EraseSelection();
}

void TextEditor::EraseForward() {
    if (!HasSelection()) {
        MoveRight(true);
    }
    EraseSelection();
}

std::u32string TextEditor::Unselected() const {
    return characters.substr(0, SelectionBegin()) + characters.substr(SelectionEnd());
}

void TextEditor::EraseSelection() {
    characters = Unselected();
    // The caret and anchor still hold their old places here. With 1 to 3 selected, "abcd" becomes
    // "ad" and the caret lands at 1.
    MoveTo(SelectionBegin(), false);
}

} // namespace sitework::engine
