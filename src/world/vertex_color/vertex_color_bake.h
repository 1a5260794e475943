/// The vertex-colour bakes, each a sequence of steps that reports its progress for a bar: a timed fade of an
/// object's colours; two transfers that fill the targets' entries of colour layers from source objects, along rays
/// cast from the targets' vertices onto the sources, or by the distance to the sources' vertices; and a shade bake
/// that darkens vertices by random rays into the objects round them. Each may keep to a region of the world.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/step_sequence.h"
#include "world/vertex_paint/color_variant.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace sitework {

class VertexColorObject;

struct BakeProgress {
    float progress = 0;
    std::string label;
};

struct BakeResult {
    float progress = 0;
    std::string label;
    /// The layer made, in the last value.
    std::optional<ColorVariantSet> layer;
};

/// A transfer in the game met a source that may not be painted while the game runs.
class NotRuntimePaintableException final : public std::exception {
public:
    const char* what() const noexcept override {
        return "a source of a vertex-colour transfer may not be painted while the game runs";
    }
};

namespace VertexColorBake {

using Objects = std::vector<Ref<VertexColorObject>>;
using Layers = std::vector<ColorVariantSet*>;

StepSequence<std::monostate> ColorFadeRoutine(Ref<VertexColorObject> target, std::vector<Color> from,
                                              std::vector<Color> to, float duration);
/// Yields before each vertex.
StepSequence<BakeProgress> RaycastTransferRoutine(Layers layers, Objects targets, Objects sources,
                                                  std::optional<Bounds> region, Vector3 originOffset, Vector3 direction,
                                                  float maxDistance, float exponent, float strength);
/// Yields before each target; compares every target vertex with every source vertex.
StepSequence<BakeProgress> ProximityTransferRoutine(Layers layers, Objects targets, Objects sources,
                                                    std::optional<Bounds> region, float radius, float strength);
/// Yields after every tenth vertex; its last value holds the layer it made.
StepSequence<BakeResult> AmbientOcclusionRoutine(Objects objects, std::optional<Bounds> region, float maxDistance,
                                                 int rayCount, float strength, Color occluded, Color open);

} // namespace VertexColorBake

} // namespace sitework
