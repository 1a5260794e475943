/// The HUD's pick lists in its list window: the places the machine in hand may travel to, the fleet's machines to
/// switch to, the camera views of the machine's state, and the owned machines that fit the running job's machine stand.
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
    /// The place menu's mission machine: with a machine on the running job's stand, asks whether it goes back to
    /// the fleet; otherwise lists the owned machines that fit the stand, and the one picked is brought onto it.
    void UseMissionMachine();
    /// One entry for each of these machines; the one picked goes onto the running job's stand.
    void ShowMissionMachinePicker(const std::vector<std::int32_t>& ids);

private:
    void ShowList(std::vector<SelectionListEntry> entries, std::int32_t mode);

    HudController& hud;
};

} // namespace sitework
