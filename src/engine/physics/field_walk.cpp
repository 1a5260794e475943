// A walk over a height field's triangles that stops once its callback has what it looks for.
#include "engine/physics/field_walk.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

namespace sitework::engine {

void WalkFieldUntil(const btHeightfieldTerrainShape& field, btTriangleCallback& callback, const btVector3& low,
                    const btVector3& high, const bool& stop) {
    // The axis along which the field's walk steps from row to row.
    const int along = field.getUpAxis() == 2 ? 1 : 2;
    btVector3 firstHigh = high;
    firstHigh[along] = std::min(high[along], low[along] + kFirstFieldBandRows * field.getLocalScaling()[along]);
    field.processAllTriangles(&callback, low, firstHigh);
    if (stop || firstHigh[along] >= high[along]) {
        return;
    }
    btVector3 restLow = low;
    restLow[along] = firstHigh[along];
    field.processAllTriangles(&callback, restLow, high);
}

} // namespace sitework::engine
