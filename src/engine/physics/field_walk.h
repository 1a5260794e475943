/// A walk over a height field's triangles that stops once its callback has what it looks for.
#pragma once

class btHeightfieldTerrainShape;
class btTriangleCallback;
class btVector3;

namespace sitework::engine {

/// Rows of a height field that the first band of `WalkFieldUntil` takes in.
inline constexpr int kFirstFieldBandRows = 2;

/// Hands `callback` the triangles of `field` within the box from `low` to `high` (in the field's frame) as the
/// field's own walk does, row after row, but ends after the band of rows in which `stop` turned true. The rows go in
/// two bands, the first `kFirstFieldBandRows` and the rest; each band's walk takes in a row more on either side of its
/// box, so the two share a few rows, yet every row of the whole walk comes in one of them and in the same order: the
/// first triangle that turns `stop` true is the one the whole walk would have met first. What looks for a single
/// touching triangle mostly finds it in the first row, where the whole walk would go on through every other row.
void WalkFieldUntil(const btHeightfieldTerrainShape& field, btTriangleCallback& callback, const btVector3& low,
                    const btVector3& high, const bool& stop);

} // namespace sitework::engine
