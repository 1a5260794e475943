// A transform or projection that acts on column vectors.
#include "engine_api/math/matrix4x4.h"

namespace sitework {

// The first three columns are the turned axes, each stretched by its scale, and the fourth is the
// position: a point is scaled first, then turned, then moved. The rotation must be of unit length,
// since nothing here divides by its length.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const auto [x, y, z, w] = rotation;
    const Vector3 right{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
    const Vector3 up{2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
    const Vector3 forward{2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
    return FromColumns(Vector4::FromXYZ(right * scale.x), Vector4::FromXYZ(up * scale.y),
                       Vector4::FromXYZ(forward * scale.z), Vector4::FromXYZ(position, 1.0f));
}

// The view looks along negative z, and depth runs from -1 at the near plane to 1 at the far one.
// With planes at 1 and 3 the third row holds -2 and -3: z = -1 gives -1 over a w of 1, and z = -3
// gives 3 over a w of 3.
Matrix4x4 Matrix4x4::Perspective(float verticalDegrees, float aspect, float nearClip, float farClip) {
    const float focalLength = 1.0f / std::tan(verticalDegrees * 0.5f * Mathf::kDeg2Rad);
    Matrix4x4 m = Zero();
    m(0, 0) = focalLength / aspect;
    m(1, 1) = focalLength;
    m(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    m(2, 3) = 2.0f * farClip * nearClip / (nearClip - farClip);
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearClip, float farClip) {
    const Vector3 size{right - left, top - bottom, farClip - nearClip};
    // Each axis is scaled to a width of 2 and shifted to centre on zero: from 0 to 10 the scale is
    // 0.2 and the shift -1, so the ends land on -1 and 1. The negative z scale keeps the view
    // along negative z, as in Perspective.
    return TRS({-(right + left) / size.x, -(top + bottom) / size.y, -(farClip + nearClip) / size.z},
               Quaternion::Identity(), {2.0f / size.x, 2.0f / size.y, -2.0f / size.z});
}

/// By cofactors, written as cross products of the columns' upper three rows.
Matrix4x4 Matrix4x4::Inverse() const {
    const Vector3 a = Column(0).XYZ();
    const Vector3 b = Column(1).XYZ();
    const Vector3 c = Column(2).XYZ();
    const Vector3 d = Column(3).XYZ();
    const auto [x, y, z, w] = Row(3);

    const Vector3 s = Vector3::Cross(a, b);
    const Vector3 t = Vector3::Cross(c, d);
    const Vector3 u = a * y - b * x;
    const Vector3 v = c * w - d * z;
    const float determinant = Vector3::Dot(s, v) + Vector3::Dot(t, u);
    // Only an exact zero counts as singular, and the caller gets the zero matrix instead of
    // infinities.
    if (determinant == 0.0f) {
        return Zero();
    }

    Matrix4x4 inverse;
    // Before the division, each row gives the determinant against its own column and zero against
    // the other three.
    inverse.SetRow(0, Vector4::FromXYZ(Vector3::Cross(b, v) + t * y, -Vector3::Dot(b, t)) / determinant);
    inverse.SetRow(1, Vector4::FromXYZ(Vector3::Cross(v, a) - t * x, Vector3::Dot(a, t)) / determinant);
    inverse.SetRow(2, Vector4::FromXYZ(Vector3::Cross(d, u) + s * w, -Vector3::Dot(d, s)) / determinant);
    inverse.SetRow(3, Vector4::FromXYZ(Vector3::Cross(u, c) - s * z, Vector3::Dot(c, s)) / determinant);
    return inverse;
}

// Each column of b is carried through a, so the product applies b first and a second.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4::FromColumns(a * b.Column(0), a * b.Column(1), a * b.Column(2), a * b.Column(3));
}

} // namespace sitework
