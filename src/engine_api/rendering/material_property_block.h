/// A set of shader values. A draw's own block goes before its material, and that before the global values.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector4.h"
#include "engine_api/rendering/property_id.h"

#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace sitework {

class Texture;

using PropertyValue = std::variant<float, int, Vector4, Matrix4x4, std::shared_ptr<Texture>, std::vector<Vector4>>;

/// Getters give zero, or no texture, for what was never set.
class MaterialPropertyBlock {
public:
    void SetFloat(PropertyId id, float value) { Slot(id) = value; }
    /// Stored as a float, so exact up to 2^24.
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    /// Reaches an `int` uniform with all its bits.
    void SetInteger(PropertyId id, int value) { Slot(id) = value; }
    void SetVector(PropertyId id, const Vector4& value) { Slot(id) = value; }
    /// Reaches the shader as it is, in sRGB.
    void SetColor(PropertyId id, const Color& value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
    void SetMatrix(PropertyId id, const Matrix4x4& value) { Slot(id) = value; }
    void SetTexture(PropertyId id, std::shared_ptr<Texture> value) { Slot(id) = std::move(value); }
    void SetVectorArray(PropertyId id, std::span<const Vector4> values);

    float GetFloat(PropertyId id) const;
    int GetInt(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    Matrix4x4 GetMatrix(PropertyId id) const;
    std::shared_ptr<Texture> GetTexture(PropertyId id) const;

    bool HasProperty(PropertyId id) const { return Find(id) != nullptr; }
    const PropertyValue* Find(PropertyId id) const;
    std::size_t Count() const { return entries.size(); }
    bool IsEmpty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

    /// Takes over the values of `other` for which this block has none.
    void AddMissing(const MaterialPropertyBlock& other);

private:
    struct Entry {
        PropertyId id;
        PropertyValue value;
    };

    PropertyValue& Slot(PropertyId id);

    std::vector<Entry> entries;
};

} // namespace sitework
