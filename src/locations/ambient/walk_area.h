/// A small walking network of the town's people: waypoints, each a point with a radius and links to others by index,
/// and the people who walk it now. An owner holds several, joined by transfer waypoints; people leave the world at
/// exit waypoints. The editing operations keep every link a valid index, never twice in one list.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class AmbientCharacter;

/// A way from a waypoint into another walk area of the same owner.
struct WalkTransfer {
    /// The target's position in the owner's list of walk areas.
    std::int32_t area = -1;
    std::vector<std::int32_t> waypoints;

    static void DescribeFields(FieldTable<WalkTransfer>& fields);
};

struct WalkWaypoint {
    Vector3 position;
    std::vector<std::int32_t> links;
    float radius = 1;
    /// Never chosen as the next waypoint nor as a transfer's target.
    bool closed = false;
    /// People leave the world here.
    bool exit = false;
    /// People may be put here when they appear.
    bool spawnable = false;
    bool occupied = false;
    /// A dead end here tries the transfer.
    bool transferPoint = false;
    WalkTransfer transfer;

    static void DescribeFields(FieldTable<WalkWaypoint>& fields);
};

class WalkArea : public ManagedBehaviour {
public:
    std::int32_t maxCharacters = 5;
    std::vector<WalkWaypoint> waypoints;
    /// Share of a waypoint's radius: people aim within radius x (1 - this) and arrive within radius x this.
    float arrivalFactor = 0.3f;
    /// Mean of the waypoints, worked out by the owner.
    Vector3 centre;
    /// The position in the owner's list.
    std::int32_t number = 0;

    bool IsValidIndex(std::int32_t index) const {
        return index >= 0 && index < static_cast<std::int32_t>(waypoints.size());
    }
    bool IsFull() const { return static_cast<std::int32_t>(characters.size()) >= maxCharacters; }

    // Editing.
    void LinkRing();
    void ToggleLink(std::int32_t from, std::int32_t to);
    void RemoveNode(std::int32_t index);
    void SplitLink(std::int32_t from, std::int32_t to, std::int32_t via);
    /// Invalid indices are logged and passed over.
    void MarkNodesOccupied(std::span<const std::int32_t> indices);

    // Walking.
    const std::vector<Ref<AmbientCharacter>>& GetCharacters() const { return characters; }
    void AddCharacter(AmbientCharacter& character);
    bool RemoveCharacter(AmbientCharacter& character);
    bool HasCharacter(const AmbientCharacter& character) const;
    /// A random point in the waypoint's disc, shrunk by the arrival share.
    Vector3 RandomPointAt(std::int32_t index) const;
    /// The next waypoint from `current`, not back to `previous` unless it is the only way; -1 for none.
    std::int32_t ChooseNext(std::int32_t previous, std::int32_t current) const;
    void PlaceCharacter(AmbientCharacter& character, bool alongSegment) const;
    std::string GetLabel() const;
    void ComputeCentre();

    static void DescribeFields(FieldTable<WalkArea>& fields);

private:
    std::vector<Ref<AmbientCharacter>> characters;
};

} // namespace sitework
