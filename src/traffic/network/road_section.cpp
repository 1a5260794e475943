// A road object's section: the speed limit of the lanes below it, by speed class, and its three groups of objects for
// near, middle and far detail, with the one renderer whose bounds stand for the section.
#include "traffic/network/road_section.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/core/hierarchy_search.h"

#include <algorithm>

namespace sitework {

// Derives a road's speed from its class and switches its three groups of objects by detail level.
// `Init` settles the tracked renderer and the speed once. `SetDetailLevel` decides which groups
// show and leaves the switching to `SetGroupActive`, which may also hand `trackedRenderer` on to
// an object it shows. `GetBounds` reads that same field, so a change of detail can change the
// bounds it returns.
void RoadSection::Init() {
    ManagedBehaviour::Init();
    FindTrackedRenderer();
    speed = GetSpeedForClass(speedClass);
}

float RoadSection::GetSpeedForClass(std::int32_t speedClass, float fallback) {
    // Metres per second: 30 miles an hour times 0.447 gives 13.41.
    constexpr float kSpeeds[] = {8.94f, 13.41f, 22.35f, 33.53f};
    // Class 2 gives 22.35; -1 or 4 gives the fallback.
    return speedClass >= 0 && speedClass < 4 ? kSpeeds[speedClass] : fallback;
}

void RoadSection::FindTrackedRenderer() {
    // A renderer already set is kept. With the skip flag and none set, `GetBounds` uses its unit
    // box.
    if (skipRendererLookup || trackedRenderer) {
        return;
    }
    if (const Ref<GameObject> found =
            HierarchySearch::FindInChildren(&GetGameObject(), static_cast<int>(SearchKind::Renderer))) {
        trackedRenderer = found->GetComponent<Renderer>();
    }
}

Bounds RoadSection::GetBounds() const {
    if (trackedRenderer) {
        return trackedRenderer->GetBounds();
    }
    return Bounds(GetTransform().Position(), Vector3::One());
}

void RoadSection::SetDetailLevel(int level) {
    if (level < 0 || level > 2) {
        return;
    }
    // Counts slots, not live objects: a group holding nothing but empty references still counts as
    // the level's own.
    const bool hasOwn = !Group(level).empty();
    switch (level) {
    case 0:
        if (hasOwn) {
            SetGroupActive(0, true), SetGroupActive(1, false), SetGroupActive(2, false);
        } else {
            // With no near objects the far group stands in, even when the middle group has some.
            SetGroupActive(1, false), SetGroupActive(2, true);
        }
        break;
    case 1:
        if (hasOwn) {
            SetGroupActive(0, false), SetGroupActive(1, true), SetGroupActive(2, false);
        } else {
            SetGroupActive(1, false), SetGroupActive(2, true);
        }
        break;
    default:
        if (hasOwn) {
            SetGroupActive(0, false), SetGroupActive(1, false), SetGroupActive(2, true);
        } else {
            // With no far objects the middle group stands in.
            SetGroupActive(1, true), SetGroupActive(2, false);
        }
        break;
    }
}

std::vector<Ref<GameObject>>& RoadSection::Group(int group) {
    return group == 0 ? nearDetail : group == 1 ? middleDetail : farDetail;
}

void RoadSection::SetGroupActive(int group, bool active) {
    const auto& near = nearDetail;
    // Tested once, before the loop moves `trackedRenderer`. The handover therefore goes on through
    // the whole group and the last object with a renderer wins: showing three with renderers
    // leaves the third one tracked.
    const bool trackedInNear = trackedRenderer && std::any_of(near.begin(), near.end(), [&](const Ref<GameObject>& o) {
                                   return o && o->GetComponent<Renderer>() == trackedRenderer;
                               });
    for (const Ref<GameObject>& object : Group(group)) {
        if (!object) {
            continue;
        }
        object->SetActive(active);
        if (active && trackedInNear) {
            if (const Ref<Renderer> renderer = object->GetComponent<Renderer>()) {
                trackedRenderer = renderer;
            }
        }
    }
}

// `speed` is left out because `Init` works it out from `speedClass`.
void RoadSection::DescribeFields(FieldTable<RoadSection>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("skipRendererLookup", &RoadSection::skipRendererLookup);
    fields.Add("speedClass", &RoadSection::speedClass);
    fields.Add("trackedRenderer", &RoadSection::trackedRenderer);
    fields.Add("nearDetail", &RoadSection::nearDetail);
    fields.Add("middleDetail", &RoadSection::middleDetail);
    fields.Add("farDetail", &RoadSection::farDetail);
}
SITEWORK_COMPONENT(RoadSection);

} // namespace sitework
