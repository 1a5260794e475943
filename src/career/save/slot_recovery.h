/// What reading a slot had to do to give its profile.
#pragma once

namespace sitework {

enum class SlotRecovery {
    /// The save was read, or the slot was never played.
    None,
    /// The save was missing or damaged and the newest backup that reads took its place.
    RestoredFromBackup,
    /// The save was damaged and no backup could be read: the slot starts a new company, and its files stay.
    Lost,
};

} // namespace sitework
