// Something that is drawn in a rectangle of a canvas.
#include "engine_api/canvas/graphic.h"

#include "engine/canvas/graphic_mesh.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/shadow.h"
#include "engine_api/rendering/material.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

namespace sitework {

void Graphic::DescribeFields(FieldTable<Graphic>& fields) {
    fields.Add("color", &Graphic::color);
    fields.Add("raycastTarget", &Graphic::raycastTarget);
    fields.Add("raycastRound", &Graphic::raycastRound);
    fields.Add("material", &Graphic::material);
}

Graphic::Graphic(bool raycastTarget) : raycastTarget(raycastTarget) {}

Graphic::~Graphic() = default;

void Graphic::SetColor(Color value) {
    if (!(color.r == value.r && color.g == value.g && color.b == value.b && color.a == value.a)) {
        color = value;
        MarkMeshDirty();
    }
}

void Graphic::SetTint(Color value) {
    tintFade.Stop();
    ShowTint(value);
}

void Graphic::ShowTint(Color value) {
    if (!(tint.r == value.r && tint.g == value.g && tint.b == value.b && tint.a == value.a)) {
        tint = value;
        GetRectTransform().MarkPictureDirty();
    }
}

void Graphic::CrossFadeTint(Color target, float seconds) {
    tintFade.Stop();
    if (seconds <= 0 || !IsActiveAndEnabled()) {
        ShowTint(target);
        return;
    }
    tintFade = StartCoroutine(FadeTint(target, seconds));
}

Routine Graphic::FadeTint(Color target, float seconds) {
    const Color start = tint;
    const float began = Time::UnscaledTime();
    for (float share = 0; share < 1;) {
        co_await NextFrame();
        share = std::min(1.0f, (Time::UnscaledTime() - began) / seconds);
        ShowTint(Color::Lerp(start, target, share));
    }
}

void Graphic::SetMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    GetRectTransform().MarkPictureDirty();
}

Ref<Canvas> Graphic::GetCanvas() const {
    return Canvas::RootOf(GetRectTransform());
}

void Graphic::MarkMeshDirty() {
    meshDirty = true;
    if (IsActiveAndEnabled()) {
        GetRectTransform().MarkPictureDirty();
    }
}

void Graphic::MarkContentDirty() {
    MarkMeshDirty();
    GetRectTransform().MarkLayoutDirty();
}

const engine::GraphicMesh& Graphic::MeshAt(float density) {
    if (!cachedMesh) {
        cachedMesh = std::make_unique<engine::GraphicMesh>();
    }
    if (meshDirty || cachedDensity != density) {
        cachedDensity = density;
        cachedMesh->Clear();
        BuildMesh(*cachedMesh);
        ApplyEffects(*cachedMesh);
        meshDirty = false;
    }
    return *cachedMesh;
}

float Graphic::Density() const {
    return cachedDensity;
}

void Graphic::ApplyEffects(engine::GraphicMesh& mesh) const {
    std::vector<Vector2> offsets;
    std::vector<Color> colors;
    for (const Ref<Shadow>& shadow : GetComponents<Shadow>()) {
        if (shadow->IsActiveAndEnabled()) {
            for (const Vector2 offset : shadow->Offsets()) {
                offsets.push_back(offset);
                colors.push_back(shadow->EffectColor());
            }
        }
    }
    if (offsets.empty() || mesh.IsEmpty()) {
        return;
    }
    // The copies go first, so that they are drawn behind; each keeps the texture of what it copies.
    engine::GraphicMesh result;
    for (std::size_t copy = 0; copy <= offsets.size(); ++copy) {
        const bool original = copy == offsets.size();
        for (const engine::GraphicMesh::Section& section : mesh.sections) {
            result.UseTexture(section.texture);
            const auto base = static_cast<std::uint32_t>(result.vertices.size());
            std::uint32_t lowest = UINT32_MAX;
            std::uint32_t highest = 0;
            for (std::uint32_t i = 0; i < section.indexCount; ++i) {
                const std::uint32_t index = mesh.indices[section.firstIndex + i];
                lowest = std::min(lowest, index);
                highest = std::max(highest, index);
            }
            for (std::uint32_t v = lowest; v <= highest; ++v) {
                engine::CanvasVertex vertex = mesh.vertices[v];
                if (!original) {
                    const Color shade = colors[copy];
                    vertex.position += offsets[copy];
                    vertex.color = Color32(Color{shade.r, shade.g, shade.b, shade.a * vertex.color.a / 255.0f});
                }
                result.vertices.push_back(vertex);
            }
            for (std::uint32_t i = 0; i < section.indexCount; ++i) {
                result.indices.push_back(base + mesh.indices[section.firstIndex + i] - lowest);
            }
            result.sections.back().indexCount += section.indexCount;
        }
    }
    mesh = std::move(result);
}

void Graphic::OnEnable() {
    GetRectTransform().Parts().graphic = this;
    MarkContentDirty();
}

void Graphic::OnDisable() {
    if (GetRectTransform().Parts().graphic.Get() == this) {
        GetRectTransform().Parts().graphic = nullptr;
    }
    tintFade.Stop();
    // Built again when it shows, as its content may have changed meanwhile; until then a picture too large to pack
    // goes back to the atlas, which gives its texture back.
    cachedMesh.reset();
    meshDirty = true;
    GetRectTransform().MarkPictureDirty();
    GetRectTransform().MarkLayoutDirty();
}

} // namespace sitework
