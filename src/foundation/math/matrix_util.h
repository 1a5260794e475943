/// Reads the position, the rotation and the scale out of a 4x4 transform matrix stored column by column.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

namespace sitework {

class MatrixUtil {
public:
    /// The fourth column.
    static Vector3 ExtractPosition(const Matrix4x4& matrix);
    /// Looking along the third column, with the second as up.
    static Quaternion ExtractRotation(const Matrix4x4& matrix);
    /// The lengths of the three basis columns, so that scale and rotation read the same axes.
    static Vector3 ExtractScale(const Matrix4x4& matrix);
};

} // namespace sitework
