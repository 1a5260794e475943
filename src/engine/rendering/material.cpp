// A shader with its values.
#include "engine_api/rendering/material.h"

#include "engine/rendering/render_system.h"
#include "engine/rendering/shader_source.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/system/engine_static.h"

#include <algorithm>

namespace sitework {

namespace {

// Reads materials from YAML documents and gives them their shader, default values, keywords and
// texture placement. ReadMaterial finds the shader first, because the constructor demands one and
// fills in its defaults; the document's entries are then set over them. The scale and offset of a
// texture share one vector property, so each setter reads the other half back before it writes.
const PropertyId kColor("color");
const PropertyId kMainTexture("mainTexture");

EngineStatic<std::shared_ptr<Material>> defaultMaterial;

PropertyId TransformId(PropertyId texture) {
    // The name is built from the texture's own: "mainTexture" gives "mainTextureTransform".
    return texture.Name() + "Transform";
}

Vector4 TransformOf(const Material& material, PropertyId texture) {
    const PropertyId id = TransformId(texture);
    // The scale lies in x and y, the offset in z and w; a texture without the property gets scale
    // 1 and offset 0.
    return material.HasProperty(id) ? material.GetVector(id) : Vector4{1, 1, 0, 0};
}

/// The form of a value tells its type: a list, "#RRGGBB", a number, or else the path of a texture.
void ReadValue(Material& material, const ContentNode& entry) {
    if (entry.IsList()) {
        material.SetVector(entry.Key(), entry.As<Vector4>());
    } else if (entry.Text().starts_with('#')) {
        // The order of the tests matters, as the last branch takes whatever is left: "1.5e-3" has
        // only characters of a number, while "wood.png" has others and is read as a texture.
        material.SetColor(entry.Key(), entry.As<Color>());
    } else if (entry.Text().find_first_not_of("0123456789+-.e") == std::string::npos) {
        material.SetFloat(entry.Key(), entry.As<float>());
    } else {
        material.SetTexture(entry.Key(), entry.As<std::shared_ptr<Texture2D>>());
    }
}

std::shared_ptr<Asset> ReadMaterial(const ContentNode& document) {
    const ContentNode& shaderName = document["shader"];
    const auto shader = Shader::Find(shaderName.Text());
    if (!shader) {
        shaderName.Fail(fmt::format("there is no shader '{}'", shaderName.Text()));
    }
    auto material = std::make_shared<Material>(shader);
    for (const ContentNode& entry : document.Entries()) {
        if (entry.Key() == "queue") {
            material->SetRenderQueue(entry.As<int>());
        } else if (entry.Key() == "keywords") {
            for (const ContentNode& keyword : entry.Items()) {
                material->EnableKeyword(keyword.Text());
            }
        } else if (&entry != &shaderName) {
            ReadValue(*material, entry);
        }
    }
    return material;
}

} // namespace

SITEWORK_REGISTER(AssetLoader::ForYaml<Material>(".material.yaml", &ReadMaterial));

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
}

const std::shared_ptr<Material>& Material::Default() {
    // Made at the first call and then shared by all callers, so a value set on it shows wherever
    // the default is used.
    if (!*defaultMaterial) {
        *defaultMaterial = std::make_shared<Material>(Shader::Find("lit"));
    }
    return *defaultMaterial;
}

void Material::SetShader(std::shared_ptr<Shader> value) {
    if (!value) {
        throw std::invalid_argument("a material needs a shader");
    }
    shader = std::move(value);
    shaderQueue = shader->GetRenderQueue();
    // Adds only what the material lacks: after a change of shader, values already held stay,
    // including defaults that came from the earlier shader.
    AddMissing(shader->Source().defaults);
}

Color Material::GetColor() const {
    return GetColor(kColor);
}

void Material::SetColor(const Color& value) {
    SetColor(kColor, value);
}

std::shared_ptr<Texture> Material::MainTexture() const {
    return GetTexture(kMainTexture);
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture(kMainTexture, std::move(texture));
}

Vector2 Material::TextureScale(PropertyId texture) const {
    return TransformOf(*this, texture).XYZ().XY();
}

Vector2 Material::TextureOffset(PropertyId texture) const {
    const Vector4 transform = TransformOf(*this, texture);
    return {transform.z, transform.w};
}

void Material::SetTextureScale(PropertyId texture, Vector2 scale) {
    const Vector2 offset = TextureOffset(texture);
    // With offset (0.5, 0), a new scale of (2, 2) is stored as (2, 2, 0.5, 0).
    SetVector(TransformId(texture), {scale.x, scale.y, offset.x, offset.y});
}

void Material::SetTextureOffset(PropertyId texture, Vector2 offset) {
    const Vector2 scale = TextureScale(texture);
    SetVector(TransformId(texture), {scale.x, scale.y, offset.x, offset.y});
}

void Material::EnableKeyword(PropertyId keyword) {
    // Taking the keyword out first keeps it from being listed twice; enabling it again moves it to
    // the end.
    DisableKeyword(keyword);
    keywords.push_back(keyword);
}

void Material::DisableKeyword(PropertyId keyword) {
    std::erase(keywords, keyword);
}

bool Material::IsKeywordEnabled(PropertyId keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Material::SetPass() const {
    engine::RenderSystem::Get().SetPass(*this);
}

} // namespace sitework
