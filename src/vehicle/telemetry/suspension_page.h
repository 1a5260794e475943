/// The telemetry page of the vehicle's speed and the travel that each wheel's spring has left, in millimetres, against
/// the suspension travel of the graph's settings; the first wheel's label highest.
#pragma once

#include "vehicle/telemetry/speed_and_wheel_page.h"

namespace sitework {

class SuspensionPage final : public SpeedAndWheelPage {
public:
    std::string GetDisplayName() const override { return "Suspension"; }
    void ConfigureView() override;
    void ResetView() override;
    void CreateChannels() override;
    void Sample() override;
};

} // namespace sitework
