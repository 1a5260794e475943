/// Resizes textures in place, by the nearest pixel or bilinearly.
#pragma once

#include "engine_api/math/color.h"

namespace sitework {

class Texture2D;

class TextureScaler {
public:
    static void Point(Texture2D& texture, int newWidth, int newHeight);
    /// Samples stay inside the source; a source one pixel wide or tall repeats its edge.
    static void Bilinear(Texture2D& texture, int newWidth, int newHeight);

    static Color LerpUnclamped(const Color& a, const Color& b, float t);

private:
    static void Scale(Texture2D& texture, int newWidth, int newHeight, bool bilinear);
};

} // namespace sitework
