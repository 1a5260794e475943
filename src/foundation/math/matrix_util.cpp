// Reads the position, the rotation and the scale out of a 4x4 transform matrix stored column by column.
#include "foundation/math/matrix_util.h"

namespace sitework {

namespace {
Vector3 Column(const Matrix4x4& matrix, int column) {
    return {matrix(0, column), matrix(1, column), matrix(2, column)};
}
} // namespace

Vector3 MatrixUtil::ExtractPosition(const Matrix4x4& matrix) {
    return Column(matrix, 3);
}

Quaternion MatrixUtil::ExtractRotation(const Matrix4x4& matrix) {
    return Quaternion::LookRotation(Column(matrix, 2), Column(matrix, 1));
}

Vector3 MatrixUtil::ExtractScale(const Matrix4x4& matrix) {
    return {Column(matrix, 0).Magnitude(), Column(matrix, 1).Magnitude(), Column(matrix, 2).Magnitude()};
}

} // namespace sitework
