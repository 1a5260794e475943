/// The kinds of pooled objects. A kind's number is the index of its prefab in its pool and of its queue there.
#pragma once

namespace sitework {

/// Visual effects. The effects of each number are set in the scene; these are the ones the game names.
enum class EffectKind : int {
    ExhaustSmoke = 0,
    ChimneySmoke = 4, ///< The smoke of a house's chimney, placed by the world's cells.
    ParticleArea = 13,
    /// An effect placed by the world's cells that is seen from 300 m rather than 110 m; no cell places one yet.
    FarSeen = 22,
    Count = 23,
};

/// Other frequently spawned objects. Lamp halos, light halos and flashes are filled in ahead at start-up.
enum class PrefabKind : int {
    MachineHeadlight = 0, ///< The halo of a machine's headlight.
    MachineLamp = 1,      ///< The halo of a tail, brake, reversing or flasher lamp; tinted by the machine.
    MachineBeacon = 2,    ///< A turning beacon with its halos.
    MachineWorkLight = 7, ///< The halo of a work light.
    LampHalo = 3,
    LightHalo = 5,
    Prefilled = 6,
    Flash = 8,
    StreetLamp = 9, ///< The light of a street lamp, placed by the world's cells and lit at dusk.
    Count = 10,
};

} // namespace sitework
