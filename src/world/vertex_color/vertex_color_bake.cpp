// The vertex-colour bakes, step by step.
#include "world/vertex_color/vertex_color_bake.h"

#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/random.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/system/application.h"
#include "engine_api/time/time.h"
#include "world/vertex_color/vertex_color_object.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework::VertexColorBake {

namespace {

/// The sources that a transfer may read: in the game only paintable ones, and within the region only.
Objects UsableSources(const Objects& sources, const std::optional<Bounds>& region) {
    Objects usable;
    for (const Ref<VertexColorObject>& source : sources) {
        if (!source) {
            continue;
        }
        // This comes before the region test, so in the game a single unpaintable source stops the
        // whole transfer, even if it lies outside the region.
        if (Application::IsPlaying() && !source->IsRuntimePaintable()) {
            throw NotRuntimePaintableException();
        }
        // A collider is demanded only when there is a region, because its bounds are what the
        // region is tested against. Without a region, sources that have no collider pass, and the
        // ray transfer skips them itself.
        const Ref<Collider> collider = source->GetComponent<Collider>();
        if (region && (!collider || !collider->GetBounds().Intersects(*region))) {
            continue;
        }
        usable.push_back(source);
    }
    return usable;
}

std::string TransferLabel(const VertexColorObject& target, const ColorVariantSet& layer) {
    return fmt::format("Transferring to {} in {}", target.GetGameObject().Name(), layer.name);
}

} // namespace

// Parameters are taken by value because the coroutine runs on after the caller's statement has
// ended, and references to temporaries would dangle. The target is tested at each step since it
// can vanish between two of them.
StepSequence<std::monostate> ColorFadeRoutine(Ref<VertexColorObject> target, std::vector<Color> from,
                                              std::vector<Color> to, float duration) {
    std::vector<Color> working(from.size());
    // DeltaTime is added on each resume, so the sequence must be advanced once per frame to last
    // `duration`. With a duration of 2 and frames of 0.5, `t` runs 0, 0.25, 0.5, 0.75. A duration
    // of 0 skips the loop and goes straight to the end colours.
    for (float elapsed = 0; elapsed < duration; elapsed += Time::DeltaTime()) {
        const float t = elapsed / duration;
        for (std::size_t i = 0; i < working.size() && i < to.size(); ++i) {
            working[i] = Color::Lerp(from[i], to[i], t);
        }
        if (target) {
            target->SetColors(working);
        }
        const std::monostate step;
        co_yield step;
    }
    // The loop stops before `t` reaches 1, so the exact end colours are set here.
    if (target) {
        target->SetColors(to);
    }
}

StepSequence<BakeProgress> RaycastTransferRoutine(Layers layers, Objects targets, Objects sources,
                                                  std::optional<Bounds> region, Vector3 originOffset, Vector3 direction,
                                                  float maxDistance, float exponent, float strength) {
    const Objects usable = UsableSources(sources, region);
    const float offsetLength = originOffset.Magnitude();
    for (ColorVariantSet* layer : layers) {
        for (std::size_t t = 0; t < targets.size(); ++t) {
            // Unlike the sources, the targets are not filtered, so the list must hold no null.
            const Ref<VertexColorObject>& target = targets[t];
            const std::string label = TransferLabel(*target, *layer);
            const std::vector<Vector3> vertices = target->GetVertices();
            // Every entry is made before any is held on to: a new one may move the others.
            for (const Ref<VertexColorObject>& source : usable) {
                layer->GetOrAddEntry(source);
            }
            layer->GetOrAddEntry(target);
            const Transform& transform = target->GetTransform();
            for (std::size_t v = 0; v < vertices.size(); ++v) {
                ColorVariantEntry& entry = *layer->FindEntry(target.Get());
                // Progress counts whole targets plus the share of the current one: at vertex 50 of
                // 100 in the second of 4 targets it is (1 + 0.5) / 4 = 0.375. With several layers
                // it starts again from 0 for each.
                const BakeProgress step{
                    (static_cast<float>(t) + static_cast<float>(v) / vertices.size()) / targets.size(), label};
                co_yield step;
                const Vector3 p = transform.TransformPoint(vertices[v]);
                if (region && !region->Contains(p)) {
                    continue;
                }
                Color colorSum = Color::Clear();
                float weightSum = 0;
                float falloffSum = 0;
                int hits = 0;
                for (const Ref<VertexColorObject>& source : usable) {
                    const Ref<Collider> collider = source->GetComponent<Collider>();
                    const std::shared_ptr<Mesh> mesh = source->GetMesh();
                    if (!collider || !mesh) {
                        continue;
                    }
                    const std::optional<RaycastHit> hit =
                        collider->Raycast(Ray(p + originOffset, direction), maxDistance);
                    // The region binds the point that was hit as well as the target vertex. A
                    // negative triangle index gives no corners to take colours from.
                    if (!hit || (region && !region->Contains(hit->point)) || hit->triangleIndex < 0) {
                        continue;
                    }
                    const ColorVariantEntry& from = *layer->FindEntry(source.Get());
                    const std::vector<int>& triangles = mesh->Triangles();
                    // Each triangle takes three entries of the index list: triangle 7 has its
                    // corners at 21, 22 and 23, so the list needs at least 24 entries.
                    const std::size_t first = static_cast<std::size_t>(hit->triangleIndex) * 3;
                    if (first + 2 >= triangles.size()) {
                        continue;
                    }
                    Color color = Color::Clear();
                    float weight = 0;
                    const Vector3 b = hit->barycentricCoordinate;
                    // The colour at the hit point is the mix of the three corner colours by their
                    // barycentric shares. `at` throws if the source's entry holds fewer colours or
                    // weights than the mesh has vertices.
                    for (int corner = 0; corner < 3; ++corner) {
                        const auto index =
                            static_cast<std::size_t>(triangles[first + static_cast<std::size_t>(corner)]);
                        color += from.colors.at(index) * b[corner];
                        weight += from.weights.at(index) * b[corner];
                    }
                    // The ray starts `originOffset` away from the vertex, so that length is taken
                    // off the hit distance. With an offset of length 1, a hit at 3.5, a
                    // `maxDistance` of 10 and an exponent of 2, the falloff is (1 - 0.25)² =
                    // 0.5625. A hit nearer than the offset gives more than 1 for a positive
                    // exponent.
                    const float falloff = std::pow(1 - (hit->distance - offsetLength) / maxDistance, exponent);
                    colorSum += color * falloff;
                    weightSum += weight * falloff;
                    falloffSum += falloff;
                    ++hits;
                }
                // Near hits count for more in the mean colour, while the mean falloff sets how far
                // the vertex moves towards it. Falloffs of 0.5 and 0.25 mix their colours 2 to 1,
                // and at strength 1 the vertex moves by 0.375. A vertex without hits keeps its
                // colour, and the test also avoids dividing by zero.
                if (falloffSum != 0) {
                    const float s = strength * falloffSum / static_cast<float>(hits);
                    entry.colors[v] = Color::Lerp(entry.colors[v], colorSum / falloffSum, s);
                    entry.weights[v] = Mathf::Lerp(entry.weights[v], weightSum / falloffSum, s);
                }
            }
        }
    }
}

