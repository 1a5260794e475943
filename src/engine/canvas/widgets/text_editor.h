/// The text of an input field with its caret and selection, and the edits that keys make to them.
#pragma once

#include <cstddef>
#include <string>

namespace sitework::engine {

/// Positions count characters (code points), so none can fall inside a character.
class TextEditor {
public:
    const std::u32string& Characters() const { return characters; }
    std::size_t Length() const { return characters.size(); }

    /// Replaces everything; the caret and the selection stay where they are as far as the new text reaches.
    void SetCharacters(std::u32string value);

    std::size_t Caret() const { return caret; }
    std::size_t SelectionBegin() const { return caret < anchor ? caret : anchor; }
    std::size_t SelectionEnd() const { return caret < anchor ? anchor : caret; }
    bool HasSelection() const { return caret != anchor; }

    /// With `select`, the other end of the selection stays behind; without, the selection ends.
    void MoveTo(std::size_t position, bool select);
    void MoveLeft(bool select);
    void MoveRight(bool select);
    void SelectAll();

    /// Puts a character in place of the selection.
    void Insert(char32_t character);
    void EraseBackward();
    void EraseForward();

    /// What would remain if the selection were erased.
    std::u32string Unselected() const;

private:
    void EraseSelection();

    std::u32string characters;
    std::size_t caret = 0;
    std::size_t anchor = 0;
};

} // namespace sitework::engine
