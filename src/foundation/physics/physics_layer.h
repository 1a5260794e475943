/// The physics layers that the game's code names, each once. A game object's layer says what its colliders are; the
/// masks of `PhysicsLayerConfig` say which layers a ray or a cast meets. Content writes the same numbers (`layer: 29`).
#pragma once

namespace sitework {

struct PhysicsLayer {
    enum Id : int {
        /// A machine's solid colliders while it stands out of play; the dispensers' blocking boxes look for them too.
        ParkedMachine = 11,
        /// Places that take poured material (tanks' mouths, deposits), which also give the wheels soft ground.
        Receiver = 15,
        /// Colliders of a machine that no state switched yet.
        UnswitchedMachine = 17,
        /// Pieces of cargo, which load beds, racks and deliveries look for.
        Cargo = 19,
        /// What poured particles land on: the ground's patches and the tanks' fill surfaces.
        PourTarget = 20,
        /// A machine's solid colliders while it is in play; the box probes never test this layer.
        ActiveMachine = 29,
    };
};

} // namespace sitework
