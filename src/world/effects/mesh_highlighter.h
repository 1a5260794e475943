/// Draws a list of meshes once more, in one colour, over themselves: a part that the player is shown.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <memory>
#include <vector>

namespace sitework {

class Material;
class MeshFilter;

class MeshHighlighter final : public ManagedBehaviour {
public:
    static void DescribeFields(FieldTable<MeshHighlighter>& fields);

    /// What the meshes are drawn with; its colour is the highlighter's.
    std::shared_ptr<Material> material;

    bool IsVisible() const { return visible; }
    void Toggle() { visible = !visible; }
    Color GetColour() const { return colour; }
    void SetColour(Color value) { colour = value; }
    void SetMeshFilters(std::vector<Ref<MeshFilter>> filters) { meshFilters = std::move(filters); }
    /// Queues the meshes, last first, for this frame, while visible. A missing material, list entry or mesh is a
    /// fault of the set-up and throws.
    void Draw();

protected:
    void LateUpdate() override { Draw(); }

private:
    bool visible = false;
    Color colour{0, 0, 1, 1};
    std::vector<Ref<MeshFilter>> meshFilters;
};

} // namespace sitework
