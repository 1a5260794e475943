/// One row of the HUD's pick lists: what it shows (icon, two texts, whether it is the current choice) and what a tap
/// or a long press on it does.
#pragma once

#include "engine_api/objects/ref.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace sitework {

class Location;
class MachineCameraView;
class MachineRecord;

struct SelectionListEntry {
    std::function<void()> tapAction;
    std::function<void()> pressAction;
    /// A sprite of the interface's icon table.
    IconId iconId = IconId::None;
    std::string detail;
    std::string caption;
    /// The row's object name when it is not the caption: a machine's row keeps its model's name whatever the
    /// language shows, so that it can be found by name.
    std::string rowName;
    /// The current choice: its row shows active.
    bool highlighted = false;
    bool enabled = true;
    /// The machine record's state in a machine list; 0 otherwise.
    std::int32_t state = 0;
    /// Locations: their expansion stage and the value after it, by which the tabbed list groups them.
    std::pair<std::int32_t, std::int32_t> group{0, 0};

    /// A machine of the fleet, by its model and what it is doing; a long press offers to send it back.
    static SelectionListEntry FromMachine(std::function<void()> tapAction, const MachineRecord& record);
    /// A place to move the controlled machine to; a long press makes it the navigation target.
    static SelectionListEntry FromLocation(const Ref<Location>& location);
    /// A camera view of the controlled machine.
    static SelectionListEntry FromCameraView(std::function<void()> tapAction, const MachineCameraView& view);

    /// The icon of a machine type, by its id.
    static IconId MachineIconId(std::int32_t machineType);
    /// The icon of a kind of place.
    static IconId LocationIconId(std::int32_t kind);
    /// Asks before a machine is sent back: to the depot when it is the player's, ended when it is rented, with its
    /// cost. Nothing for a machine that is not in the world or in another state. `onDone` runs after a yes.
    static void ShowUseDialog(std::int32_t machineId, std::function<void()> onDone);
};

} // namespace sitework
