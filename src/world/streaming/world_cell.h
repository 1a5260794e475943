/// The size of the world's cells: the town is laid out, streamed, baked into area pictures and given its colliders in
/// square cells of this side (m), on a grid whose first corner is the world's origin.
#pragma once

namespace sitework {

inline constexpr float kWorldCellSize = 150;

} // namespace sitework