StepSequence<BakeProgress> ProximityTransferRoutine(Layers layers, Objects targets, Objects sources,
                                                    std::optional<Bounds> region, float radius, float strength) {
    const Objects usable = UsableSources(sources, region);
    for (ColorVariantSet* layer : layers) {
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const Ref<VertexColorObject>& target = targets[t];
            const BakeProgress step{static_cast<float>(t) / targets.size(), TransferLabel(*target, *layer)};
            co_yield step;
            const std::vector<Vector3> vertices = target->GetVertices();
            const Transform& transform = target->GetTransform();
            const std::size_t count = vertices.size();
            // Sums are gathered for all vertices first and written to the target only after the
            // last source. A target that is also a source is therefore read with the colours it
            // had before this pass.
            std::vector<Color> colorSum(count, Color::Clear());
            std::vector<float> weightSum(count, 0.0f);
            std::vector<float> falloffSum(count, 0.0f);
            std::vector<int> hits(count, 0);
            std::vector<float> nearest(count, radius);
            for (const Ref<VertexColorObject>& source : usable) {
                // This is a copy, not a reference, because adding an entry for a later source may
                // move the entries.
                const ColorVariantEntry from = *layer->GetOrAddEntry(source);
                const std::vector<Vector3> sourceVertices = source->GetVertices();
                for (std::size_t v = 0; v < count; ++v) {
                    const Vector3 p = transform.TransformPoint(vertices[v]);
                    for (std::size_t s = 0; s < sourceVertices.size(); ++s) {
                        const Vector3 q = source->GetTransform().TransformPoint(sourceVertices[s]);
                        // Here the region is tested against the source vertex.
                        if (region && !region->Contains(q)) {
                            continue;
                        }
                        const float d = Vector3::Distance(p, q);
                        // A source vertex exactly at the radius counts as a hit but adds a falloff
                        // of 0.
                        if (d <= radius) {
                            const float f = 1 - d / radius;
                            colorSum[v] += from.colors.at(s) * f;
                            weightSum[v] += from.weights.at(s) * f;
                            falloffSum[v] += f;
                            ++hits[v];
                            nearest[v] = std::min(nearest[v], d);
                        }
                    }
                }
            }
            ColorVariantEntry& entry = *layer->GetOrAddEntry(target);
            for (std::size_t v = 0; v < count; ++v) {
                const bool any = falloffSum[v] != 0;
                const Color mean = any ? colorSum[v] / falloffSum[v] : Color::Clear();
                const float meanWeight = any ? weightSum[v] / falloffSum[v] : 0;
                const float s = (hits[v] == 0 ? 0 : 1 - nearest[v] / radius) * strength;
                entry.colors[v] = Color::Lerp(entry.colors[v], mean, s);
                entry.weights[v] = Mathf::Lerp(entry.weights[v], meanWeight, s);
            }
        }
    }
}

