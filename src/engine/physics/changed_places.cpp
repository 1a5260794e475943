// The boxes of the world in which something solid, which a wheel's ray may meet, came, went, moved or changed since
// the wheels last cast.
#include "engine/physics/changed_places.h"

namespace sitework::engine {

ChangedPlaces::Box ChangedPlaces::PlaceOf(const btCollisionObject& object, const Box& shapeBox) {
    if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        return shapeBox.Merged({proxy->m_aabbMin, proxy->m_aabbMax});
    }
    return shapeBox;
}

ChangedPlaces::Box ChangedPlaces::ShapeBoxOf(const btCollisionObject& object) {
    Box box;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), box.min, box.max);
    return box;
}

void ChangedPlaces::Note(const Box& box) {
    // A box that is no number would meet nothing: it counts as meeting everything, as a box beyond a full log does.
    const bool numbers = box.min.x() <= box.max.x() && box.min.y() <= box.max.y() && box.min.z() <= box.max.z();
    if (!numbers || boxes.size() >= kMostBoxes) {
        forgotten += boxes.size() + 1;
        boxes.clear();
        return;
    }
    boxes.push_back(box);
}

bool ChangedPlaces::NoteMove(const Standing& before, const Standing& after) {
    if (after.pose == before.pose && after.place.min == before.place.min && after.place.max == before.place.max) {
        return false;
    }
    Note(before.place.Merged(after.place));
    return true;
}

bool ChangedPlaces::UntouchedSince(std::uint64_t since, const Box& box) const {
    if (since < forgotten || since > Now()) {
        return false;
    }
    for (auto at = boxes.begin() + static_cast<std::ptrdiff_t>(since - forgotten); at != boxes.end(); ++at) {
        if (at->Meets(box)) {
            return false;
        }
    }
    return true;
}

void ChangedPlaces::Forget() {
    forgotten += boxes.size();
    boxes.clear();
}

} // namespace sitework::engine
