// A 2-D outline in the x-y plane that a tube sweeps along its path: points, their normals, a texture u for each, and
// the edges as pairs of point indices.
#include "machines/hoses/qv_shape_2d.h"

#include "engine_api/resources/field_table.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// A full turn in radians, as a float.
constexpr float kTurn = 6.2831855f;
} // namespace

QvShape2d QvShape2d::CreateSmoothRing(int count, float radius) {
    const int n = std::max(count, 2);
    const auto size = static_cast<std::size_t>(n);
    QvShape2d shape;
    shape.vertices.resize(size);
    shape.normals.resize(size);
    shape.uCoordinates.resize(size);
    shape.lines.resize(size * 2);
    const float step = kTurn / static_cast<float>(n);
    float angle = 0; // summed, not multiplied, point by point
    for (std::size_t i = 0; i < size; ++i) {
        const Vector3 point{std::cos(angle) * radius, std::sin(angle) * radius, 0};
        shape.vertices[i] = point;
        shape.normals[i] = point;
        shape.uCoordinates[i] = static_cast<float>(i) / static_cast<float>(n);
        shape.lines[i * 2] = static_cast<int>(i);
        shape.lines[i * 2 + 1] = i + 1 < size ? static_cast<int>(i + 1) : 0;
        angle += step;
    }
    return shape;
}

QvShape2d QvShape2d::CreateHardRing(int count, float radius) {
    const int n = std::max(count, 2);
    const auto size = static_cast<std::size_t>(n) * 2;
    QvShape2d shape;
    shape.vertices.resize(size);
    shape.normals.resize(size);
    shape.uCoordinates.resize(size);
    shape.lines.resize(size);
    const float step = kTurn / static_cast<float>(n);
    float angle = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        const std::size_t i = k * 2;
        const Vector3 point{std::cos(angle) * radius, std::sin(angle) * radius, 0};
        // The point closes the edge before it (the last edge, for the first point) and opens its own.
        shape.vertices[i] = point;
        shape.vertices[i == 0 ? size - 1 : i - 1] = point;
        shape.normals[i] = point;
        shape.normals[i + 1] = point;
        shape.uCoordinates[i] = static_cast<float>(i) / static_cast<float>(size);
        shape.uCoordinates[i + 1] = static_cast<float>(i + 1) / static_cast<float>(size);
        shape.lines[i] = static_cast<int>(i);
        shape.lines[i + 1] = static_cast<int>(i + 1);
        angle += step;
    }
    return shape;
}

void QvShape2d::DescribeFields(FieldTable<QvShape2d>& fields) {
    fields.Add("vertices", &QvShape2d::vertices);
    fields.Add("normals", &QvShape2d::normals);
    fields.Add("uCoordinates", &QvShape2d::uCoordinates);
    fields.Add("lines", &QvShape2d::lines);
}

} // namespace sitework
