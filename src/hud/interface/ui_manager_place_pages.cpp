// The interface manager's part in the pages of places: a place's menu opens its page here, and what has no page here
// goes to whoever opened the pages before.
#include "hud/interface/ui_manager.h"
#include "locations/core/location.h"

namespace sitework {

void UIManager::OpenPlacePage(const Location& location) {
    if (HasLocationPage(static_cast<std::int32_t>(location.kind))) {
        OpenLocationPage(location);
    } else if (previousPageOpener) {
        previousPageOpener(location);
    }
}

bool UIManager::HasPlacePage(const Location& location) {
    return HasLocationPage(static_cast<std::int32_t>(location.kind)) ||
           (previousPageCheck && previousPageCheck(location));
}

} // namespace sitework
