// The steps of vertex-colour work.
#include "world/vertex_paint/vertex_color_tools.h"

#include "engine_api/math/mathf.h"
#include "world/vertex_color/vertex_color_object.h"

namespace sitework {

namespace {
// Works on all four channels, alpha included, and clamps nothing itself: adding 0.8 and 0.5 hands
// 1.3 to the caller. A source of 0.5 halves the destination in Multiply and leaves it as it was in
// MultiplyTwice.
Color Blended(Color destination, Color source, ColorBlendMode mode) {
    switch (mode) {
    case ColorBlendMode::Normal: return source;
    case ColorBlendMode::Add: return destination + source;
    case ColorBlendMode::Multiply: return destination * source;
    case ColorBlendMode::MultiplyTwice: return destination * source * 2.0f;
    }
    return destination;
}
} // namespace

// The opacity sits between the green and the blue switch, and bool and float convert into each
// other silently, so arguments in the wrong order still compile.
void VertexColorTools::BlendVertexColors(std::vector<Color>& destination, std::vector<float>& destinationWeights,
                                         const std::vector<Color>& source, const std::vector<float>& sourceWeights,
                                         ColorBlendMode mode, bool writeRed, bool writeGreen, float opacity,
                                         bool writeBlue, bool writeAlpha) {
    // Only the colour lists are compared here. Each weight list needs at least as many items,
    // since at() throws on a short one.
    if (destination.size() != source.size() || destination.empty()) {
        return;
    }
    for (std::size_t i = 0; i < destination.size(); ++i) {
        // With a source weight of 0.8 and an opacity of 0.5, t is 0.4: in Normal mode a red of 0.2
        // under a source red of 1 becomes 0.52, and a weight of 0.3 becomes 0.7.
        const float t = Mathf::Clamp01(sourceWeights.at(i) * opacity);
        const Color d = destination[i];
        const Color c = Color::Lerp(d, Blended(d, source[i], mode), t);
        // The old colour is kept in d so that a channel that is switched off gets its earlier
        // value back.
        destination[i] = {writeRed ? c.r : d.r, writeGreen ? c.g : d.g, writeBlue ? c.b : d.b, writeAlpha ? c.a : d.a};
        // Grows by t even where every channel is switched off; 0.8 plus 0.4 stops at 1.
        destinationWeights.at(i) = Mathf::Clamp01(t + destinationWeights.at(i));
    }
}

// The target and both lists come by value because the coroutine lives on across frames, when the
// caller's own variables may be gone.
Routine VertexColorTools::StartColorFade(Ref<VertexColorObject> target, std::vector<Color> from, std::vector<Color> to,
                                         float duration) {
    StepSequence<std::monostate> fade =
        VertexColorBake::ColorFadeRoutine(std::move(target), std::move(from), std::move(to), duration);
    while (fade.MoveNext()) {
        co_await NextFrame();
    }
}

// The layers are raw pointers, so they must stay valid until the sequence has ended. A pointer
// into ColorVariantStack::layers goes stale when that vector has to grow.
StepSequence<BakeProgress> VertexColorTools::CreateSurfaceScan(Layers layers, Objects targets, Objects sources,
                                                               std::optional<Bounds> region, float radius,
                                                               float strength) {
    return VertexColorBake::ProximityTransferRoutine(std::move(layers), std::move(targets), std::move(sources), region,
                                                     radius, strength);
}

void VertexColorTools::RunSurfaceScan(Layers layers, Objects targets, Objects sources, std::optional<Bounds> region,
                                      float radius, float strength) {
    // Does the whole scan within this call and drops the progress values.
    CreateSurfaceScan(std::move(layers), std::move(targets), std::move(sources), region, radius, strength).RunToEnd();
}

StepSequence<BakeProgress> VertexColorTools::CreateSurfaceProjection(Layers layers, Objects targets, Objects sources,
                                                                     std::optional<Bounds> region, Vector3 originOffset,
                                                                     Vector3 direction, float maxDistance,
                                                                     float exponent, float strength) {
    return VertexColorBake::RaycastTransferRoutine(std::move(layers), std::move(targets), std::move(sources), region,
                                                   originOffset, direction, maxDistance, exponent, strength);
}

void VertexColorTools::RunSurfaceProjection(Layers layers, Objects targets, Objects sources,
                                            std::optional<Bounds> region, Vector3 originOffset, Vector3 direction,
                                            float maxDistance, float exponent, float strength) {
    CreateSurfaceProjection(std::move(layers), std::move(targets), std::move(sources), region, originOffset, direction,
                            maxDistance, exponent, strength)
        .RunToEnd();
}

StepSequence<BakeResult> VertexColorTools::CreateSurfaceScatter(Objects objects, int rayCount,
                                                                std::optional<Bounds> region, float maxDistance,
                                                                float strength, Color occluded, Color open) {
    // The ray count is second in this method but follows the distance in the bake's list; int and
    // float convert silently, so a swap would still compile.
    return VertexColorBake::AmbientOcclusionRoutine(std::move(objects), region, maxDistance, rayCount, strength,
                                                    occluded, open);
}

std::optional<BakeResult> VertexColorTools::RunSurfaceScatter(Objects objects, int rayCount,
                                                              std::optional<Bounds> region, float maxDistance,
                                                              float strength, Color occluded, Color open) {
    return CreateSurfaceScatter(std::move(objects), rayCount, region, maxDistance, strength, occluded, open).RunToEnd();
}

} // namespace sitework
