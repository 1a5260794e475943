/// The steps of vertex-colour work: one blend of a layer's colours into another's, the fade of an object's colours
/// from one list to another, and the three surface tools, each made as a sequence of steps or run to its end at
/// once: the scan (colours taken over from the nearest vertices of other objects), the projection (colours taken
/// over along rays onto other objects) and the scatter (the shade that surrounding objects cast, by random rays).
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "world/vertex_color/vertex_color_bake.h"
#include "world/vertex_paint/color_variant.h"

#include <optional>
#include <vector>

namespace sitework {

class VertexColorObject;

class VertexColorTools {
public:
    using Objects = std::vector<Ref<VertexColorObject>>;
    using Layers = std::vector<ColorVariantSet*>;

    /// One blend step: per vertex t = clamp01(source weight x opacity); the mode's colour (0 the source, 1 the sum,
    /// 2 the product, 3 twice the product, any other the destination) mixed in by t in the channels written; the
    /// destination weight grows by t. Lists of two lengths, or empty ones, change nothing.
    static void BlendVertexColors(std::vector<Color>& destination, std::vector<float>& destinationWeights,
                                  const std::vector<Color>& source, const std::vector<float>& sourceWeights,
                                  ColorBlendMode mode, bool writeRed, bool writeGreen, float opacity, bool writeBlue,
                                  bool writeAlpha);
    /// Fades the object's colours from one list to the other over the seconds, a step each frame.
    static Routine StartColorFade(Ref<VertexColorObject> target, std::vector<Color> from, std::vector<Color> to,
                                  float duration);

    static StepSequence<BakeProgress> CreateSurfaceScan(Layers layers, Objects targets, Objects sources,
                                                        std::optional<Bounds> region, float radius, float strength);
    static void RunSurfaceScan(Layers layers, Objects targets, Objects sources, std::optional<Bounds> region,
                               float radius, float strength);
    static StepSequence<BakeProgress> CreateSurfaceProjection(Layers layers, Objects targets, Objects sources,
                                                              std::optional<Bounds> region, Vector3 originOffset,
                                                              Vector3 direction, float maxDistance, float exponent,
                                                              float strength);
    static void RunSurfaceProjection(Layers layers, Objects targets, Objects sources, std::optional<Bounds> region,
                                     Vector3 originOffset, Vector3 direction, float maxDistance, float exponent,
                                     float strength);
    static StepSequence<BakeResult> CreateSurfaceScatter(Objects objects, int rayCount, std::optional<Bounds> region,
                                                         float maxDistance, float strength, Color occluded, Color open);
    /// The last value of the scatter, which holds the layer that it made.
    static std::optional<BakeResult> RunSurfaceScatter(Objects objects, int rayCount, std::optional<Bounds> region,
                                                       float maxDistance, float strength, Color occluded, Color open);
};

} // namespace sitework
