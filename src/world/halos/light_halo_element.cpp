// One drawn element of a light halo: a quad (or a row of quads) cut from the halo atlas, placed on the axis that runs
// from the light through the screen centre, and sized and coloured each frame by the halo's fading rules.
#include "world/halos/light_halo_element.h"

#include "engine_api/resources/field_table.h"
#include "world/halos/light_halo.h"

namespace sitework {

// Ignores `enabled`: a disabled element keeps its quads, and the frame update shrinks them to
// nothing. The count has to agree with what `LightHaloRenderer::WriteQuads` emits for the same
// kind, or the quads after it land in the wrong places. Three sub-elements make 3 quads, 12
// vertices.
int LightHaloElement::QuadCount() const {
    switch (kind) {
    case HaloElementKind::SingleQuad: return 1;
    case HaloElementKind::QuadPerSubElement: return static_cast<int>(subElements.size());
    }
    // Reached for a value outside the enum; `WriteQuads` emits nothing for it either.
    return 0;
}

// The current colour and position are not listed, since `UpdateHalo` works them out anew while the
// halo is visible.
void LightHaloSubElement::DescribeFields(FieldTable<LightHaloSubElement>& fields) {
    fields.Add("color", &LightHaloSubElement::color);
    fields.Add("axisPosition", &LightHaloSubElement::axisPosition);
    fields.Add("rotation", &LightHaloSubElement::rotation);
    fields.Add("scale", &LightHaloSubElement::scale);
}

// Holds settings only. The owner and the `current...` members are runtime state and stay out; a
// new setting has to be added here to be known to the table.
void LightHaloElement::DescribeFields(FieldTable<LightHaloElement>& fields) {
    fields.Add("enabled", &LightHaloElement::enabled);
    fields.Add("atlasIndex", &LightHaloElement::atlasIndex);
    fields.Add("sizeFactor", &LightHaloElement::sizeFactor);
    fields.Add("axisPosition", &LightHaloElement::axisPosition);
    fields.Add("subElementsUseOwnPositions", &LightHaloElement::subElementsUseOwnPositions);
    fields.Add("anchorPull", &LightHaloElement::anchorPull);
    fields.Add("offset", &LightHaloElement::offset);
    fields.Add("rotation", &LightHaloElement::rotation);
    fields.Add("rotateWithScreenAngle", &LightHaloElement::rotateWithScreenAngle);
    fields.Add("rotationByPosition", &LightHaloElement::rotationByPosition);
    fields.Add("rotationSpeed", &LightHaloElement::rotationSpeed);
    // Colours a single quad; with `QuadPerSubElement` each sub-element brings its own colour
    // instead.
    fields.Add("color", &LightHaloElement::color);
    fields.Add("overrideEdgeSize", &LightHaloElement::overrideEdgeSize);
    fields.Add("edgeSizeBoost", &LightHaloElement::edgeSizeBoost);
    fields.Add("overrideCentreSize", &LightHaloElement::overrideCentreSize);
    fields.Add("centreSizeBoost", &LightHaloElement::centreSizeBoost);
    fields.Add("overrideEdgeBrightness", &LightHaloElement::overrideEdgeBrightness);
    fields.Add("edgeBrightnessBoost", &LightHaloElement::edgeBrightnessBoost);
    fields.Add("overrideCentreBrightness", &LightHaloElement::overrideCentreBrightness);
    fields.Add("centreBrightnessBoost", &LightHaloElement::centreBrightnessBoost);
    fields.Add("subElements", &LightHaloElement::subElements);
    fields.Add("size", &LightHaloElement::size);
    fields.Add("kind", &LightHaloElement::kind);
}

} // namespace sitework
