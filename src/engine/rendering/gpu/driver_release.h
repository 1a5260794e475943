/// Gives the driver's memory of deleted textures and targets back when the driver itself would hold it for long.
#pragma once

namespace sitework::engine {

/// The driver lets go of a deleted texture or buffer only once nothing of its own refers to it, and two things of
/// its own can go on referring to one for the rest of a run: a texture unit that no draw has sampled since, and a
/// batch of drawing that it keeps for use again (the software rasteriser keeps each batch's textures and targets
/// until it next fills that batch, and it fills the first idle one: one made while many were in flight may wait for
/// minutes). `Run` makes it let go of both now, and hands the heap's free pages back to the system; called after big
/// pieces of memory are deleted, not every frame.
/// Draws only into a target of its own; the framebuffer, program, vertex array, viewport and the scissor and depth
/// tests are as they were after it, and no texture is bound.
class DriverRelease {
public:
    static void Run();
};

} // namespace sitework::engine
