// Shows any texture, such as a map or a render target.
#include "engine_api/canvas/raw_image.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic_mesh.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Draws one quad over the object's rectangle, tinted with the graphic's colour. The setters
// compare first and mark the mesh dirty only on a real change, and BuildMesh works from the fields
// as they are when it runs.
void RawImage::DescribeFields(FieldTable<RawImage>& fields) {
    fields.Inherit<Graphic>();
    fields.Add("texture", &RawImage::texture);
    fields.Add("uvRect", &RawImage::uvRect);
}
SITEWORK_COMPONENT(RawImage);

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    if (texture != value) {
        texture = std::move(value);
        MarkMeshDirty();
    }
}

void RawImage::SetUvRect(const Rect& value) {
    if (uvRect != value) {
        uvRect = value;
        MarkMeshDirty();
    }
}

void RawImage::BuildMesh(engine::GraphicMesh& mesh) const {
    const Rect rect = GetRectTransform().GetRect();
    if (texture) {
        mesh.UseTexture(texture);
        mesh.AddQuad(rect.Min(), rect.Max(), uvRect.Min(), uvRect.Max(), Color32(GetColor()));
    } else if (auto* system = engine::CanvasSystem::TryGet()) {
        // Without a texture the quad is a plain coloured rectangle: both corners take the atlas's
        // white UV, so uvRect has no effect here.
        mesh.UseTexture(system->Atlas().FirstPage());
        const Vector2 white = system->Atlas().WhiteUv();
        mesh.AddQuad(rect.Min(), rect.Max(), white, white, Color32(GetColor()));
    }
}

} // namespace sitework
