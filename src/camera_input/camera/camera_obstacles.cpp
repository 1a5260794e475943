// The shapes that only the camera keeps out of, by cell, and the line test that the camera's near plane casts make.
#include "camera_input/camera/camera_obstacles.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sitework {

namespace {

/// The box that an obstacle fills, from the ground at its base to its top and as wide as its widest part.
struct Box {
    Vector3 low;
    Vector3 high;

    explicit Box(const CameraObstacle& obstacle) {
        const float reach = obstacle.Reach();
        low = {obstacle.base.x - reach, obstacle.base.y, obstacle.base.z - reach};
        high = {obstacle.base.x + reach, obstacle.base.y + obstacle.Top(), obstacle.base.z + reach};
    }

    void Encapsulate(const Box& other) {
        low = Vector3::Min(low, other.low);
        high = Vector3::Max(high, other.high);
    }

    /// Whether it meets the box of a line at all.
    bool Meets(const Vector3& lineLow, const Vector3& lineHigh) const {
        return high.x >= lineLow.x && low.x <= lineHigh.x && high.z >= lineLow.z && low.z <= lineHigh.z &&
               high.y >= lineLow.y && low.y <= lineHigh.y;
    }
};

/// A cell's obstacles, each beside its box, and the box of them all: a line tests only the cells it comes near, and
/// in those only the obstacles it comes near.
struct Cell {
    std::vector<CameraObstacle> obstacles;
    std::vector<Box> boxes;
    Box bounds;
};

std::unordered_map<IntPoint, Cell>& Cells() {
    static std::unordered_map<IntPoint, Cell> cells;
    return cells;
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
        return;
    }
    std::vector<Box> boxes(obstacles.begin(), obstacles.end());
    Box bounds = boxes.front();
    for (const Box& box : boxes) {
        bounds.Encapsulate(box);
    }
    Cells().insert_or_assign(cell, Cell{std::move(obstacles), std::move(boxes), bounds});
}

void CameraObstacles::Clear() {
    Cells().clear();
}

std::size_t CameraObstacles::Count() {
    std::size_t count = 0;
    for (const auto& [at, cell] : Cells()) {
        count += cell.obstacles.size();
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
    for (const auto& [at, cell] : Cells()) {
        if (!cell.bounds.Meets(low, high)) {
            continue;
        }
        for (std::size_t index = 0; index < cell.obstacles.size(); ++index) {
            const CameraObstacle& obstacle = cell.obstacles[index];
            if (!cell.boxes[index].Meets(low, high) || obstacle.Contains(from)) {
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
