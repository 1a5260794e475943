/// Turned copies of textures and of bare pixel arrays, rows from the bottom up.
#pragma once

#include "engine_api/math/color.h"

#include <memory>
#include <span>
#include <vector>

namespace sitework {

class Texture2D;

class TextureUtil {
public:
    /// A quarter turn clockwise: the right edge becomes the bottom one. The copy has no alpha.
    static std::shared_ptr<Texture2D> RotateClockwise(const Texture2D& texture);
    /// A half turn; no alpha either.
    static std::shared_ptr<Texture2D> Rotate180(const Texture2D& texture);

    /// A quarter turn clockwise of a `width` by `height` image, which becomes `height` wide.
    static std::vector<Color> RotatePixels(std::span<const Color> pixels, int width, int height);
    static void CopyRotated(std::span<const Color> source, std::span<Color> target, int width, int height);

    /// Keeps the value that is there.
    template <class Table, class Key, class Value>
    static void AddIfAbsent(Table& table, const Key& key, const Value& value) {
        table.try_emplace(key, value);
    }
};

} // namespace sitework
