/// One drawn element of a light halo: a quad (or a row of quads) cut from the halo atlas, placed on the axis that
/// runs from the light through the screen centre, and sized and coloured each frame by the halo's fading rules.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/resources/enum_names.h"
#include "world/halos/light_halo_sub_element.h"

#include <cstdint>
#include <vector>

namespace sitework {

class LightHalo;
template <class T>
class FieldTable;

/// How an element is drawn; any other value draws nothing.
enum class HaloElementKind : std::int32_t { SingleQuad = 0, QuadPerSubElement = 1 };
SITEWORK_ENUM_NAMES(HaloElementKind, SingleQuad, QuadPerSubElement);

struct LightHaloElement {
    bool enabled = true;
    /// The atlas entry whose rectangle the quads show.
    std::int32_t atlasIndex = 0;
    Ref<LightHalo> owner;
    float sizeFactor = 1;
    float currentScale = 1;
    /// -1 on the light, 0 at the screen centre, 1 mirrored through it.
    float axisPosition = 0;
    bool subElementsUseOwnPositions = false;
    Vector3 currentPosition;
    /// x and y: how far the element is pulled from its axis place back to the light (0 none, 1 all the way).
    Vector3 anchorPull;
    Vector3 offset;
    /// Degrees.
    float rotation = 0;
    float currentRotation = 0;
    bool rotateWithScreenAngle = false;
    /// Degrees per unit of the light's screen position, x plus y.
    float rotationByPosition = 0;
    /// Degrees per second.
    float rotationSpeed = 0;
    Color currentColor;
    Color color{1, 1, 1, 0.33f};
    bool overrideEdgeSize = false;
    float edgeSizeBoost = 1;
    bool overrideCentreSize = false;
    float centreSizeBoost = 1;
    bool overrideEdgeBrightness = false;
    float edgeBrightnessBoost = 0.4f;
    bool overrideCentreBrightness = false;
    float centreBrightnessBoost = 0.4f;
    std::vector<LightHaloSubElement> subElements;
    /// Quad half-size before scaling.
    Vector2 size{1, 1};
    HaloElementKind kind = HaloElementKind::SingleQuad;

    /// The quads that the element adds to the halo mesh.
    int QuadCount() const;

    static void DescribeFields(FieldTable<LightHaloElement>& fields);
};

} // namespace sitework
