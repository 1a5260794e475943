/// A transform or projection that acts on column vectors.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector4.h"

#include <array>

namespace sitework {

struct Matrix4x4 {
    /// Column after column: element = row + 4 * column. The identity by default.
    std::array<float, 16> elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() { return {std::array<float, 16>{}}; }
    static constexpr Matrix4x4 FromColumns(Vector4 a, Vector4 b, Vector4 c, Vector4 d) {
        return {{a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, c.x, c.y, c.z, c.w, d.x, d.y, d.z, d.w}};
    }

    /// Scales, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset) { return TRS(offset, Quaternion::Identity(), Vector3::One()); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS(Vector3::Zero(), rotation, Vector3::One()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::Zero(), Quaternion::Identity(), scale); }

    /// The projections take a view space that looks down -z to a clip space whose depth runs from -1 to 1.
    static Matrix4x4 Perspective(float verticalDegrees, float aspect, float nearClip, float farClip);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearClip, float farClip);

    constexpr float& operator()(int row, int column) { return (*this)[row + 4 * column]; }
    constexpr float operator()(int row, int column) const { return (*this)[row + 4 * column]; }
    constexpr float& operator[](int index) { return elements[static_cast<std::size_t>(index)]; }
    constexpr float operator[](int index) const { return elements[static_cast<std::size_t>(index)]; }
    const float* Data() const { return elements.data(); }

    constexpr Vector4 Column(int c) const { return {(*this)(0, c), (*this)(1, c), (*this)(2, c), (*this)(3, c)}; }
    constexpr Vector4 Row(int r) const { return {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2), (*this)(r, 3)}; }
    constexpr void SetColumn(int column, Vector4 values) {
        for (int row = 0; row < 4; ++row) {
            (*this)(row, column) = values[row];
        }
    }
    constexpr void SetRow(int row, Vector4 values) {
        for (int column = 0; column < 4; ++column) {
            (*this)(row, column) = values[column];
        }
    }

    constexpr Vector3 Position() const { return Column(3).XYZ(); }
    constexpr Matrix4x4 Transposed() const { return FromColumns(Row(0), Row(1), Row(2), Row(3)); }
    /// Whether it turns shapes inside out, as an odd number of negative scales does.
    constexpr bool IsMirroring() const {
        return Vector3::Dot(Vector3::Cross(Column(0).XYZ(), Column(1).XYZ()), Column(2).XYZ()) < 0.0f;
    }
    /// All zero if there is no inverse.
    Matrix4x4 Inverse() const;

    /// A direction: not moved.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        const auto& e = elements;
        return {e[0] * v.x + e[4] * v.y + e[8] * v.z, e[1] * v.x + e[5] * v.y + e[9] * v.z,
                e[2] * v.x + e[6] * v.y + e[10] * v.z};
    }
    /// A point, through a matrix that holds no projection.
    constexpr Vector3 MultiplyPoint3x4(Vector3 point) const { return MultiplyVector(point) + Position(); }
    /// A point, with the perspective division.
    constexpr Vector3 MultiplyPoint(Vector3 point) const {
        return MultiplyPoint3x4(point) / Vector4::Dot(Row(3), Vector4::FromXYZ(point, 1.0f));
    }

    friend constexpr Vector4 operator*(const Matrix4x4& m, Vector4 v) {
        return m.Column(0) * v.x + m.Column(1) * v.y + m.Column(2) * v.z + m.Column(3) * v.w;
    }
    /// `b` first, then `a`.
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

    /// Approximate, column by column.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        return a.Column(0) == b.Column(0) && a.Column(1) == b.Column(1) && a.Column(2) == b.Column(2) &&
               a.Column(3) == b.Column(3);
    }
};

} // namespace sitework
