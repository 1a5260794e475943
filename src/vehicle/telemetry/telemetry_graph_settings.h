/// The scale values that the telemetry display gives every set of channels it plots: the top of each plotted
/// quantity, which its channel puts near the top of the graph.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

struct TelemetryGraphSettings {
    /// m/s of the highest ground speed plotted.
    float speedRange = 50.0f;
    /// Engine revolutions a minute.
    float rpmRange = 7000.0f;
    /// N m of engine torque.
    float torqueRange = 200.0f;
    /// kW of engine power.
    float powerRange = 100.0f;
    /// The highest forward gear.
    int gearCount = 5;
    /// m of suspension travel.
    float suspensionRange = 0.25f;
    /// g of acceleration along or across the vehicle.
    float accelerationRange = 3.0f;

    static void DescribeFields(FieldTable<TelemetryGraphSettings>& fields);
};

} // namespace sitework
