// Reads the input as a replay script: a script that cannot be played must end in one `ReplayError`.
#include "app/replay_script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    try {
        app::ReplayScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.replay");
    } catch (const app::ReplayError&) {
    }
    return 0;
}
