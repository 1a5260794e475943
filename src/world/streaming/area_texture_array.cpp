// The top-down area pictures of the cells around the focus, in one texture array of nine slices, and the matrix that
// tells the shaders which slice belongs to which cell.
#include "world/streaming/area_texture_array.h"

#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/shader.h"

#include <cstdlib>
#include <utility>

namespace sitework {

AreaTextureArray::AreaTextureArray(int size) : size(size) {
    Initialize();
}

AreaTextureArray::~AreaTextureArray() = default;

void AreaTextureArray::Initialize() {
    // Written whole slices and baked blocks at a time and only ever sampled: its pixels live on the device. The
    // shaders read only the alpha, the sunlight that the buildings leave, so the device keeps that alone.
    texture =
        std::make_shared<Texture2DArray>(size, size, kSlices, TextureFormat::Alpha8, false, PixelHome::DeviceOnly);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    slotMatrix = Matrix4x4::Zero();
    slots.fill(kFreeCell);
}

void AreaTextureArray::Reset() {
    texture.reset();
    Initialize();
}

int AreaTextureArray::FindSlot(IntPoint cell) const {
    for (int i = 0; i < kSlices; ++i) {
        if (slots[static_cast<std::size_t>(i)] == cell) {
            return i;
        }
    }
    return kNoSlot;
}

int AreaTextureArray::Assign(IntPoint cell, std::vector<Color32> pixels) {
    if (const int held = FindSlot(cell); held != kNoSlot) {
        return held;
    }
    // A picture whose load finished after its cell moved away has no place around the focus: it is dropped.
    if (std::abs(cell.x - focus.x) > 1 || std::abs(cell.y - focus.y) > 1) {
        return kNoSlot;
    }
    for (int i = 0; i < kSlices; ++i) {
        IntPoint& slot = slots[static_cast<std::size_t>(i)];
        if (slot.x != kFreeCell.x) {
            continue;
        }
        slot = cell;
        texture->SetPixels32(std::move(pixels), i);
        UpdateMatrix();
        return i;
    }
    return kNoSlot;
}

void AreaTextureArray::Apply() {
    texture->Apply();
}

bool AreaTextureArray::Release(IntPoint cell) {
    const int slot = FindSlot(cell);
    if (slot == kNoSlot) {
        return false;
    }
    slots[static_cast<std::size_t>(slot)] = kFreeCell;
    return true;
}

void AreaTextureArray::ReleaseAll() {
    slots.fill(kFreeCell);
}

void AreaTextureArray::UpdateMatrix() {
    for (int i = 0; i < kSlices; ++i) {
        const IntPoint slot = slots[static_cast<std::size_t>(i)];
        if (slot.x == kFreeCell.x) {
            continue;
        }
        const int row = slot.x - focus.x + 1;
        const int column = slot.y - focus.y + 1;
        // A slice whose cell the focus has left since lies outside the 3 x 3 block: written, it would overwrite
        // the focus or another cell's entry.
        if (row < 0 || row > 2 || column < 0 || column > 2) {
            continue;
        }
        slotMatrix(row, column) = static_cast<float>(i);
    }
    // Set once a slice is in use: until then the shaders sample nothing.
    slotMatrix(3, 0) = 1;
    slotMatrix(3, 2) = static_cast<float>(focus.x);
    slotMatrix(3, 3) = static_cast<float>(focus.y);
    Shader::Globals().SetMatrix(PropertyId(kMatrixProperty), slotMatrix);
}

} // namespace sitework
