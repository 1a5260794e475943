// A set of shader values.
#include "engine_api/rendering/material_property_block.h"

namespace sitework {

namespace {

// Keeps shader values in a flat list that is searched from the front, with one entry for each id.
// Writing goes through Slot, which finds or adds the entry, and reading goes through Find and
// ValueOr, which fall back to a default when the id is missing or holds another type.
template <class T>
T ValueOr(const PropertyValue* value, T fallback) {
    const T* held = std::get_if<T>(value);
    return held ? *held : fallback;
}

} // namespace

void MaterialPropertyBlock::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
    Slot(id) = std::vector<Vector4>(values.begin(), values.end());
}

float MaterialPropertyBlock::GetFloat(PropertyId id) const {
    const PropertyValue* value = Find(id);
    // An integer entry of 3 is read as 3.0; the inner call gives 0 when the entry is neither type.
    return ValueOr(value, static_cast<float>(ValueOr(value, 0)));
}

int MaterialPropertyBlock::GetInt(PropertyId id) const {
    const PropertyValue* value = Find(id);
    return ValueOr(value, Mathf::TruncateToInt(ValueOr(value, 0.0f)));
}

Vector4 MaterialPropertyBlock::GetVector(PropertyId id) const {
    return ValueOr(Find(id), Vector4::Zero());
}

Color MaterialPropertyBlock::GetColor(PropertyId id) const {
    const Vector4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Matrix4x4 MaterialPropertyBlock::GetMatrix(PropertyId id) const {
    return ValueOr(Find(id), Matrix4x4::Zero());
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(PropertyId id) const {
    return ValueOr(Find(id), std::shared_ptr<Texture>());
}

const PropertyValue* MaterialPropertyBlock::Find(PropertyId id) const {
    for (const Entry& entry : entries) {
        if (entry.id == id) {
            // Points into the list, so it holds only until an entry is added.
            return &entry.value;
        }
    }
    return nullptr;
}

void MaterialPropertyBlock::AddMissing(const MaterialPropertyBlock& other) {
    for (const Entry& entry : other.entries) {
        // An id already present keeps its value, whatever its type.
        if (!HasProperty(entry.id)) {
            entries.push_back(entry);
        }
    }
}

PropertyValue& MaterialPropertyBlock::Slot(PropertyId id) {
    for (Entry& entry : entries) {
        if (entry.id == id) {
            return entry.value;
        }
    }
    // The zero only fills the place until the caller assigns through the reference.
    return entries.emplace_back(Entry{id, 0.0f}).value;
}

} // namespace sitework
