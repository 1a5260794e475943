// The developer overlay's text: frame rate, memory and, on request, a summary and the details of the graphics device.
#include "foundation/diagnostics/device_info_report.h"

#include "engine_api/system/engine_static.h"
#include "engine_api/system/screen.h"
#include "engine_api/system/system_info.h"
#include "engine_api/time/time.h"

#include <fmt/format.h>

#include <limits>

namespace sitework {

namespace {

// Builds the overlay text from two sampled blocks and two texts prepared once. The constructor
// formats the summary and details, the sampling routines refresh the frame rate and memory
// figures, and BuildText joins whatever they last stored. The visibility flag is shared by all
// reports and stops only the building of text, not the sampling.
constexpr float kSampleSeconds = 1.0f;
// Shifting right by 20 divides by 1048576 and drops the fraction: 3000000 bytes show as 2 MB.
constexpr int kMegabyteShift = 20;

struct OverlayState {
    bool visible = true;
};

EngineStatic<OverlayState> overlay;

} // namespace

DeviceInfoReport::DeviceInfoReport() {
    // Gives the memory lines real figures even before SampleMemory has started.
    memory.Collect();
    const GraphicsDeviceInfo graphics = SystemInfo::GraphicsDevice();
    const Resolution resolution = Screen::CurrentResolution();
    // Formatted once, so a later change of window size or resolution does not show here.
    summary = fmt::format("CPU: {} x{}\nGPU: {} {}\nRAM: {} MB\nScreen: {}x{} @{} Hz, window {}x{}, {} dpi\n",
                          SystemInfo::ProcessorType(), SystemInfo::ProcessorCount(), graphics.name, graphics.version,
                          SystemInfo::SystemMemoryMegabytes(), resolution.width, resolution.height,
                          resolution.refreshRate, Screen::Width(), Screen::Height(), Screen::Dpi());
    details = fmt::format("OS: {}\nGPU: {}\nVendor: {}\nVersion: {}\nMax texture: {}\n", SystemInfo::OperatingSystem(),
                          graphics.name, graphics.vendor, graphics.version, graphics.maxTextureSize);
}

bool& DeviceInfoReport::OverlayVisible() {
    return overlay->visible;
}

const std::string& DeviceInfoReport::BuildText() {
    // While hidden, the previous text is returned as it stands and no formatting is done.
    if (!OverlayVisible()) {
        return text;
    }
    const FrameRateStats& rate = frameRate;
    // The lowest rate starts at the largest int so that the first measured rate replaces it; until
    // then 0 is shown.
    text = fmt::format("FPS {} ({} ms) min {} max {}\n", rate.currentRate, rate.millisecondsPerFrame,
                       rate.lowestRate == std::numeric_limits<int>::max() ? 0 : rate.lowestRate, rate.highestRate);
    fmt::format_to(std::back_inserter(text), "Heap {} MB\n", memory.managedTotal);
    fmt::format_to(std::back_inserter(text), "Used {:.1f}% {}/{} MB\n", memory.usedShare,
                   memory.heapUsed >> kMegabyteShift, memory.heapSize >> kMegabyteShift);
    // MemoryStats fills these from the present and the peak resident size, so the share is of the
    // peak.
    fmt::format_to(std::back_inserter(text), "Resident {:.1f}% {}/{} MB\n", memory.allocatedShare,
                   memory.totalAllocated >> kMegabyteShift, memory.totalReserved >> kMegabyteShift);
    if (showSummary) {
        text += summary;
    }
    if (showDetails) {
        text += details;
    }
    return text;
}

// The coroutine works on this object's members across each wait, so the report must outlive it.
Routine DeviceInfoReport::SampleFrameRate() {
    for (;;) {
        const float startTime = Time::UnscaledTime();
        const int startFrame = Time::FrameCount();
        co_await Seconds(kSampleSeconds);
        const float elapsed = Time::UnscaledTime() - startTime;
        // Divides by the time really elapsed, as a wait may overrun: 61 frames in 1.02 seconds
        // give 59. The rate must be stored before the update below, which reads it.
        frameRate.currentRate =
            elapsed > 0.0f ? static_cast<int>(static_cast<float>(Time::FrameCount() - startFrame) / elapsed) : 0;
        UpdateFrameRate();
    }
}

Routine DeviceInfoReport::SampleMemory() {
    for (;;) {
        CollectMemory();
        co_await Seconds(kSampleSeconds);
    }
}

} // namespace sitework
