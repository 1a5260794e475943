/// The boxes of the world in which something solid, which a wheel's ray may meet, came, went, moved or changed since
/// the wheels last cast: a wheel whose ray's box meets none of them would find again what it found, and takes that.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace sitework::engine {

class ChangedPlaces {
public:
    struct Box {
        btVector3 min;
        btVector3 max;

        /// The box of the line from `a` to `b`.
        static Box Between(const btVector3& a, const btVector3& b) {
            Box box{a, a};
            box.min.setMin(b);
            box.max.setMax(b);
            return box;
        }
        Box Merged(const Box& other) const {
            Box merged = *this;
            merged.min.setMin(other.min);
            merged.max.setMax(other.max);
            return merged;
        }
        bool Meets(const Box& other) const {
            return min.x() <= other.max.x() && other.min.x() <= max.x() && min.y() <= other.max.y() &&
                   other.min.y() <= max.y() && min.z() <= other.max.z() && other.min.z() <= max.z();
        }
    };

    /// Where the object's shape stands, with its box in the broad phase, whose walk decides which objects a ray tests:
    /// a body that the solver moved stands beside the box that it had before the step until its next one.
    static Box PlaceOf(const btCollisionObject& object) { return PlaceOf(object, ShapeBoxOf(object)); }
    /// The same, of an object whose shape's box where it stands (`ShapeBoxOf`) is known already.
    static Box PlaceOf(const btCollisionObject& object, const Box& shapeBox);
    /// The box of the object's shape where it stands, without the broad phase's.
    static Box ShapeBoxOf(const btCollisionObject& object);

    /// How an object of the world stands: what a ray finds of it depends on nothing else but its shape, which changes
    /// only while it is out of the world.
    struct Standing {
        btTransform pose;
        Box place;
    };
    static Standing StandingOf(const btCollisionObject& object) {
        return {object.getWorldTransform(), PlaceOf(object)};
    }

    /// Where the log stands now: a cast made now is answered again while no box noted after it meets its ray's.
    std::uint64_t Now() const { return now; }
    /// A cast made now will ask about `box` while it stands. Only a box that meets one of theirs is kept: a box that
    /// meets none of the casts that may still ask changes no answer, and is counted without being kept.
    /// The boxes watched one after another, with no note between them, are taken into the watched boxes together at
    /// the next note, as one box that holds them all: the same boxes as widened by each in turn, since widening passes
    /// by a component that is no number. Only the first of them must hold numbers, or it is taken in by itself.
    void Watch(const Box& box) {
        if (anyOwed) {
            owed.min.setMin(box.min);
            owed.max.setMax(box.max);
        } else if (HoldsNumbers(box)) {
            owed = box;
            anyOwed = true;
        } else {
            Widen(watched, box);
            Widen(watchedNow, box);
            anyWatched = true;
            anyWatchedNow = true;
        }
    }
    /// Whether a cast made since the boxes were last forgotten may still ask: while none may, no box is kept.
    bool Watched() const { return anyWatched || anyOwed; }
    void Note(const Box& box);
    /// Counts the note of a box of numbers that no cast may ask about, as `Note` would, without the box.
    void Count();
    /// Notes where `object`, of the world, stands now.
    void Note(const btCollisionObject& object) { Note(PlaceOf(object)); }
    /// Notes where an object stood and where it stands now, unless it stands as it stood; true when it noted them.
    bool NoteMove(const Standing& before, const Standing& after) { return NoteMove(before.pose, before.place, after); }
    bool NoteMove(const btTransform& beforePose, const Box& beforePlace, const Standing& after);
    bool NoteMove(const Standing& before, const btCollisionObject& object) {
        return NoteMove(before, StandingOf(object));
    }
    /// Whether no box noted since `since` meets `box`; never once the log has forgotten the boxes of then.
    bool UntouchedSince(std::uint64_t since, const Box& box) const;
    /// Forgets the boxes noted so far: casts made before now are cast again, those made now stand.
    void Forget();

private:
    /// Beyond this many boxes between two steps (a scene that is loading) the log forgets them all at once.
    static constexpr std::size_t kMostBoxes = 4096;

    struct Noted {
        /// Where the log stood when the box was noted.
        std::uint64_t at = 0;
        Box box;
    };

    /// Forgets every box, and every cast made until now with them.
    void Reset();
    /// Takes the boxes watched since the last note into the watched boxes.
    void TakeOwed() {
        if (anyOwed) {
            Widen(watched, owed);
            Widen(watchedNow, owed);
            anyWatched = true;
            anyWatchedNow = true;
            anyOwed = false;
        }
    }
    /// Widens `into` to take in `box`. A component of `box` that is no number is passed by: it meets nothing.
    static void Widen(Box& into, const Box& box) {
        into.min = {std::min(into.min.x(), box.min.x()), std::min(into.min.y(), box.min.y()),
                    std::min(into.min.z(), box.min.z())};
        into.max = {std::max(into.max.x(), box.max.x()), std::max(into.max.y(), box.max.y()),
                    std::max(into.max.z(), box.max.z())};
    }
    static bool HoldsNumbers(const Box& box) {
        return box.min.x() == box.min.x() && box.min.y() == box.min.y() && box.min.z() == box.min.z() &&
               box.max.x() == box.max.x() && box.max.y() == box.max.y() && box.max.z() == box.max.z();
    }
    /// The box that meets nothing, which widening takes in whole.
    static Box Nowhere() {
        constexpr btScalar kFar = std::numeric_limits<btScalar>::infinity();
        return {{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    }

    /// The boxes noted since they were last forgotten that meet a cast that may ask, in the order noted.
    std::vector<Noted> boxes;
    std::uint64_t forgotten = 0;
    std::uint64_t now = 0;
    /// The box of all the casts made since `forgotten`, which may still ask, and whether there are any.
    Box watched = Nowhere();
    bool anyWatched = false;
    /// The same of the casts made since the last note, which alone stand once the boxes are forgotten.
    Box watchedNow = Nowhere();
    bool anyWatchedNow = false;
    /// The box of the casts made since the last note, yet to be taken into both of the above, and whether there are
    /// any.
    Box owed;
    bool anyOwed = false;
};

} // namespace sitework::engine
