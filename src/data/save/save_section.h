/// The sections of a save document, by what they hold. The numbers are the marks in the file.
#pragma once

#include <cstdint>

namespace sitework {

enum class SaveSection : std::uint8_t {
    /// One record for each owned machine.
    Machines = 1,
    /// Kept free; nothing writes it.
    Reserved = 2,
    /// One record for each cargo piece.
    CargoPieces = 3,
    /// The cargo manager's store.
    CargoStore = 4,
    /// The profile, read on its own when the slots are listed.
    Profile = 5,
    Missions = 6,
    Locations = 7,
    Achievements = 8,
    JobSites = 9,
    /// The running ledger and the closed statements.
    Ledgers = 10,
    Collectibles = 11,
};

inline constexpr int kSaveSectionCount = 11;

} // namespace sitework
