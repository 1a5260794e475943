/// Shows one of several sets of renderers, by how large the object appears.
#pragma once

#include "engine_api/objects/component.h"

#include <vector>

namespace sitework {

class Renderer;

struct LOD {
    static void DescribeFields(FieldTable<LOD>& fields);

    /// The level shows while the object fills at least this share of the view's height.
    float screenHeight = 0;
    std::vector<Ref<Renderer>> renderers;
};

/// Levels go from the most detailed to the least. Beyond the last one nothing shows.
class LODGroup : public Component {
public:
    static void DescribeFields(FieldTable<LODGroup>& fields);

    const std::vector<LOD>& Levels() const { return levels; }
    void SetLevels(std::vector<LOD> value);
    /// The object's largest extent, in its own units.
    float Size() const { return size; }
    void SetSize(float value) { size = value; }

    /// Whether `renderer` is in the level for a view that is `viewHeight` metres high where the object is.
    bool Shows(const Renderer& renderer, float viewHeight) const;

protected:
    void OnEnable() override { Claim(this); }
    void OnDisable() override { Claim(nullptr); }

private:
    void Claim(Ref<LODGroup> owner);

    std::vector<LOD> levels;
    float size = 1;
};

} // namespace sitework
