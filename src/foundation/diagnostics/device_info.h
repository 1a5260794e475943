/// What the game runs on: identity, screen and hardware, taken once at menu start and written into the log and into
/// bug reports.
#pragma once

#include "engine_api/system/system_info.h"

#include <string>

namespace sitework {

struct DeviceInfo {
    DeviceType deviceType = DeviceType::Unknown;
    std::string operatingSystem;
    int screenWidth = 0;
    int screenHeight = 0;
    float screenDpi = 0.0f;
    /// Inches, to two decimals; 0 when the screen gives no density.
    float screenDiagonal = 0.0f;
    std::string deviceModel;
    /// Megabytes.
    int systemMemory = 0;
    int processorCount = 0;
    std::string processorType;
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    /// Megabytes; 0 when the driver does not say.
    int graphicsMemory = 0;

    /// Reads every field from the engine.
    static DeviceInfo Collect();
    /// Rounded to two decimals, halves to even; 0 for a density of 0 rather than an infinite size.
    static float Diagonal(int widthPixels, int heightPixels, float dotsPerInch);

    /// The identity and hardware, one labelled line each; the screen is not part of it.
    std::string BuildReport(bool withHeader) const;
};

} // namespace sitework
