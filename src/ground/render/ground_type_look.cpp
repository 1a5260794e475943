// A ground type as the scene sets it: how it looks (its colour, and a texture to tile over it when there is one) and
// how it slides.
#include "ground/render/ground_type_look.h"

#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "ground/containers/loose_material.h"
#include "ground/tiles/ground_type_properties.h"

namespace sitework {

bool GroundTypeLook::Matches(int kind) const {
    return kind == id || LooseMaterial::ToGround(kind) == id;
}

GroundTypeProperties GroundTypeLook::ToProperties() const {
    return {id, slides, slopeThreshold, slideRate};
}

void GroundTypeLook::DescribeFields(FieldTable<GroundTypeLook>& fields) {
    fields.Add("id", &GroundTypeLook::id);
    fields.Add("color", &GroundTypeLook::color);
    fields.Add("textureStandard", &GroundTypeLook::textureStandard);
    fields.Add("textureSecond", &GroundTypeLook::textureSecond);
    fields.Add("textureThird", &GroundTypeLook::textureThird);
    fields.Add("slides", &GroundTypeLook::slides);
    fields.Add("slopeThreshold", &GroundTypeLook::slopeThreshold);
    fields.Add("slideRate", &GroundTypeLook::slideRate);
}

} // namespace sitework
