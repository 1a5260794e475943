/// The boxes of the world in which something solid, which a wheel's ray may meet, came, went, moved or changed since
/// the wheels last cast: a wheel whose ray's box meets none of them would find again what it found, and takes that.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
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
    std::uint64_t Now() const { return forgotten + boxes.size(); }
    void Note(const Box& box);
    /// Notes where `object`, of the world, stands now.
    void Note(const btCollisionObject& object) { Note(PlaceOf(object)); }
    /// Notes where an object stood and where it stands now, unless it stands as it stood; true when it noted them.
    bool NoteMove(const Standing& before, const Standing& after);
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

    std::vector<Box> boxes;
    std::uint64_t forgotten = 0;
};

} // namespace sitework::engine
