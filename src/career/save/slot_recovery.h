/// What reading a slot had to do to give its profile.
#pragma once

namespace sitework {

enum class SlotRecovery {
    /// The save was read, or the slot was never played.
    None,
    /// The save was missing or damaged and the newest good backup took its place; a damaged save was set aside.
    RestoredFromBackup,
    /// The save was damaged and no backup was good: the slot starts a new company, and the damaged save is kept
    /// beside it under another name.
    Lost,
    /// The save was written by a newer version of the game: it is kept beside the slot under another name, and the
    /// slot starts a new company.
    Refused,
    /// The slot's folder cannot be read or written: the slot shows a new company and its files stay as they are.
    Unreachable,
};

} // namespace sitework
