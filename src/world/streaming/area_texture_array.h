/// The top-down area pictures of the cells around the focus, in one texture array of nine slices, and the matrix that
/// tells the shaders which slice belongs to which cell. Main thread only: pixels that a worker loaded arrive here
/// through the job pool's completion.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "foundation/containers/int_point.h"

#include <array>
#include <memory>
#include <vector>

namespace sitework {

class Texture2DArray;
struct Color32;

class AreaTextureArray {
public:
    static constexpr int kSlices = 9;
    static constexpr int kNoSlot = -999;
    /// A free slice holds this cell; a slice reads free as soon as its x is this.
    static constexpr IntPoint kFreeCell{999, 999};
    /// Slice sizes in pixels, with the high-quality environment and without.
    static constexpr int kHighSize = 512;
    static constexpr int kLowSize = 128;
    /// The shaders' global matrix: rows and columns 0 to 2 map the cells around the focus to slices, (3, 2) and
    /// (3, 3) hold the focus cell.
    static constexpr std::string_view kMatrixProperty = "areaSliceMatrix";

    explicit AreaTextureArray(int size);
    ~AreaTextureArray();

    void Initialize();
    void Reset();
    int FindSlot(IntPoint cell) const;
    bool HasSlot(IntPoint cell) const { return FindSlot(cell) != kNoSlot; }
    /// The slice of the cell: the one it has, else a free one that takes the pixels; `kNoSlot` when all are taken or
    /// the cell lies more than one cell from the focus.
    int Assign(IntPoint cell, std::vector<Color32> pixels);
    void Apply();
    bool Release(IntPoint cell);
    void ReleaseAll();
    void UpdateMatrix();

    /// The focus cell of the grid, which the matrix is built around.
    void SetFocus(IntPoint value) { focus = value; }
    const Matrix4x4& SlotMatrix() const { return slotMatrix; }
    const std::shared_ptr<Texture2DArray>& Texture() const { return texture; }
    int Size() const { return size; }

private:
    Matrix4x4 slotMatrix = Matrix4x4::Zero();
    std::array<IntPoint, kSlices> slots{};
    std::shared_ptr<Texture2DArray> texture;
    IntPoint focus;
    int size = kLowSize;
};

} // namespace sitework
