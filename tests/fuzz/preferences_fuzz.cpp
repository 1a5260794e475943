// Reads the input as the preferences file; what it saves again must read back the same.
#include "engine/system/preference_store.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("preferences_fuzz_" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::PreferenceStore store(file);
    store.Set("fuzz.saved", 1);
    if (!store.Save()) {
        std::abort();
    }
    const std::string saved = ReadText(file);
    engine::PreferenceStore again(file);
    again.Save();
    if (ReadText(file) != saved) {
        std::abort(); // what was written must read back as itself
    }
    return 0;
}
