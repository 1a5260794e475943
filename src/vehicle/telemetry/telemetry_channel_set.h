/// The base of a set of channels that the telemetry display plots: it holds the vehicle whose values it samples,
/// the graph that it configures and feeds, and the display's scale settings, each set by the display before the
/// set is configured.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class GraphChannel;
class VehicleDataBus;
struct WheelState;

class DataGraphView;
class VehicleController;
struct TelemetryGraphSettings;

class TelemetryChannelSet {
public:
    virtual ~TelemetryChannelSet() = default;

    Ref<VehicleController> GetSource() const { return source; }
    void SetSource(Ref<VehicleController> value) { source = std::move(value); }
    DataGraphView* GetGraph() const { return graph; }
    void SetGraph(DataGraphView* value) { graph = value; }
    const TelemetryGraphSettings* GetSettings() const { return settings; }
    void SetSettings(const TelemetryGraphSettings* value) { settings = value; }

    virtual std::string GetDisplayName() const = 0;
    /// The graph's value range.
    virtual void ConfigureView() {}
    /// The graph's shown window.
    virtual void ResetView() {}
    /// Adds the set's channels to the graph.
    virtual void CreateChannels() = 0;
    /// One value a channel, for one sampling step.
    virtual void Sample() = 0;

protected:
    /// How the pages write their latest values.
    static constexpr const char* kPedalFormat = "{:.2f}";
    static constexpr const char* kSpeedFormat = "{:.0f} km/h";
    static constexpr const char* kAccelerationFormat = "{:+.2f} g";
    static constexpr const char* kRpmFormat = "{:.0f} rpm";
    static constexpr const char* kGearFormat = "{:.0f}";

    /// Each throws std::invalid_argument naming the set when what it needs is missing: the display logs it.
    void RequireGraph() const;
    void RequireAll() const;

    /// The pedals and the steering, which the driving and the drivetrain pages both plot first and alike.
    struct PedalChannels {
        GraphChannel* throttle = nullptr;
        GraphChannel* brake = nullptr;
        GraphChannel* clutch = nullptr;
        GraphChannel* steering = nullptr;

        /// One sample of each, from the vehicle's data bus at the graph's time `now`.
        void Sample(const VehicleDataBus& bus, float now) const;
    };
    PedalChannels AddPedalChannels();
    /// The vehicle's speed and one value of each wheel, which the wheel-load and the suspension pages plot alike.
    struct SpeedAndWheelChannels {
        GraphChannel* speed = nullptr;
        std::vector<GraphChannel*> wheels;

        /// At the graph's time `now`: the speed from the data bus, in km/h, and for each wheel what `valueOf` makes
        /// of its state; a wheel for which it makes nothing (one in the air) adds no sample in this step.
        void Sample(VehicleController& vehicle, float now,
                    const std::function<std::optional<float>(const WheelState&)>& valueOf) const;
    };
    /// A channel for each of the vehicle's wheels, `most` at the most, named after its collider ("Wheel" without
    /// one) and coloured by its index, its value shown in `format` after `scale`, and its label in a row of its own:
    /// 0.8 rows apart with the last wheel's at row 1, so that the first wheel's stands highest.
    std::vector<GraphChannel*> AddWheelChannels(std::size_t most, const std::function<Color(std::size_t)>& color,
                                                float scale, const char* format);
    /// The value range -0.5 to 10, and the window of the first 30 s over it, which most pages plot in.
    void ConfigureStandardView();
    void ResetStandardView();

    Ref<VehicleController> source;
    DataGraphView* graph = nullptr;
    const TelemetryGraphSettings* settings = nullptr;
};

} // namespace sitework
