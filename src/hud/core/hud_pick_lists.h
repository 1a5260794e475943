/// The HUD's pick lists in its list window: the places the machine in hand may travel to, the fleet's machines to
/// switch to, and the camera views of the machine's state.
#pragma once

#include <cstdint>
#include <vector>

namespace sitework {

class HudController;
struct SelectionListEntry;

class HudPickLists {
public:
    explicit HudPickLists(HudController& hud) : hud(hud) {}

    /// The job sites that are open, then the unlocked places, under the tab of their stage where the HUD has a
    /// place list; refused for a machine that cannot travel.
    void ShowTravelList();
    void ShowFleetList();
    void ShowCameraViewList();

private:
    void ShowList(std::vector<SelectionListEntry> entries, std::int32_t mode);

    HudController& hud;
};

} // namespace sitework
