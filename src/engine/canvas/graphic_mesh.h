/// The geometry of one graphic, in its rectangle's space, ready to be put into a canvas's draw list.
#pragma once

#include "engine/rendering/canvas_draw_list.h"

#include <memory>
#include <vector>

namespace sitework::engine {

class GraphicMesh {
public:
    /// A run of triangles that share a texture. None is the white pixel of the shared atlas.
    struct Section {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        std::shared_ptr<Texture> texture;
    };

    std::vector<CanvasVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Section> sections;

    void Clear() {
        vertices.clear();
        indices.clear();
        sections.clear();
    }

    bool IsEmpty() const { return indices.empty(); }

    /// Starts a section unless the last one has this texture.
    void UseTexture(const std::shared_ptr<Texture>& texture);

    /// Corners from the lower left, anticlockwise; uv likewise.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);
    void AddTriangle(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c);
};

} // namespace sitework::engine
