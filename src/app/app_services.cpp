// What a run takes from the engine's input, interface and rendering systems.
#include "app/app_services.h"

#include <stdexcept>

namespace sitework::app {

void AppServices::SaveScreenshot(const std::filesystem::path& file) const {
    if (!saveScreenshot) {
        throw std::runtime_error("this build draws nothing yet, so it has no picture to save");
    }
    saveScreenshot(file);
}

} // namespace sitework::app
