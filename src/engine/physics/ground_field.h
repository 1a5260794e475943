/// A height field whose triangles can be walked until a callback has what it looks for.
#pragma once

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

namespace sitework::engine {

/// The solver's height field, which also knows the lowest and highest corner of each of its rows, so that a walk
/// can pass over rows whose every corner lies above its box, or every corner below it.
class GroundField final : public btHeightfieldTerrainShape {
public:
    /// Rows that the first band of `WalkUntil` takes in, and each band after it.
    static constexpr int kFirstBandRows = 2;
    static constexpr int kBandRows = 8;

    /// `heights` holds `columns` by `rows` values, lie between `low` and `high`, and must outlive the field.
    GroundField(int columns, int rows, const float* heights, btScalar low, btScalar high);

    void setLocalScaling(const btVector3& scaling) override;

    /// Hands `callback` the triangles of the field within the box from `low` to `high` (in the field's frame) as
    /// `processAllTriangles` does, row after row, but ends after the band of rows in which `stop` turned true. The
    /// rows go in bands, first a few and then more at a time; each band's walk takes in a row more on either side of
    /// its box, so that neighbours share a row or two, yet every row of the whole walk comes in one of them and in
    /// the same order. A band whose corners all lie above the box, or all below, is passed over: the whole walk
    /// hands on none of its triangles either. So the first triangle that turns `stop` true is the one the whole walk
    /// would have met first, and when none does, the callback has seen every triangle of the whole walk.
    void WalkUntil(btTriangleCallback& callback, const btVector3& low, const btVector3& high, const bool& stop) const;

    /// Hands on the triangles as the stock walk does, but while the solver tests a box against this field it leaves
    /// out the triangles that lie too far from the box to give a contact: the stock test would find each of them
    /// apart and add nothing.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& low, const btVector3& high) const override;

    /// The solver's test of a box against a field, which tells the field's walk where the box lies.
    class BoxAlgorithm final : public btConvexConcaveCollisionAlgorithm {
    public:
        using btConvexConcaveCollisionAlgorithm::btConvexConcaveCollisionAlgorithm;
        void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                              const btDispatcherInfo& info, btManifoldResult* result) override;

        template <bool Swapped>
        struct Create final : public btCollisionAlgorithmCreateFunc {
            btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& construction,
                                                           const btCollisionObjectWrapper* first,
                                                           const btCollisionObjectWrapper* second) override {
                void* memory = construction.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxAlgorithm));
                return new (memory) BoxAlgorithm(construction, first, second, Swapped);
            }
        };
    };

private:
    /// A box that the solver tests against a field: where it lies in the field's frame, and its half size grown by
    /// more than the farthest a contact can reach.
    struct NearBox {
        const GroundField* field;
        btTransform inField;
        btVector3 reach;
    };
    static thread_local const NearBox* nearBox;

    /// Finds the lowest and highest corner of each row, once the field is scaled and a walk asks.
    void MeasureRows() const;
    /// Whether the corners of the rows `first` to `last` reach from below `high` to above `low`.
    bool RowsReach(int first, int last, btScalar low, btScalar high) const;

    mutable std::vector<Range> rowHeights; // of each row of corners, in the field's frame
    mutable btScalar firstRowAt = 0;       // where the first row of corners lies along the walk
};

} // namespace sitework::engine
