// What the game runs on: identity, screen and hardware, taken once at menu start and written into the log and into bug
// reports.
#include "foundation/diagnostics/device_info.h"

#include "engine_api/system/screen.h"

#include <fmt/format.h>

#include <cmath>

namespace sitework {

namespace {

// Takes a snapshot of the device from the engine and turns it into labelled text. Collect returns
// a filled DeviceInfo by value, deriving the diagonal from the screen figures it has just read.
// BuildReport formats the stored fields without asking the engine again, so a report shows the
// device as it was when collected.
std::string_view DeviceTypeName(DeviceType type) {
    switch (type) {
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
    // Leaves the switch for the shared return, which also covers a value outside the enumeration.
    case DeviceType::Unknown: break;
    }
    return "Unknown";
}

} // namespace

float DeviceInfo::Diagonal(int widthPixels, int heightPixels, float dotsPerInch) {
    if (dotsPerInch <= 0.0f) {
        return 0.0f;
    }
    // Widening the first factor makes each product a double; as int, a side above 46340 pixels
    // would overflow when squared.
    const double squares =
        static_cast<double>(widthPixels) * widthPixels + static_cast<double>(heightPixels) * heightPixels;
    const double inches = std::sqrt(squares) / dotsPerInch;
    // Scaling by 100 around the rounding keeps two decimals: 1920 by 1080 at 96 dpi is 22.947
    // inches and gives 22.95.
    return static_cast<float>(std::nearbyint(inches * 100.0) / 100.0);
}

DeviceInfo DeviceInfo::Collect() {
    DeviceInfo info;
    info.deviceType = SystemInfo::GetDeviceType();
    info.operatingSystem = SystemInfo::OperatingSystem();
    info.screenWidth = Screen::Width();
    info.screenHeight = Screen::Height();
    info.screenDpi = Screen::Dpi();
    // Must follow the three screen reads above, since it works on the stored fields.
    info.screenDiagonal = Diagonal(info.screenWidth, info.screenHeight, info.screenDpi);
    info.deviceModel = SystemInfo::DeviceModel();
    info.systemMemory = SystemInfo::SystemMemoryMegabytes();
    info.processorCount = SystemInfo::ProcessorCount();
    info.processorType = SystemInfo::ProcessorType();
    const GraphicsDeviceInfo graphics = SystemInfo::GraphicsDevice();
    info.graphicsDeviceName = graphics.name;
    info.graphicsDeviceVendor = graphics.vendor;
    info.graphicsDeviceVersion = graphics.version;
    return info;
}

std::string DeviceInfo::BuildReport(bool withHeader) const {
    std::string text = withHeader ? "Device information" : "Device";
    text += '\n';
    // Appends behind the title; the closing empty line sets the report apart from whatever text
    // follows it.
    fmt::format_to(std::back_inserter(text),
                   "Type: {}\nModel: {}\nOperating system: {}\nSystem memory: {} MB\nProcessor: {}\nProcessors: {}\n"
                   "Graphics device: {}\nGraphics vendor: {}\nGraphics version: {}\nGraphics memory: {} MB\n\n",
                   DeviceTypeName(deviceType), deviceModel, operatingSystem, systemMemory, processorType,
                   processorCount, graphicsDeviceName, graphicsDeviceVendor, graphicsDeviceVersion, graphicsMemory);
    return text;
}

} // namespace sitework