StepSequence<BakeResult> AmbientOcclusionRoutine(Objects objects, std::optional<Bounds> region, float maxDistance,
                                                 int rayCount, float strength, Color occluded, Color open) {
    ColorVariantSet layer;
    // The fixed seed makes a bake repeatable. One generator serves all objects, so changing their
    // order, the region or the ray count changes the rays that later vertices get.
    RandomGenerator random(0xA0'0C'C1'0D);
    for (const Ref<VertexColorObject>& object : objects) {
        if (!object) {
            continue;
        }
        Bounds reach = object->GetBounds();
        reach.Expand(maxDistance);
        if (region && !region->Intersects(reach)) {
            continue;
        }
        const std::shared_ptr<Mesh> mesh = object->GetMesh();
        if (!mesh) {
            continue;
        }
        const std::vector<Vector3> vertices = object->GetVertices();
        // Normals are recalculated on the mesh itself when their number does not match the
        // vertices. The held ones are put back once the object is shaded, and until then the mesh
        // carries the recalculated ones.
        const std::vector<Vector3> heldNormals = mesh->Normals();
        if (heldNormals.size() != vertices.size()) {
            mesh->RecalculateNormals();
        }
        const std::vector<Vector3> normals = mesh->Normals();
        std::vector<Color> colors(vertices.size());
        std::vector<Ref<Collider>> occluders;
        // The object itself is not left out, so its own collider can shade it too. In the game,
        // objects that are not paintable cast no shade.
        for (const Ref<VertexColorObject>& other : objects) {
            const Ref<Collider> collider = other ? other->GetComponent<Collider>() : Ref<Collider>{};
            if (collider && other->GetBounds().Intersects(reach) &&
                (!Application::IsPlaying() || other->IsRuntimePaintable())) {
                occluders.push_back(collider);
            }
        }
        const std::string label = fmt::format("Shading {}: ", object->GetGameObject().Name());
        const Transform& transform = object->GetTransform();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vector3 p = transform.TransformPoint(vertices[i]);
            if (!region || region->Contains(p)) {
                // The world normal is found by moving the tip of the local normal into the world
                // and taking off the vertex. Normalizing removes the object's scale from its
                // length.
                const Vector3 n = (transform.TransformPoint(vertices[i] + normals.at(i)) - p).Normalized();
                float occlusion = 0;
                for (int ray = 0; ray < rayCount; ++ray) {
                    const Quaternion turn = Quaternion::Euler(random.Range(-90.0f, 90.0f), random.Range(-90.0f, 90.0f),
                                                              random.Range(-90.0f, 90.0f));
                    // The product applies from right to left: up is first tilted at random, then
                    // turned by the rotation that carries up onto `n`, which spreads the rays
                    // around the normal.
                    const Vector3 r = Quaternion::FromToRotation(Vector3::Up(), n) * turn * Vector3::Up();
                    // The start is moved 0.1 off the vertex along the ray's mirror image about the
                    // normal, so that the ray does not begin on the surface it leaves. A ray
                    // straight along `n` starts at `p + n * 0.1`.
                    const Ray cast(p - Vector3::Reflect(r, n) * 0.1f, r);
                    float nearestDistance = maxDistance;
                    bool hit = false;
                    // All occluders are asked and only the nearest hit counts, so a ray through
                    // several objects darkens the vertex once.
                    for (const Ref<Collider>& occluder : occluders) {
                        if (const std::optional<RaycastHit> found = occluder->Raycast(cast, maxDistance)) {
                            nearestDistance = std::min(nearestDistance, found->distance);
                            hit = true;
                        }
                    }
                    if (hit) {
                        // Near hits darken more: with a `maxDistance` of 10, a hit at 2.5 adds
                        // 0.75 and one at 10 adds nothing.
                        occlusion += Mathf::Clamp01(1 - nearestDistance / maxDistance);
                    }
                }
                // With 8 rays, an occlusion sum of 2 and a strength of 2, the result is 1 - 4 / 8
                // = 0.5, halfway between `occluded` and `open`. The clamp holds strengths that
                // would go past full shade.
                colors[i] = Color::Lerp(occluded, open,
                                        Mathf::Clamp01(1 - occlusion * strength / static_cast<float>(rayCount)));
            }
            // Vertices outside the region count here too, so the bar keeps moving. The progress is
            // that of the current object and starts again at 0 for the next.
            if (i % 10 == 0) {
                const BakeResult step{static_cast<float>(i) / vertices.size(),
                                      fmt::format("{}{} of {}", label, i, vertices.size()), std::nullopt};
                co_yield step;
            }
        }
        ColorVariantEntry& entry = *layer.GetOrAddEntry(object);
        entry.colors = std::move(colors);
        // The size is taken from the entry because `colors` has just been moved from.
        entry.weights.assign(entry.colors.size(), 1.0f);
        mesh->SetNormals(heldNormals);
    }
    // This step comes even if no object was shaded, and its layer is then empty. A caller must run
    // the sequence to its end to get the layer.
    const BakeResult step{1, "Shading done", std::move(layer)};
    co_yield step;
}

} // namespace sitework::VertexColorBake
