// The geometry of one graphic, in its rectangle's space, ready to be put into a canvas's draw list.
#include "engine/canvas/graphic_mesh.h"

namespace sitework::engine {

void GraphicMesh::UseTexture(const std::shared_ptr<Texture>& texture) {
    if (sections.empty() || sections.back().texture != texture) {
        sections.push_back({static_cast<std::uint32_t>(indices.size()), 0, texture});
    }
}

void GraphicMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    if (sections.empty()) {
        UseTexture(nullptr);
    }
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({min, uvMin, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    vertices.push_back({max, uvMax, color});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
        indices.push_back(first + corner);
    }
    sections.back().indexCount += 6;
}

void GraphicMesh::AddTriangle(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c) {
    if (sections.empty()) {
        UseTexture(nullptr);
    }
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
    sections.back().indexCount += 3;
}

} // namespace sitework::engine
