/// Facts about the computer and the program's use of its memory.
#pragma once

#include <cstdint>
#include <string>

namespace sitework {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

/// Empty until something has been drawn.
struct GraphicsDeviceInfo {
    std::string name;
    std::string vendor;
    std::string version;
    int maxTextureSize = 0;
};

class SystemInfo {
public:
    static constexpr DeviceType GetDeviceType() { return DeviceType::Desktop; }
    static std::string DeviceModel();
    static std::string DeviceName();

    /// Made at random on first use and kept in the preferences, so it tells nothing about the computer.
    static std::string DeviceUniqueIdentifier();

    static std::string OperatingSystem();
    static std::string ProcessorType();
    static int ProcessorCount();
    static int SystemMemoryMegabytes();
    static GraphicsDeviceInfo GraphicsDevice();
};

/// Memory figures, in bytes.
class MemoryInfo {
public:
    /// What the allocator has handed out, and what it holds in all.
    static std::int64_t HeapUsed();
    static std::int64_t HeapSize();

    /// What the program occupies of the computer's memory, now and at most so far.
    static std::int64_t Resident();
    static std::int64_t PeakResident();

    /// Gives the allocator's free pages back to the system.
    static void ReleaseUnused();
};

} // namespace sitework
