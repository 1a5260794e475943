/// Turns the hand-written content into the binary files that the game reads. The build runs it.
#include "baker/bake_steps.h"
#include "engine/system/host.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <cstdlib>

namespace sitework::baker {
namespace {

void BakeAll() {
    engine::Host::Configure({.seed = std::nullopt}); // documents carry the real date
    BakeContext context(Application::DataPath(), Application::StreamingAssetsPath(),
                        std::filesystem::last_write_time("/proc/self/exe"));
    for (const auto step : kBakeSteps) {
        RunGuarded([&] { step(context); });
    }
    if (Log::ErrorCount() == 0) {
        context.RemoveLeftovers();
    }
}

} // namespace
} // namespace sitework::baker

int main() {
    sitework::RunGuarded(sitework::baker::BakeAll);
    sitework::ResetEngineStatics();
    return sitework::Log::ErrorCount() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
