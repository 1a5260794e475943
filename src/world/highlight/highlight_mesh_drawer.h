/// The first layer of the highlight view: scene objects in groups by highlight key, each drawn again over the scene
/// with its group's material. Machines, cargo, missions and the locations fill it.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "world/highlight/highlight_key.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

class Material;
class MeshFilter;

class HighlightMeshDrawer final : public ManagedBehaviour {
public:
    /// The path of a group's material is this followed by the key's name.
    static constexpr std::string_view kMaterialPrefix = "materials/highlight/";

    // Overlay settings that the drawing does not read.
    float overlayDistance = 100.0f;
    Color overlayColourA{0.47f, 0.5f, 0.69f, 1};
    Color overlayColourB{0.47f, 0.5f, 0.69f, 1};
    float overlayScale = 1.2f;

    static void DescribeFields(FieldTable<HighlightMeshDrawer>& fields);

    /// Makes the key's group, with its material, the first time.
    void AddObject(Ref<MeshFilter> object, HighlightKey key);
    /// From the first group that holds it.
    void RemoveObject(const Ref<MeshFilter>& object);
    std::size_t CountObjects(HighlightKey key) const;
    /// Queues every live object of every group for this frame.
    void Draw();

private:
    struct Group {
        HighlightKey key;
        std::vector<Ref<MeshFilter>> objects;
        std::shared_ptr<Material> material;
    };

    std::vector<Group> groups;
};

} // namespace sitework
