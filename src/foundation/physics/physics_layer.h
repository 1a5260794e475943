/// The physics layers that the game's code names, each once. A game object's layer says what its colliders are; the
/// masks of `PhysicsLayerConfig` say which layers a ray or a cast meets. Content writes the same numbers (`layer: 29`).
#pragma once

namespace sitework {

struct PhysicsLayer {
    enum Id : int {
        /// A machine's solid colliders while it stands out of play; the dispensers' blocking boxes look for them too.
        ParkedMachine = 11,
        /// The solid boxes of a working arm (boom, stick, bucket) of the machine in play. They stop at the machines
        /// standing by, at a standing machine's arm and at the town's traffic, and pass through the ground, the cargo
        /// and the machine in play itself (`PhysicsLayerConfig::kActiveArmMeets`).
        ActiveArm = 25,
        /// The same boxes while their machine stands out of play: the machine in play and its arm meet them.
        ParkedArm = 31,
        /// Places that take poured material (tanks' mouths, deposits), which also give the wheels soft ground.
        Receiver = 15,
        /// Colliders of a machine that no state switched yet.
        UnswitchedMachine = 17,
        /// Pieces of cargo, which load beds, racks and deliveries look for.
        Cargo = 19,
        /// What poured particles land on: the ground's patches and the tanks' fill surfaces.
        PourTarget = 20,
        /// The town's standing scenery baked as boxes: houses, halls, walls, lamps, silos' legs. It meets what the
        /// default layer meets, and the working arms too (the default layer also holds every collider that no one
        /// gave a layer, the bucket's own contacts with the ground among them, which the arms must pass).
        Building = 28,
        /// A machine's solid colliders while it is in play; the box probes never test this layer.
        ActiveMachine = 29,
    };

    /// The town's traffic, which the arms meet too.
    static constexpr int kTrafficLayer = 22;
};

} // namespace sitework
