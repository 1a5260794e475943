// The boxes of the world in which something solid, which a wheel's ray may meet, came, went, moved or changed since
// the wheels last cast.
#include "engine/physics/changed_places.h"

#include <algorithm>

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
    TakeOwed();
    // A box that is no number would meet nothing: it counts as meeting everything, as a box beyond a full log does.
    const bool numbers = box.min.x() <= box.max.x() && box.min.y() <= box.max.y() && box.min.z() <= box.max.z();
    if (!numbers || now - forgotten >= kMostBoxes) {
        Reset();
        return;
    }
    // Not meeting the box of all the casts that may ask, it meets none of theirs.
    if (box.Meets(watched)) {
        boxes.push_back({now, box});
    }
    ++now;
    watchedNow = Nowhere();
    anyWatchedNow = false;
}

void ChangedPlaces::Count() {
    TakeOwed();
    if (now - forgotten >= kMostBoxes) {
        Reset();
        return;
    }
    ++now;
    watchedNow = Nowhere();
    anyWatchedNow = false;
}

void ChangedPlaces::Reset() {
    anyOwed = false;
    ++now;
    forgotten = now;
    boxes.clear();
    watched = Nowhere();
    anyWatched = false;
    watchedNow = Nowhere();
    anyWatchedNow = false;
}

bool ChangedPlaces::NoteMove(const btTransform& beforePose, const Box& beforePlace, const Standing& after) {
    if (after.pose == beforePose && after.place.min == beforePlace.min && after.place.max == beforePlace.max) {
        return false;
    }
    Note(beforePlace.Merged(after.place));
    return true;
}

bool ChangedPlaces::UntouchedSince(std::uint64_t since, const Box& box) const {
    if (since < forgotten || since > now) {
        return false;
    }
    const auto first = std::ranges::partition_point(boxes, [since](const Noted& noted) { return noted.at < since; });
    return std::none_of(first, boxes.end(), [&](const Noted& noted) { return noted.box.Meets(box); });
}

void ChangedPlaces::Forget() {
    TakeOwed();
    forgotten = now;
    boxes.clear();
    // The casts made since the last note stand as of now; those made before it would be cast again.
    watched = watchedNow;
    anyWatched = anyWatchedNow;
}

} // namespace sitework::engine
