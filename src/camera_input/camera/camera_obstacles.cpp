// The shapes that only the camera keeps out of, by cell, and the line test that the camera's near plane casts make.
#include "camera_input/camera/camera_obstacles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace sitework {

namespace {

/// The box that a shape fills, from the ground at its base to its top and as wide as its widest part.
struct Box {
    Vector3 low;
    Vector3 high;

    template <class Shape>
    explicit Box(const Shape& shape) {
        const float reach = shape.Reach();
        low = {shape.base.x - reach, shape.base.y, shape.base.z - reach};
        high = {shape.base.x + reach, shape.base.y + shape.Top(), shape.base.z + reach};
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

/// A cell's shapes of one kind, each beside its box, and the box of them all: a line tests only the cells it comes
/// near, and in those only the shapes it comes near.
template <class Shape>
struct Cell {
    std::vector<Shape> shapes;
    std::vector<Box> boxes;
    Box bounds;
};

template <class Shape>
std::unordered_map<IntPoint, Cell<Shape>>& Cells() {
    static std::unordered_map<IntPoint, Cell<Shape>> cells;
    return cells;
}

/// The blocks of the company's buildings, by the building's name: they stand while the company owns the building,
/// whatever the cells round them do.
std::map<std::string, Cell<CameraBlock>, std::less<>>& Placed() {
    static std::map<std::string, Cell<CameraBlock>, std::less<>> placed;
    return placed;
}

template <class Map, class Key, class Shape>
void SetShapes(Map& cells, const Key& key, std::vector<Shape> shapes) {
    if (shapes.empty()) {
        if (const auto found = cells.find(key); found != cells.end()) {
            cells.erase(found);
        }
        return;
    }
    std::vector<Box> boxes(shapes.begin(), shapes.end());
    Box bounds = boxes.front();
    for (const Box& box : boxes) {
        bounds.Encapsulate(box);
    }
    cells.insert_or_assign(Key(key), Cell<Shape>{std::move(shapes), std::move(boxes), bounds});
}

template <class Shape>
void SetCellShapes(IntPoint cell, std::vector<Shape> shapes) {
    SetShapes(Cells<Shape>(), cell, std::move(shapes));
}

/// The first entry into a shape of the cells along the line, if it comes before `first`.
template <class Map>
void FindFirstEntry(const Map& cells, const Vector3& from, const Vector3& along, float length,
                    std::optional<float>& first) {
    const Vector3 low = Vector3::Min(from, from + along);
    const Vector3 high = Vector3::Max(from, from + along);
    const int steps = static_cast<int>(std::ceil(length / CameraObstacles::kStep));
    for (const auto& [at, cell] : cells) {
        if (!cell.bounds.Meets(low, high)) {
            continue;
        }
        for (std::size_t index = 0; index < cell.shapes.size(); ++index) {
            const auto& shape = cell.shapes[index];
            if (!cell.boxes[index].Meets(low, high) || shape.Contains(from)) {
                continue;
            }
            for (int i = 1; i <= steps; ++i) {
                const float outside = static_cast<float>(i - 1) / static_cast<float>(steps);
                float inside = static_cast<float>(i) / static_cast<float>(steps);
                if (first && inside * length >= *first) {
                    break;
                }
                if (!shape.Contains(from + along * inside)) {
                    continue;
                }
                // Narrowed down between the last sample outside and the first inside.
                float before = outside;
                for (int halving = 0; halving < 5; ++halving) {
                    const float middle = (before + inside) * 0.5f;
                    (shape.Contains(from + along * middle) ? inside : before) = middle;
                }
                first = inside * length;
                break;
            }
        }
    }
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
    SetCellShapes(cell, std::move(obstacles));
}

void CameraObstacles::SetCellBlocks(IntPoint cell, std::vector<CameraBlock> blocks) {
    SetCellShapes(cell, std::move(blocks));
}

void CameraObstacles::SetPlacedBlocks(std::string_view owner, std::vector<CameraBlock> blocks) {
    SetShapes(Placed(), std::string(owner), std::move(blocks));
}

void CameraObstacles::Clear() {
    Cells<CameraObstacle>().clear();
    Cells<CameraBlock>().clear();
}

std::size_t CameraObstacles::Count() {
    std::size_t count = 0;
    for (const auto& [at, cell] : Cells<CameraObstacle>()) {
        count += cell.shapes.size();
    }
    for (const auto& [at, cell] : Cells<CameraBlock>()) {
        count += cell.shapes.size();
    }
    for (const auto& [owner, placed] : Placed()) {
        count += placed.shapes.size();
    }
    return count;
}

std::optional<float> CameraObstacles::FirstEntry(const Vector3& from, const Vector3& to) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    if (length <= 0) {
        return std::nullopt;
    }
    std::optional<float> first;
    FindFirstEntry(Cells<CameraObstacle>(), from, along, length, first);
    FindFirstEntry(Cells<CameraBlock>(), from, along, length, first);
    FindFirstEntry(Placed(), from, along, length, first);
    return first;
}

} // namespace sitework
