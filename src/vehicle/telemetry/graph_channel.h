/// One plotted line of a data graph: its name and colour, how its values are scaled onto the graph, where its label
/// sits, and the samples taken, each at the graph's time of sampling.
#pragma once

#include "engine_api/math/color.h"

#include <deque>
#include <string>

namespace sitework {

class GraphChannel {
public:
    struct Sample {
        /// Seconds of the graph's clock.
        float time = 0.0f;
        /// As given, before `scale`.
        float value = 0.0f;
    };

    std::string name;
    Color color;
    /// The graph value at which the channel's level line is drawn.
    float labelLevel = 0.0f;
    /// Graph value = sample x scale.
    float scale = 1.0f;
    /// How the label writes the latest sample: a format such as "{:.0f} kg".
    std::string valueFormat = "{:.2f}";
    /// Whether the label shows the latest value.
    bool displayValue = false;
    /// The graph row (in value units) of the label.
    float labelRow = 0.0f;

    /// Kept until they are older than the graph's history.
    const std::deque<Sample>& GetSamples() const { return samples; }
    bool HasSamples() const { return !samples.empty(); }
    const Sample& Latest() const { return samples.back(); }
    /// The latest sample written with `valueFormat`; empty before the first.
    std::string FormatLatest() const;

    void AddSample(float time, float value) { samples.push_back({time, value}); }
    void DropBefore(float time);
    void ClearSamples() { samples.clear(); }

private:
    std::deque<Sample> samples;
};

} // namespace sitework
