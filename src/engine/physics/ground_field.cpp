// A height field whose triangles can be walked until a callback has what it looks for.
#include "engine/physics/ground_field.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

namespace sitework::engine {
namespace {

/// The axis along which a height field's walk steps from row to row.
int AlongRows(const btHeightfieldTerrainShape& field) {
    return field.getUpAxis() == 2 ? 1 : 2;
}

/// Whether a triangle (in the box's frame) lies wholly beyond a box of half size `half` about the origin along one of
/// the axes that can part them: the box's three, the triangle's face and the nine across an edge of each.
bool Apart(const std::array<btVector3, 3>& corners, const btVector3& half) {
    const std::array<btVector3, 3> edges{corners[1] - corners[0], corners[2] - corners[1], corners[0] - corners[2]};
    const auto apartAlong = [&](const btVector3& axis) {
        const btScalar a = axis.dot(corners[0]);
        const btScalar b = axis.dot(corners[1]);
        const btScalar c = axis.dot(corners[2]);
        const btScalar reach =
            half.x() * std::abs(axis.x()) + half.y() * std::abs(axis.y()) + half.z() * std::abs(axis.z());
        return std::min({a, b, c}) > reach || std::max({a, b, c}) < -reach;
    };
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 along(0, 0, 0);
        along[axis] = 1;
        if (apartAlong(along)) {
            return true;
        }
    }
    if (apartAlong(edges[0].cross(edges[1]))) {
        return true;
    }
    for (const btVector3& edge : edges) {
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 along(0, 0, 0);
            along[axis] = 1;
            if (apartAlong(along.cross(edge))) {
                return true;
            }
        }
    }
    return false;
}

/// Passes on to the solver's own callback the triangles that come near a box.
class NearBoxCallback final : public btTriangleCallback {
public:
    NearBoxCallback(btTriangleCallback& inner, const btTransform& boxInField, const btVector3& reach)
        : inner(inner), fieldInBox(boxInField.inverse()), reach(reach) {}

    void processTriangle(btVector3* triangle, int part, int index) override {
        const std::array<btVector3, 3> corners{fieldInBox(triangle[0]), fieldInBox(triangle[1]),
                                               fieldInBox(triangle[2])};
        if (!Apart(corners, reach)) {
            inner.processTriangle(triangle, part, index);
        }
    }

private:
    btTriangleCallback& inner;
    btTransform fieldInBox;
    btVector3 reach;
};

} // namespace

thread_local const GroundField::NearBox* GroundField::nearBox = nullptr;

static_assert(sizeof(GroundField::BoxAlgorithm) == sizeof(btConvexConcaveCollisionAlgorithm),
              "the dispatcher's pool holds the stock algorithm's size");

void GroundField::processAllTriangles(btTriangleCallback* callback, const btVector3& low, const btVector3& high) const {
    if (!nearBox || nearBox->field != this) {
        btHeightfieldTerrainShape::processAllTriangles(callback, low, high);
        return;
    }
    NearBoxCallback near(*callback, nearBox->inField, nearBox->reach);
    btHeightfieldTerrainShape::processAllTriangles(&near, low, high);
}

void GroundField::BoxAlgorithm::processCollision(const btCollisionObjectWrapper* first,
                                                 const btCollisionObjectWrapper* second, const btDispatcherInfo& info,
                                                 btManifoldResult* result) {
    const bool boxFirst = first->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper& box = boxFirst ? *first : *second;
    const btCollisionObjectWrapper& ground = boxFirst ? *second : *first;
    const btCollisionShape& groundShape = *ground.getCollisionShape();
    const auto* field =
        typeid(groundShape) == typeid(GroundField) ? static_cast<const GroundField*>(&groundShape) : nullptr;
    if (!field || nearBox) {
        btConvexConcaveCollisionAlgorithm::processCollision(first, second, info, result);
        return;
    }
    // The farthest apart that the stock test adds a contact: the shapes' cores within both skins, twice over, and
    // the contact's breaking distance, which is at most the larger of the default one and the least of the two
    // objects' own (as their contacts are made); a centimetre more for rounding.
    const auto& shape = static_cast<const btBoxShape&>(*box.getCollisionShape());
    const btScalar skins = shape.getMargin() + field->getMargin();
    const btScalar breaking = std::max(
        gContactBreakingThreshold,
        std::min(
            box.getCollisionObject()->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
            ground.getCollisionObject()->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold)));
    constexpr btScalar kRounding = 0.01;
    const btScalar beyond = 2 * skins + breaking + result->m_closestPointDistanceThreshold + kRounding;
    const NearBox near{field, ground.getWorldTransform().inverse() * box.getWorldTransform(),
                       shape.getHalfExtentsWithoutMargin() + btVector3(beyond, beyond, beyond)};
    nearBox = &near;
    btConvexConcaveCollisionAlgorithm::processCollision(first, second, info, result);
    nearBox = nullptr;
}

