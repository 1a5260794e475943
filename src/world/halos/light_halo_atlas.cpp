// The texture that halo elements are cut from, and its named rectangles.
#include "world/halos/light_halo_atlas.h"

#include "engine_api/math/mathf.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// Pixels on a side of one painted cell.
constexpr int kCellSize = 64;

/// The brightness of a painted cell at (x, y), each -1..1 across the cell.
float CellBrightness(HaloAtlasCell cell, float x, float y) {
    const float radius = std::sqrt(x * x + y * y);
    // Falls from 1 at the cell's centre to 0 at its edge. The corners lie at a radius of about
    // 1.41, so the clamp keeps the powers below from seeing a negative base.
    const float inside = Mathf::Clamp01(1.0f - radius);
    switch (cell) {
    case HaloAtlasCell::Glow: return inside * inside;
    case HaloAtlasCell::Core:
        // A steep glow plus a small disc, full up to radius 0.125 and gone at 0.25. The sum
        // reaches 1.6 at the centre; `PaintCells` clamps it to 1.
        return std::pow(inside, 6.0f) + 0.6f * Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01((0.25f - radius) * 8.0f));
    case HaloAtlasCell::Ring: {
        // The band peaks at radius 0.8 and vanishes at 0.68 and 0.92, so the ring closes before
        // the cell's edge.
        const float band = std::abs(radius - 0.8f) / 0.12f;
        return Mathf::Clamp01(1.0f - band * band) * 0.8f;
    }
    case HaloAtlasCell::Star: {
        // Each arm is brightest on its axis and gone 1/16 away from it; `inside` then fades it out
        // before the neighbouring cell.
        const float streaks =
            std::max(Mathf::Clamp01(1.0f - std::abs(y) * 16.0f), Mathf::Clamp01(1.0f - std::abs(x) * 16.0f));
        return streaks * inside * inside + 0.5f * std::pow(inside, 8.0f);
    }
    case HaloAtlasCell::Count: break;
    }
    return 0;
}

std::shared_ptr<Texture> PaintCells() {
    constexpr int cells = static_cast<int>(HaloAtlasCell::Count);
    auto texture = std::make_shared<Texture2D>(kCellSize * cells, kCellSize);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    std::vector<Color32> pixels(static_cast<std::size_t>(kCellSize * cells * kCellSize));
    for (int cell = 0; cell < cells; ++cell) {
        for (int py = 0; py < kCellSize; ++py) {
            for (int px = 0; px < kCellSize; ++px) {
                // Sampled at pixel centres, which keeps the cell symmetrical: with 64 pixels the
                // first lies at -0.984 and the last at 0.984.
                const float x = (static_cast<float>(px) + 0.5f) / kCellSize * 2.0f - 1.0f;
                const float y = (static_cast<float>(py) + 0.5f) / kCellSize * 2.0f - 1.0f;
                const float value = CellBrightness(static_cast<HaloAtlasCell>(cell), x, y);
                // A pixel row spans all the cells, 256 pixels for four: cell 2, px 5, py 1 lands
                // at 256 + 128 + 5 = 389. The shape goes into alpha alone, over white.
                pixels[static_cast<std::size_t>(py * kCellSize * cells + cell * kCellSize + px)] =
                    Color32(Color{1, 1, 1, Mathf::Clamp01(value)});
            }
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}
} // namespace

void LightHaloAtlas::UpdateNameList() {
    entryNames.clear();
    for (const LightHaloAtlasEntry& entry : entries) {
        entryNames.push_back(entry.name);
    }
}

const std::shared_ptr<Texture>& LightHaloAtlas::GetTexture() {
    // The painted texture is kept in the member, so later calls return the same one.
    if (!texture) {
        texture = PaintCells();
    }
    return texture;
}

Rect LightHaloAtlas::UvRect(int index) const {
    // The size is cast to int so that the comparison stays signed.
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return {0, 0, 1, 1};
    }
    return entries[static_cast<std::size_t>(index)].uvRect;
}

void LightHaloAtlasEntry::DescribeFields(FieldTable<LightHaloAtlasEntry>& fields) {
    fields.Add("name", &LightHaloAtlasEntry::name);
    fields.Add("uvRect", &LightHaloAtlasEntry::uvRect);
}

// `entryNames` is left out because `UpdateNameList` derives it from the entries.
void LightHaloAtlas::DescribeFields(FieldTable<LightHaloAtlas>& fields) {
    fields.Add("texture", &LightHaloAtlas::texture);
    fields.Add("entries", &LightHaloAtlas::entries);
}

SITEWORK_DATA_ASSET(LightHaloAtlas, ".haloatlas.yaml");

} // namespace sitework
