/// How a text is set. Lengths are in canvas units.
#pragma once

#include "engine_api/canvas/text_anchor.h"

namespace sitework {

template <class T>
class FieldTable;

/// What becomes of text that its rectangle cannot hold. `Shrink` goes down to the least size, and then cuts as
/// `Ellipsis` does.
enum class TextOverflow { Visible, Ellipsis, Shrink };

struct TextStyle {
    float size = 24;
    float minSize = 0; ///< For shrinking; 0 is two thirds of the size.
    bool bold = false;
    bool richText = true; ///< Obeys `<b>` and `<color=#RRGGBB>` or `<color=#RRGGBBAA>`.
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Shrink;
    TextAnchor alignment = TextAnchor::Left;
    float lineSpacing = 1; ///< Multiplies the usual distance between lines.
    float letterSpacing = 0;

    bool operator==(const TextStyle&) const = default;

    static void DescribeFields(FieldTable<TextStyle>& fields);
};

} // namespace sitework
