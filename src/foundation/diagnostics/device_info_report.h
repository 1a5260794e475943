/// The developer overlay's text: frame rate, memory and, on request, a summary and the details of the graphics
/// device. Two endless routines sample the rate and the memory once a second.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "foundation/diagnostics/frame_rate_stats.h"
#include "foundation/diagnostics/memory_stats.h"

#include <string>

namespace sitework {

class DeviceInfoReport {
public:
    bool showSummary = false;
    bool showDetails = false;
    FrameRateStats frameRate;
    MemoryStats memory;

    /// Sets up both blocks and builds the summary and details texts.
    DeviceInfoReport();

    /// Whether the overlay shows; the interface manager switches it with the debug panel.
    static bool& OverlayVisible();

    void UpdateFrameRate() { frameRate.Update(); }
    void CollectMemory() { memory.Collect(); }
    /// The overlay text; empty while the overlay is hidden, which leaves the label as it was.
    const std::string& BuildText();

    const std::string& SummaryText() const { return summary; }
    const std::string& DetailsText() const { return details; }

    /// Each runs for ever on the host that starts it.
    Routine SampleFrameRate();
    Routine SampleMemory();

private:
    std::string summary;
    std::string details;
    std::string text;
};

} // namespace sitework
