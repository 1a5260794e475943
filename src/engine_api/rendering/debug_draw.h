/// Lines and shapes for looking into the game while developing it.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"

namespace sitework {

class Debug {
public:
    /// Shows for `seconds`, and for one frame at least, while `Gizmos::AreVisible()`.
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = {1, 1, 1, 1}, float seconds = 0);
};

/// Shapes for one frame, usually drawn from `Component::OnDrawGizmos`. Colour and matrix are reset in each frame.
class Gizmos {
public:
    /// Off at the start: a player sees none of this, and the calls cost nothing.
    static bool AreVisible();
    static void SetVisible(bool visible);

    static Color GetColor();
    static void SetColor(const Color& color);
    static Matrix4x4 Matrix();
    static void SetMatrix(const Matrix4x4& matrix);

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawCube(const Vector3& center, const Vector3& size);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawSphere(const Vector3& center, float radius);
    static void DrawWireSphere(const Vector3& center, float radius);
};

} // namespace sitework
