/// The pictures that the world step bakes beside a town's meshes: the shadows on each cell's ground, the plain
/// texture of the ground, and the ground of the HUD's minimap.
#pragma once

#include "baker/town_builder.h"
#include "foundation/containers/int_point.h"
#include "foundation/io/bytes.h"

#include <string>

namespace sitework::baker {

/// The cell's top-down picture of `size` pixels a side: its alpha is the share of the sun left on the ground (127 for
/// all of it) once the buildings of the cell and of its neighbours have cast their shadows, their outlines softened.
/// Rows run along z from the cell's south edge, columns along x, four bytes a pixel.
Bytes AreaPicture(const TownBuilder& builder, IntPoint cell, int size);

/// A small white picture: the texture of the ground's render kind, whose colours are in its vertices.
Bytes PlainPicture();

/// The side of the square that the minimap's ground covers (m), centred on the world's origin
/// (content/ui/hud/minimap.prefab.yaml).
inline constexpr float kMinimapGroundSpan = 1200;

/// The minimap's ground as an `.icon.yaml` picture of `kMinimapGroundSpan` units a side, one to the metre, x to the
/// right and z up, in white: the town's sites as faint pads and its roads at their width over them. Throws for a town
/// that reaches past the square.
std::string MinimapPicture(const Town& town);

} // namespace sitework::baker
