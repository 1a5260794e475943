/// The texture that halo elements are cut from, and its named rectangles. Every halo drawn by one renderer shares
/// one atlas; it is a content file, so that the pooled lamp halos and the renderer of the scene name the same one.
/// Without a picture of its own the atlas paints its four standard cells: a soft glow, a bright core, a ring and a
/// four-pointed star, side by side.
#pragma once

#include "engine_api/math/rect.h"
#include "engine_api/resources/asset.h"

#include <memory>
#include <string>
#include <vector>

namespace sitework {

class Texture;
template <class T>
class FieldTable;

struct LightHaloAtlasEntry {
    std::string name = "Entry";
    /// In texture coordinates.
    Rect uvRect{0, 0, 1, 1};

    static void DescribeFields(FieldTable<LightHaloAtlasEntry>& fields);
};

/// The painted cells, in order.
enum class HaloAtlasCell : int { Glow = 0, Core = 1, Ring = 2, Star = 3, Count = 4 };

class LightHaloAtlas final : public Asset {
public:
    std::shared_ptr<Texture> texture;
    std::vector<LightHaloAtlasEntry> entries;
    std::vector<std::string> entryNames;

    void UpdateNameList();
    /// The texture, painted once when the content gives none.
    const std::shared_ptr<Texture>& GetTexture();
    /// The entry's rectangle; the whole texture for an index outside the entries.
    Rect UvRect(int index) const;

    static void DescribeFields(FieldTable<LightHaloAtlas>& fields);
};

} // namespace sitework
