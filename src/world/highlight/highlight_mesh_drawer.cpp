// The first layer of the highlight view: scene objects in groups by highlight key, each drawn again over the scene with
// its group's material.
#include "world/highlight/highlight_mesh_drawer.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"

#include <algorithm>

namespace sitework {

// Keeps mesh filters in one group per highlight key and, on each `Draw`, submits their meshes once
// more with the group's material. `AddObject` creates a group when its key first appears and loads
// the material then, so drawing loads nothing. `RemoveObject` takes entries out but leaves the
// group and its material for later objects. The fields described here take no part in any of this.
void HighlightMeshDrawer::DescribeFields(FieldTable<HighlightMeshDrawer>& fields) {
    fields.Add("overlayDistance", &HighlightMeshDrawer::overlayDistance);
    fields.Add("overlayColourA", &HighlightMeshDrawer::overlayColourA);
    fields.Add("overlayColourB", &HighlightMeshDrawer::overlayColourB);
    fields.Add("overlayScale", &HighlightMeshDrawer::overlayScale);
}
SITEWORK_COMPONENT(HighlightMeshDrawer);

// Does not look for duplicates: an object added twice is counted and drawn twice, and needs two
// removals.
void HighlightMeshDrawer::AddObject(Ref<MeshFilter> object, HighlightKey key) {
    auto group = std::find_if(groups.begin(), groups.end(), [key](const Group& entry) { return entry.key == key; });
    if (group == groups.end()) {
        // For `Cargo` the path is `materials/highlight/Cargo`. The group is kept even if no
        // material comes back, so the load is not tried again for that key.
        const std::string path = std::string(kMaterialPrefix) + std::string(EnumName(key));
        groups.push_back({key, {}, Resources::Load<Material>(path)});
        // Growing the vector may move its groups, so the iterator is taken anew.
        group = groups.end() - 1;
    }
    group->objects.push_back(object);
}

void HighlightMeshDrawer::RemoveObject(const Ref<MeshFilter>& object) {
    for (Group& group : groups) {
        const auto found = std::find(group.objects.begin(), group.objects.end(), object);
        if (found != group.objects.end()) {
            group.objects.erase(found);
            // Ends at one entry, which also avoids going on with iterators that the erase has
            // invalidated.
            return;
        }
    }
}

// Counts entries, whether or not their objects still exist; a key never used gives 0.
std::size_t HighlightMeshDrawer::CountObjects(HighlightKey key) const {
    const auto group =
        std::find_if(groups.begin(), groups.end(), [key](const Group& entry) { return entry.key == key; });
    return group != groups.end() ? group->objects.size() : 0;
}

void HighlightMeshDrawer::Draw() {
    for (const Group& group : groups) {
        if (group.objects.empty()) {
            continue;
        }
        // A key without its material draws nothing rather than fail every frame.
        if (!group.material) {
            continue;
        }
        for (const Ref<MeshFilter>& object : group.objects) {
            if (!object) {
                Log::Error("a highlighted object of the group {} is gone", EnumName(group.key));
                continue;
            }
            const std::shared_ptr<Mesh>& mesh = object->SharedMesh();
            if (!mesh) {
                Log::Warning(*object, "the highlighted object {} of the group {} has no mesh",
                             object->GetGameObject().Name(), EnumName(group.key));
                continue;
            }
            // The matrix is read at each draw, so the highlight follows an object that moves.
            Graphics::DrawMesh(mesh, object->GetTransform().LocalToWorldMatrix(), group.material);
        }
    }
}

} // namespace sitework
