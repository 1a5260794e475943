// Effects that draw shifted, one-coloured copies of their object's graphic behind it.
#include "engine_api/canvas/shadow.h"

#include "engine_api/canvas/graphic.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Each setter stores its value and marks the Graphic on the same object dirty, so that its mesh is
// built again with the new effect.
void Shadow::DescribeFields(FieldTable<Shadow>& fields) {
    fields.Add("color", &Shadow::effectColor);
    fields.Add("distance", &Shadow::effectDistance);
}
SITEWORK_COMPONENT(Shadow);
SITEWORK_COMPONENT(Outline);

void Shadow::SetEffectColor(Color value) {
    effectColor = value;
    MarkGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 value) {
    effectDistance = value;
    MarkGraphicDirty();
}

void Shadow::MarkGraphicDirty() const {
    if (const Ref<Graphic> graphic = GetComponent<Graphic>()) {
        graphic->MarkMeshDirty();
    }
}

// One copy goes to each diagonal: a distance of (2, -1) gives (2, -1), (2, 1), (-2, -1) and (-2,
// 1), so the signs given do not change the set.
std::vector<Vector2> Outline::Offsets() const {
    const Vector2 d = EffectDistance();
    return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

} // namespace sitework
