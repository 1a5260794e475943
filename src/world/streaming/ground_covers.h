// The covers of the building plots' ground: each is the plot's pad over one square of the ground tiles' grid that a
// job may lay there, baked as a mesh of its own. While a tile lies on that square it draws the ground, dug or rolled,
// and the cover steps aside; once the tile is gone the cover closes the pad again.
#pragma once

#include "foundation/containers/int_point.h"

#include <cstdint>
#include <string>

namespace sitework::GroundCovers {

/// The render kind of the covers: drawn as the detailed ground, but no stand-in for the cell's far mesh.
inline constexpr std::int32_t kRenderKind = 2;

/// The file name under the baked meshes of the cover over the ground tile `tile`.
std::string MeshName(IntPoint tile);

/// Whether a ground tile lies on the square of `tile`; the ground's table tells it as it lays and lifts its tiles.
void SetTileLaid(IntPoint tile, bool laid);
/// Every tile lifted at once, as when the world's ground is cleared.
void ClearLaidTiles();
/// Whether the cover baked under `assetId` stands aside for a tile.
bool IsSteppedAside(std::int32_t assetId);

} // namespace sitework::GroundCovers
