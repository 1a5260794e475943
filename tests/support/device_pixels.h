/// Reads back what the graphics device holds of a texture, for checks of textures whose pixels live there only.
#pragma once

#include "engine_api/math/color.h"

#include <vector>

namespace sitework {
class PixelTexture;
}

namespace sitework::test {

/// The pixels of one slice, row 0 at the bottom, once what waits for the device is sent.
std::vector<Color32> DevicePixels(const PixelTexture& texture, int slice = 0);

} // namespace sitework::test