GroundField::GroundField(int columns, int rows, const float* heights, btScalar low, btScalar high)
    : btHeightfieldTerrainShape(columns, rows, heights, low, high, 1, false) {}

void GroundField::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    rowHeights.clear();
}

void GroundField::MeasureRows() const {
    // From the corners as the walk itself makes them, so that a row passed over is one the walk would leave out.
    const int up = getUpAxis();
    rowHeights.assign(static_cast<std::size_t>(m_heightStickLength), Range(0, 0));
    for (int row = 0; row < m_heightStickLength; ++row) {
        Range& range = rowHeights[static_cast<std::size_t>(row)];
        for (int column = 0; column < m_heightStickWidth; ++column) {
            btVector3 corner;
            getVertex(column, row, corner);
            range = column == 0 ? Range(corner[up], corner[up])
                                : Range(std::min(range.min, corner[up]), std::max(range.max, corner[up]));
        }
    }
    btVector3 first;
    getVertex(0, 0, first);
    firstRowAt = first[AlongRows(*this)];
}

bool GroundField::RowsReach(int first, int last, btScalar low, btScalar high) const {
    first = std::max(first, 0);
    last = std::min(last, m_heightStickLength - 1);
    if (first > last) {
        return false;
    }
    // Over all the rows at once: a triangle between a row wholly below and one wholly above passes through.
    Range rows = rowHeights[static_cast<std::size_t>(first)];
    for (int row = first + 1; row <= last; ++row) {
        rows.min = std::min(rows.min, rowHeights[static_cast<std::size_t>(row)].min);
        rows.max = std::max(rows.max, rowHeights[static_cast<std::size_t>(row)].max);
    }
    return rows.overlaps(Range(low, high));
}

void GroundField::WalkUntil(btTriangleCallback& callback, const btVector3& low, const btVector3& high,
                            const bool& stop) const {
    if (rowHeights.empty()) {
        MeasureRows();
    }
    const int along = AlongRows(*this);
    const int up = getUpAxis();
    const btScalar spacing = getLocalScaling()[along];
    // A band's walk takes in a row beyond its box on either side; two more on each make up for rounding.
    constexpr int kRowsBeyond = 3;
    // Held to the field and a row beyond it, where the field's own walk holds a box too.
    const btScalar start = std::max(low[along], firstRowAt - spacing);
    const btScalar end = std::min(high[along], firstRowAt + static_cast<btScalar>(m_heightStickLength) * spacing);
    // A box that the bands cannot step through (of no length there, or not a number) is walked whole.
    if (!(spacing > 0) || !(end > start)) {
        processAllTriangles(&callback, low, high);
        return;
    }
    // Which row of corners lies at a place along the walk, held to the field.
    const auto rowAt = [&](btScalar at) {
        return std::clamp((at - firstRowAt) / spacing, btScalar(-1), static_cast<btScalar>(m_heightStickLength));
    };
    btVector3 bandLow = low;
    btVector3 bandHigh = high;
    btScalar from = start;
    int rows = kFirstBandRows;
    while (true) {
        const btScalar to = std::min(end, from + rows * spacing);
        bandLow[along] = from;
        bandHigh[along] = to;
        const int firstRow = static_cast<int>(std::floor(rowAt(from))) - kRowsBeyond;
        const int lastRow = static_cast<int>(std::ceil(rowAt(to))) + kRowsBeyond;
        if (RowsReach(firstRow, lastRow, low[up], high[up])) {
            processAllTriangles(&callback, bandLow, bandHigh);
            if (stop) {
                return;
            }
        }
        if (to >= end) {
            return;
        }
        from = to;
        rows = kBandRows;
    }
}

} // namespace sitework::engine
