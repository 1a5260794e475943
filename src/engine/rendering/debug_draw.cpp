// Lines and shapes for looking into the game while developing it.
#include "engine_api/rendering/debug_draw.h"

#include "engine/rendering/render_system.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"

#include <cmath>
#include <numbers>

namespace sitework {

namespace {

// Each step of a circle turns 360 / 24 = 15 degrees, so a wire sphere of three circles costs 72
// lines.
constexpr int kCircleSegments = 24;

// Shared by all the gizmo calls. Visibility, the loaded material and the tint block outlast a
// frame, while State() puts colour and matrix back to their defaults.
struct GizmoState {
    bool visible = false;
    Color color = Color::White();
    Matrix4x4 matrix;
    // No frame yet, so the first State() call sets the defaults.
    int frame = -1;
    std::shared_ptr<Material> solid;
    MaterialPropertyBlock tint;
};

EngineStatic<GizmoState> gizmos;

/// Colour and matrix last one frame.
GizmoState& State() {
    // The first call in a new frame does the reset, whether it reads, writes or draws. Nothing has
    // to run at the start of a frame.
    GizmoState& state = *gizmos;
    if (state.frame != Time::FrameCount()) {
        state.frame = Time::FrameCount();
        state.color = Color::White();
        state.matrix = Matrix4x4::Identity();
    }
    return state;
}

void Line(const Vector3& from, const Vector3& to) {
    GizmoState& state = State();
    // The end time is already now. The line still shows once, because the ribbons keep a line
    // until it has been drawn.
    engine::RenderSystem::Get().AddDebugLine(state.matrix.MultiplyPoint3x4(from), state.matrix.MultiplyPoint3x4(to),
                                             state.color, Time::Now());
}

void Solid(PrimitiveType type, const Vector3& center, const Vector3& size) {
    GizmoState& state = State();
    // Loaded at the first solid shape and kept for later ones.
    if (!state.solid) {
        state.solid = Resources::Load<Material>("materials/unlit_transparent");
    }
    state.tint.SetColor("color", state.color);
    // The shape is scaled and moved to its centre first, then the gizmo matrix applies to the
    // result.
    const Matrix4x4 placement = state.matrix * Matrix4x4::TRS(center, Quaternion::Identity(), size);
    Graphics::DrawMesh(PrimitiveMesh(type), placement, state.solid,
                       {.properties = &state.tint, .shadows = ShadowCastingMode::Off, .receiveShadows = false});
}

} // namespace

void Debug::DrawLine(const Vector3& from, const Vector3& to, const Color& color, float seconds) {
    // Takes its own colour and world positions, untouched by the gizmo colour and matrix. A line
    // asked for while hidden is dropped, not saved for later.
    if (gizmos->visible) {
        engine::RenderSystem::Get().AddDebugLine(from, to, color, Time::Now() + seconds);
    }
}

bool Gizmos::AreVisible() {
    return gizmos->visible;
}

void Gizmos::SetVisible(bool visible) {
    gizmos->visible = visible;
}

Color Gizmos::GetColor() {
    return State().color;
}

void Gizmos::SetColor(const Color& color) {
    // Going through State() matters: written straight to the shared state, a colour set first in a
    // frame would be reset by the next draw.
    State().color = color;
}

Matrix4x4 Gizmos::Matrix() {
    return State().matrix;
}

void Gizmos::SetMatrix(const Matrix4x4& matrix) {
    State().matrix = matrix;
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    if (AreVisible()) {
        Line(from, to);
    }
}

void Gizmos::DrawCube(const Vector3& center, const Vector3& size) {
    if (AreVisible()) {
        Solid(PrimitiveType::Cube, center, size);
    }
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    if (!AreVisible()) {
        return;
    }
    const Vector3 half = size * 0.5f;
    // Bits 1, 2 and 4 choose the positive side in x, y and z: corner 5 lies at +x, -y, +z.
    const auto corner = [&](int bits) {
        return center + Vector3{bits & 1 ? half.x : -half.x, bits & 2 ? half.y : -half.y, bits & 4 ? half.z : -half.z};
    };
    for (int bits = 0; bits < 8; ++bits) {
        for (const int axis : {1, 2, 4}) {
            // An edge is drawn only from the end whose bit is clear, so each of the 12 comes once.
            // Corner 5 gives just the edge to 7, corner 7 none.
            if (!(bits & axis)) {
                Line(corner(bits), corner(bits | axis));
            }
        }
    }
}

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    if (AreVisible()) {
        // The scale is the diameter: a radius of 0.5 gives a scale of 1.
        Solid(PrimitiveType::Sphere, center, Vector3::One() * (radius * 2.0f));
    }
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    if (!AreVisible()) {
        return;
    }
    // The axis names the coordinate that stays at the centre's.
    const auto point = [&](int axis, int step) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(step) / kCircleSegments;
        const float a = std::cos(angle) * radius;
        const float b = std::sin(angle) * radius;
        return center + (axis == 0 ? Vector3{0, a, b} : axis == 1 ? Vector3{a, 0, b} : Vector3{a, b, 0});
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int step = 0; step < kCircleSegments; ++step) {
            // The last step ends at step 24, a full turn, which closes the circle.
            Line(point(axis, step), point(axis, step + 1));
        }
    }
}

} // namespace sitework
