/// The scale values that the telemetry display gives every set of channels it plots.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

struct TelemetryGraphSettings {
    /// m/s of the highest ground speed plotted: the vehicle's speed channels put it at the graph's value 7.
    float speedRange = 50.0f;

    static void DescribeFields(FieldTable<TelemetryGraphSettings>& fields);
};

} // namespace sitework
