/// The telemetry page of the vehicle's speed and the load on each of its wheels: speed in km/h, with the vehicle's
/// top speed at the graph's value 7, and each wheel's load in kilograms-force against the vehicle's weight, the first
/// wheel's label highest.
#pragma once

#include "engine_api/math/color.h"
#include "vehicle/telemetry/speed_and_wheel_page.h"

#include <array>

namespace sitework {

class WheelLoadPage final : public SpeedAndWheelPage {
public:
    /// The colours of the wheel channels, in wheel order; its length bounds the number of wheels plotted.
    static constexpr std::array<Color, 6> kWheelColors{{
        {1.0f, 0.35f, 0.3f, 1.0f},
        {0.3f, 0.75f, 1.0f, 1.0f},
        {1.0f, 0.8f, 0.25f, 1.0f},
        {0.45f, 0.95f, 0.45f, 1.0f},
        {0.85f, 0.5f, 1.0f, 1.0f},
        {1.0f, 0.6f, 0.2f, 1.0f},
    }};
    static constexpr float kWheelAlpha = 0.7f;
    static constexpr float kSpeedLabelLevel = 3.0f;

    static std::string GetName();
    std::string GetDisplayName() const override { return GetName(); }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;
};

} // namespace sitework
