// One cell of a ground layer: its height, the slope codes of its surface and its flag bits.
#include "ground/tiles/ground_cell.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitework {

namespace {

/// The texture code keeps thousandths over 0 to 65.279, the most that two bytes of base 255 hold.
constexpr float kTextureScale = 1000.0f;
constexpr float kMaxTextureHeight = 65.279f;

} // namespace

std::uint8_t GroundCell::SlopeCode(float angle) {
    const float code = std::trunc(angle / std::numbers::pi_v<float> * 255.0f + 128.0f);
    return static_cast<std::uint8_t>(std::clamp(code, 0.0f, 255.0f));
}

Color32 GroundCell::ToColor32() const {
    // A negative float turned to a byte is undefined, and a height past the top would wrap round: hold both ends.
    const float h = std::clamp(height, 0.0f, kMaxTextureHeight) * kTextureScale;
    const auto r = static_cast<std::uint8_t>(static_cast<int>(h / 255.0f));
    const auto g = static_cast<std::uint8_t>(static_cast<int>(std::fmod(h, 255.0f)));
    return {r, g, normalX, normalZ};
}

int HeightBytes::Code(float height) {
    // std::nearbyint rounds half to even in the default rounding mode, as the files were written.
    const float hundredths = std::nearbyint(height * 100.0f);
    return static_cast<int>(std::clamp(hundredths, 0.0f, static_cast<float>(kMaxCode)));
}

} // namespace sitework
