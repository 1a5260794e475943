/// The nine places in a rectangle that text and laid-out children are aligned to.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/resources/enum_names.h"

namespace sitework {

enum class TextAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
SITEWORK_ENUM_NAMES(TextAnchor, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The share of the spare room that goes to the left (x) and to the top (y).
constexpr Vector2 LeadingShare(TextAnchor anchor) {
    constexpr int kColumns = 3;
    const int column = static_cast<int>(anchor) % kColumns;
    const int row = static_cast<int>(anchor) / kColumns;
    return {column * 0.5f, row * 0.5f};
}

} // namespace sitework
