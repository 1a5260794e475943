/// The drivetrains' shared clock (`SimSolver::GetTime`) as every vehicle would read it had none waited out its rest
/// steps. Each vehicle's step, a rest step too, leaves the clock at the end of the physics step, so the first vehicle
/// to step in a physics step reads the end of the last physics step in which any vehicle stepped, and every vehicle
/// after it the end of the present one. A vehicle that waits keeps its place among the fixed updates
/// (`FixedUpdatePlace`) and counts as stepping there in every physics step from the one after it began to
/// wait to the last one that it waited through.
#pragma once

#include <cstdint>

namespace sitework {

class VehicleRestClock {
public:
    /// The vehicle at `order` took its step in this physics step and waits from the next on.
    static void Wait(const void* vehicle, std::uint32_t order);
    /// It waited through physics step `last` (earlier when it woke before its first wait): its rest steps end there.
    /// False when it waited through none.
    static bool Wake(const void* vehicle, std::int64_t last);
    /// Before a vehicle at `order` reads the clock in a step: sets the clock as it would stand at that place, and
    /// counts the vehicle as stepping in the present physics step.
    static void BeforeStep(std::uint32_t order);
    /// The clock as the vehicle at `order` read it in physics step `step`, the present one or the one before, when it
    /// stepped (or waited) through the step before that one.
    static float ReadAt(std::uint32_t order, std::int64_t step);
    /// Forgets every vehicle: a new world.
    static void Clear();
};

} // namespace sitework
