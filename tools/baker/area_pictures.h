/// The pictures that the world step bakes beside a town's meshes: the shadows on each cell's ground, and the plain
/// texture of the ground.
#pragma once

#include "baker/town_builder.h"
#include "foundation/containers/int_point.h"
#include "foundation/io/bytes.h"

namespace sitework::baker {

/// The cell's top-down picture of `size` pixels a side: its alpha is the share of the sun left on the ground (127 for
/// all of it) once the buildings of the cell and of its neighbours have cast their shadows, their outlines softened.
/// Rows run along z from the cell's south edge, columns along x, four bytes a pixel.
Bytes AreaPicture(const TownBuilder& builder, IntPoint cell, int size);

/// A small white picture: the texture of the ground's render kind, whose colours are in its vertices.
Bytes PlainPicture();

} // namespace sitework::baker
