// Reads the input as the preferences file; what it saves again must read back the same.
#include "engine/system/preference_store.h"
#include "foundation/io/whole_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("preferences_fuzz_" + std::to_string(getpid()) + ".txt");
    WriteFileAtomically(file, ByteSpan(data, size));
    engine::PreferenceStore store(file);
    store.Set("fuzz.saved", 1);
    if (!store.Save()) {
        std::abort();
    }
    const Bytes saved = ReadFile(file);
    engine::PreferenceStore again(file);
    again.Save();
    if (ReadFile(file) != saved) {
        std::abort(); // what was written must read back as itself
    }
    return 0;
}
