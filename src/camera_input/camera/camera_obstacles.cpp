// The shapes that only the camera keeps out of, by cell, and the line test that the camera's near plane casts make.
#include "camera_input/camera/camera_obstacles.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sitework {

namespace {

std::unordered_map<IntPoint, std::vector<CameraObstacle>>& Cells() {
    static std::unordered_map<IntPoint, std::vector<CameraObstacle>> cells;
    return cells;
}

/// Whether the obstacle can meet the line's box at all.
bool NearLine(const CameraObstacle& obstacle, const Vector3& low, const Vector3& high) {
    const float reach = obstacle.Reach();
    return obstacle.base.x + reach >= low.x && obstacle.base.x - reach <= high.x && obstacle.base.z + reach >= low.z &&
           obstacle.base.z - reach <= high.z && obstacle.base.y + obstacle.Top() >= low.y && obstacle.base.y <= high.y;
}

} // namespace

bool CameraObstacle::Contains(const Vector3& point) const {
    const float height = point.y - base.y;
    const float dx = point.x - base.x;
    const float dz = point.z - base.z;
    return std::ranges::any_of(parts, [&](const Part& part) {
        if (height < part.bottom || height > part.top || part.top <= part.bottom) {
            return false;
        }
        const float share = (height - part.bottom) / (part.top - part.bottom);
        const float radius = part.bottomRadius + (part.topRadius - part.bottomRadius) * share;
        return dx * dx + dz * dz <= radius * radius;
    });
}

float CameraObstacle::Reach() const {
    float reach = 0;
    for (const Part& part : parts) {
        reach = std::max({reach, part.bottomRadius, part.topRadius});
    }
    return reach;
}

float CameraObstacle::Top() const {
    float top = 0;
    for (const Part& part : parts) {
        top = std::max(top, part.top);
    }
    return top;
}

void CameraObstacles::SetCell(IntPoint cell, std::vector<CameraObstacle> obstacles) {
    if (obstacles.empty()) {
        Cells().erase(cell);
    } else {
        Cells()[cell] = std::move(obstacles);
    }
}

void CameraObstacles::Clear() {
    Cells().clear();
}

std::size_t CameraObstacles::Count() {
    std::size_t count = 0;
    for (const auto& [cell, obstacles] : Cells()) {
        count += obstacles.size();
    }
    return count;
}

std::optional<float> CameraObstacles::FirstEntry(const Vector3& from, const Vector3& to) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    if (length <= 0) {
        return std::nullopt;
    }
    const Vector3 low = Vector3::Min(from, to);
    const Vector3 high = Vector3::Max(from, to);
    const int steps = static_cast<int>(std::ceil(length / kStep));
    std::optional<float> first;
    for (const auto& [cell, obstacles] : Cells()) {
        for (const CameraObstacle& obstacle : obstacles) {
            if (!NearLine(obstacle, low, high) || obstacle.Contains(from)) {
                continue;
            }
            for (int i = 1; i <= steps; ++i) {
                const float outside = static_cast<float>(i - 1) / static_cast<float>(steps);
                float inside = static_cast<float>(i) / static_cast<float>(steps);
                if (first && inside * length >= *first) {
                    break;
                }
                if (!obstacle.Contains(from + along * inside)) {
                    continue;
                }
                // Narrowed down between the last sample outside and the first inside.
                float before = outside;
                for (int halving = 0; halving < 5; ++halving) {
                    const float middle = (before + inside) * 0.5f;
                    (obstacle.Contains(from + along * middle) ? inside : before) = middle;
                }
                first = inside * length;
                break;
            }
        }
    }
    return first;
}

} // namespace sitework
