// Facts about the computer and the program's use of its memory.
#include "engine_api/system/system_info.h"

#include "engine/system/window.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/preferences.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>
#ifdef SITEWORK_SANITIZE
#include <sanitizer/allocator_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace sitework {

namespace {

// Gathers its answers on request from the kernel's text files, system calls, the OpenGL context
// and the C library's allocator. `ReadFact` does the text parsing, and the memory figures for the
// process build on it through `ProcessBytes`. Facts that cannot be read give an empty or plain
// value instead of an error. The device identifier is the one answer that is stored, through
// `Preferences`.
constexpr std::string_view kIdentifierKey = "engine.deviceIdentifier";
constexpr std::int64_t kKilobyte = 1024;

/// The rest of the first line that starts with `label`, from one of the kernel's text files.
std::string ReadFact(const char* path, std::string_view label = {}) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // An empty label fits any line, so the call without one returns the file's first line.
        if (line.starts_with(label)) {
            // Skips the colon and the padding: "VmRSS:   1234 kB" gives "1234 kB". If nothing
            // follows the label the search gives npos, which substr would answer with an
            // exception; the minimum turns that into an empty result.
            return line.substr(std::min(line.find_first_not_of(" \t:", label.size()), line.size()));
        }
    }
    return {};
}

std::int64_t ProcessBytes(std::string_view label) {
    // The kernel gives these figures in kB, and atoll stops at the space before the unit: "1234
    // kB" gives 1234 * 1024 = 1263616. A missing line gives 0.
    return std::atoll(ReadFact("/proc/self/status", label).c_str()) * kKilobyte;
}

utsname Kernel() {
    // Zeroed first, so the names are empty strings if uname fails.
    utsname kernel{};
    uname(&kernel);
    return kernel;
}

std::string GlText(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

std::string SystemInfo::DeviceModel() {
    const std::string model = ReadFact("/sys/class/dmi/id/product_name");
    return model.empty() ? "PC" : model;
}

std::string SystemInfo::DeviceName() {
    return Kernel().nodename;
}

std::string SystemInfo::DeviceUniqueIdentifier() {
    // The first request makes the identifier, and later ones read it back. It lasts across runs
    // for as long as the preferences file does.
    if (!Preferences::HasKey(kIdentifierKey)) {
        Preferences::SetString(kIdentifierKey, Guid::NewGuid().ToString());
    }
    return Preferences::GetString(kIdentifierKey);
}

std::string SystemInfo::OperatingSystem() {
    const utsname kernel = Kernel();
    return fmt::format("{} {} {}", kernel.sysname, kernel.release, kernel.machine);
}

std::string SystemInfo::ProcessorType() {
    const std::string type = ReadFact("/proc/cpuinfo", "model name");
    // Some architectures list no "model name", and the machine type, such as "aarch64", then
    // stands in.
    return type.empty() ? Kernel().machine : type;
}

int SystemInfo::ProcessorCount() {
    // The library may return 0 when it cannot tell.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int SystemInfo::SystemMemoryMegabytes() {
    // Divides before narrowing: 4 GiB in bytes would overflow an int, but 4096 megabytes fit.
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / (kKilobyte * kKilobyte));
}

GraphicsDeviceInfo SystemInfo::GraphicsDevice() {
    // Asking does not create a context; before there is one, the result keeps its defaults.
    if (!engine::Window::HasContext()) {
        return {};
    }
    GraphicsDeviceInfo device{.name = GlText(GL_RENDERER), .vendor = GlText(GL_VENDOR), .version = GlText(GL_VERSION)};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device.maxTextureSize);
    return device;
}

// Under the address sanitizer its own allocator hands out the memory, and the C library's heap stays empty.
std::int64_t MemoryInfo::HeapUsed() {
#ifdef SITEWORK_SANITIZE
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const auto heap = mallinfo2();
    // Large blocks are mapped separately and are missing from `uordblks`, so `hblkhd` is added.
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

std::int64_t MemoryInfo::HeapSize() {
#ifdef SITEWORK_SANITIZE
    return static_cast<std::int64_t>(__sanitizer_get_heap_size());
#else
    const auto heap = mallinfo2();
    // `arena` includes freed blocks that the allocator still holds, so this exceeds `HeapUsed` by
    // the memory waiting for reuse.
    return static_cast<std::int64_t>(heap.arena + heap.hblkhd);
#endif
}

std::int64_t MemoryInfo::Resident() {
    return ProcessBytes("VmRSS");
}

std::int64_t MemoryInfo::PeakResident() {
    // The kernel's high-water mark of resident memory, which does not fall when memory is
    // released.
    return ProcessBytes("VmHWM");
}

void MemoryInfo::ReleaseUnused() {
    // The 0 asks for no spare room to be kept at the top of the heap.
    malloc_trim(0);
}

} // namespace sitework
