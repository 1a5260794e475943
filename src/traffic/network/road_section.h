/// A road object's section: the speed limit of the lanes below it, by speed class, and its three groups of objects
/// for near, middle and far detail, with the one renderer whose bounds stand for the section.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class RoadSection : public ManagedBehaviour {
public:
    /// Speed of a class that none of the four names (m/s): the traffic's default.
    static constexpr float kDefaultSpeed = 13.41f;

    bool skipRendererLookup = false;
    /// m/s, from `speedClass`; -1 until worked out.
    float speed = -1;
    /// 0 to 3: about 20, 30, 50 and 75 miles an hour.
    std::int32_t speedClass = 1;
    Ref<Renderer> trackedRenderer;
    /// Shown at detail level 0, 1 and 2.
    std::vector<Ref<GameObject>> nearDetail;
    std::vector<Ref<GameObject>> middleDetail;
    std::vector<Ref<GameObject>> farDetail;

    void Init() override;
    static float GetSpeedForClass(std::int32_t speedClass, float fallback = kDefaultSpeed);
    void FindTrackedRenderer();
    /// The tracked renderer's bounds; without one a unit box at the section.
    Bounds GetBounds() const;
    /// 0, 1 or 2; others do nothing.
    void SetDetailLevel(int level);

    static void DescribeFields(FieldTable<RoadSection>& fields);

private:
    std::vector<Ref<GameObject>>& Group(int group);
    void SetGroupActive(int group, bool active);
};

} // namespace sitework
