// What the missions ask of the in-game interface: the mission progress on the HUD, the navigation target of the
// minimap, and the hints, pointers and interface goals of the tutorials.
#include "missions/runtime/mission_interface.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
struct Views {
    Ref<IMissionProgressView> progress;
    Ref<INavigationTarget> navigation;
    Ref<IInterfaceHints> hints;
};
EngineStatic<Views> views;
} // namespace

void MissionInterface::SetProgressView(Ref<IMissionProgressView> view) {
    views->progress = std::move(view);
}

void MissionInterface::SetNavigation(Ref<INavigationTarget> navigation) {
    views->navigation = std::move(navigation);
}

void MissionInterface::SetHints(Ref<IInterfaceHints> hints) {
    views->hints = std::move(hints);
}

Ref<IMissionProgressView> MissionInterface::GetProgressView() {
    return views->progress;
}

Ref<INavigationTarget> MissionInterface::GetNavigation() {
    return views->navigation;
}

Ref<IInterfaceHints> MissionInterface::GetHints() {
    return views->hints;
}

} // namespace sitework
