// The grade of the picture at one daylight value, from which the environment makes its colour lookup: each colour is
// lifted in its shadows, multiplied by a gain, given contrast about mid-grey and saturated or washed out.
#include "world/environment/color_grade.h"

#include "engine_api/math/mathf.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"

#include <vector>

namespace sitework {

namespace {
constexpr float kMidGrey = 0.5f;
/// Luma weights of the saturation.
constexpr float kLumaR = 0.3f;
constexpr float kLumaG = 0.59f;
constexpr float kLumaB = 0.11f;

/// To the nearest byte, so that the identity grade gives back every colour of the picture.
Color32 RoundedColor(const Color& color) {
    const auto byte = [](float value) { return static_cast<std::uint8_t>(Mathf::Clamp01(value) * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), 255};
}
} // namespace

void ColorGrade::DescribeFields(FieldTable<ColorGrade>& fields) {
    fields.Add("key", &ColorGrade::key);
    fields.Add("gain", &ColorGrade::gain);
    fields.Add("lift", &ColorGrade::lift);
    fields.Add("contrast", &ColorGrade::contrast);
    fields.Add("saturation", &ColorGrade::saturation);
}

Color ColorGrade::Apply(const Color& color) const {
    float channels[] = {color.r, color.g, color.b};
    const float liftChannels[] = {lift.r, lift.g, lift.b};
    const float gainChannels[] = {gain.r, gain.g, gain.b};
    for (int i = 0; i < 3; ++i) {
        float value = channels[i] + liftChannels[i] * (1 - channels[i]);
        value *= gainChannels[i];
        channels[i] = (value - kMidGrey) * contrast + kMidGrey;
    }
    const float luma = kLumaR * channels[0] + kLumaG * channels[1] + kLumaB * channels[2];
    for (float& value : channels) {
        value = Mathf::Clamp01(luma + (value - luma) * saturation);
    }
    return {channels[0], channels[1], channels[2], color.a};
}

std::shared_ptr<Texture2D> ColorGrade::BakeStrip() const {
    constexpr int side = kSide;
    constexpr float step = 1.0f / (side - 1);
    std::vector<Color32> pixels(static_cast<std::size_t>(side * side * side));
    for (int g = 0; g < side; ++g) {
        for (int b = 0; b < side; ++b) {
            for (int r = 0; r < side; ++r) {
                const Color graded = Apply({r * step, g * step, b * step, 1});
                pixels[static_cast<std::size_t>(r + side * b + side * side * g)] = RoundedColor(graded);
            }
        }
    }
    auto strip = std::make_shared<Texture2D>(side * side, side, TextureFormat::RGB24, false);
    strip->SetPixels32(pixels);
    strip->Apply();
    return strip;
}

} // namespace sitework
