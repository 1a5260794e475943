// A small walking network of the town's people: waypoints, each a point with a radius and links to others by index, and
// the people who walk it now.
#include "locations/ambient/walk_area.h"

#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "locations/ambient/ambient_character.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

// Keeps a directed graph of waypoints whose links are plain positions in `waypoints`, so whatever
// removes a waypoint must also renumber the links of the others. The editing calls change that
// graph, while the walking calls read it to pick a next waypoint, a random spot in a disc and a
// starting pose for a person. A person brings their own previous and current index, and the area
// itself holds just references to the people in it. Random choices draw from the ambient
// generator.
void WalkTransfer::DescribeFields(FieldTable<WalkTransfer>& fields) {
    fields.Add("area", &WalkTransfer::area);
    fields.Add("waypoints", &WalkTransfer::waypoints);
}

// `occupied` has no entry here, so the field table does not carry it; `MarkNodesOccupied` sets it
// at run time.
void WalkWaypoint::DescribeFields(FieldTable<WalkWaypoint>& fields) {
    fields.Add("position", &WalkWaypoint::position);
    fields.Add("links", &WalkWaypoint::links);
    fields.Add("radius", &WalkWaypoint::radius);
    fields.Add("closed", &WalkWaypoint::closed);
    fields.Add("exit", &WalkWaypoint::exit);
    fields.Add("spawnable", &WalkWaypoint::spawnable);
    fields.Add("transferPoint", &WalkWaypoint::transferPoint);
    fields.Add("transfer", &WalkWaypoint::transfer);
}

// Joins the waypoints in list order into a closed loop, linked both ways. Links already present
// stay, so it can run again or on top of hand-made links.
void WalkArea::LinkRing() {
    const auto n = static_cast<std::int32_t>(waypoints.size());
    const auto addOnce = [](std::vector<std::int32_t>& links, std::int32_t value) {
        if (std::find(links.begin(), links.end(), value) == links.end()) {
            links.push_back(value);
        }
    };
    for (std::int32_t i = 0; i < n; ++i) {
        // `c` is the middle of three neighbours. With four waypoints and `i` = 3, `c` is 0 and
        // gets links to 1 and 3. With two waypoints both neighbours are the same one, and
        // `addOnce` keeps it from being listed twice.
        const std::int32_t c = (i + 1) % n;
        addOnce(waypoints[static_cast<std::size_t>(c)].links, (c + 1) % n);
        addOnce(waypoints[static_cast<std::size_t>(c)].links, i);
    }
}

// Works on one direction only: a two-way link takes a second call with the arguments swapped.
// Equal or invalid indices change nothing.
void WalkArea::ToggleLink(std::int32_t from, std::int32_t to) {
    if (from == to || !IsValidIndex(from) || !IsValidIndex(to)) {
        return;
    }
    std::vector<std::int32_t>& links = waypoints[static_cast<std::size_t>(from)].links;
    const auto found = std::find(links.begin(), links.end(), to);
    if (found != links.end()) {
        links.erase(found);
    } else {
        links.push_back(to);
    }
}

void WalkArea::RemoveNode(std::int32_t index) {
    if (!IsValidIndex(index)) {
        return;
    }
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (static_cast<std::int32_t>(i) == index) {
            continue;
        }
        std::vector<std::int32_t>& links = waypoints[i].links;
        // Erasing the first match is enough because a list holds an index at most once.
        if (const auto found = std::find(links.begin(), links.end(), index); found != links.end()) {
            links.erase(found);
        }
        // Waypoints behind the removed one move down a place, so links to them must follow.
        // Removing 2 turns the links {1, 2, 4} into {1, 3}.
        for (std::int32_t& link : links) {
            if (link > index) {
                --link;
            }
        }
    }
    // Comes last, since the loop above compares positions as they were before the removal.
    waypoints.erase(waypoints.begin() + index);
}

// Puts `via` in the middle of a link, treating each direction by itself so that a one-way link
// stays one-way. `from` and `to` must be valid, as `at` throws otherwise. `via` is expected to
// have no links with the two ends yet, because a toggle adds only what is absent.
void WalkArea::SplitLink(std::int32_t from, std::int32_t to, std::int32_t via) {
    const auto has = [this](std::int32_t a, std::int32_t b) {
        const std::vector<std::int32_t>& links = waypoints.at(static_cast<std::size_t>(a)).links;
        return std::find(links.begin(), links.end(), b) != links.end();
    };
    if (has(from, to)) {
        ToggleLink(from, to);
        ToggleLink(from, via);
        ToggleLink(via, to);
    }
    if (has(to, from)) {
        ToggleLink(to, from);
        ToggleLink(to, via);
        ToggleLink(via, from);
    }
}

// Only sets the flag; waypoints not named keep the state they had.
void WalkArea::MarkNodesOccupied(std::span<const std::int32_t> indices) {
    for (const std::int32_t index : indices) {
        if (IsValidIndex(index)) {
            waypoints[static_cast<std::size_t>(index)].occupied = true;
        } else {
            Log::Info("{} is no waypoint of the walk area", index);
        }
    }
}

// Adding someone twice has no effect. The limit is not applied here, so a caller that wants it
// kept asks `IsFull` first.
void WalkArea::AddCharacter(AmbientCharacter& character) {
    if (!HasCharacter(character)) {
        characters.push_back(&character);
    }
}

bool WalkArea::RemoveCharacter(AmbientCharacter& character) {
    const std::size_t before = characters.size();
    // References that have become empty are swept out as well, so they stop counting towards
    // `IsFull`.
    std::erase_if(characters, [&](const Ref<AmbientCharacter>& c) { return !c || c.Get() == &character; });
    return characters.size() != before;
}

bool WalkArea::HasCharacter(const AmbientCharacter& character) const {
    return std::any_of(characters.begin(), characters.end(),
                       [&](const Ref<AmbientCharacter>& c) { return c.Get() == &character; });
}

// Turns the forward vector by a random angle about the vertical and walks a random distance along
// it. With radius 2 and an arrival factor of 0.3 the point lies at most 1.4 from the centre.
// Distance is drawn evenly, so points gather towards the middle. An invalid index throws.
Vector3 WalkArea::RandomPointAt(std::int32_t index) const {
    const WalkWaypoint& waypoint = waypoints.at(static_cast<std::size_t>(index));
    const Vector3 direction =
        Quaternion::AngleAxis(Random::AmbientGenerator().Range(0.0f, 360.0f), Vector3::Up()) * Vector3::Forward();
    return waypoint.position +
           direction * Random::AmbientGenerator().Range(0.0f, waypoint.radius * (1 - arrivalFactor));
}

std::int32_t WalkArea::ChooseNext(std::int32_t previous, std::int32_t current) const {
    if (!IsValidIndex(current)) {
        return -1;
    }
    const std::vector<std::int32_t>& links = waypoints[static_cast<std::size_t>(current)].links;
    const auto n = static_cast<std::int32_t>(links.size());
    if (n > 0) {
        // Starts at a random link and goes once round the list, taking the first that fits. With
        // links {3, 5, 7} and start 1 the order is 5, 7, 3, so an open link is found whenever
        // there is one.
        const std::int32_t start = Random::AmbientGenerator().Range(0, n);
        for (std::int32_t k = 0; k < n; ++k) {
            const std::int32_t link = links[static_cast<std::size_t>((start + k) % n)];
            if (link != previous && IsValidIndex(link) && !waypoints[static_cast<std::size_t>(link)].closed) {
                return link;
            }
        }
    }
    // Dead end: turning back is the last resort. It is refused when there is no distinct valid
    // previous waypoint, as for someone who has just begun with -1, or when that waypoint has
    // since closed.
    if (previous == current || !IsValidIndex(previous)) {
        return -1;
    }
    return waypoints[static_cast<std::size_t>(previous)].closed ? -1 : previous;
}

// Both of the character's indices must be valid before this call, or `at` throws.
void WalkArea::PlaceCharacter(AmbientCharacter& character, bool alongSegment) const {
    const Vector3 from = waypoints.at(static_cast<std::size_t>(character.previousIndex)).position;
    const Vector3 to = waypoints.at(static_cast<std::size_t>(character.currentIndex)).position;
    const Vector3 d = to - from;
    Vector3 p = RandomPointAt(character.previousIndex);
    if (alongSegment) {
        // Shifts the point by a random share of the segment and keeps its sideways offset from the
        // disc, so people do not line up on the straight line between centres.
        p += d * Random::AmbientGenerator().Range(0.0f, 1.0f);
    }
    // The whole segment is passed as velocity, so its length depends on how far apart the
    // waypoints are; the clamp has to follow to bring the speed within the character's limits.
    character.SetVelocity(d);
    character.ClampSpeed();
    character.SetPosition(p);
    // Two waypoints at nearly the same point, under about 0.0001 apart, give no direction to look
    // in, so the heading falls back to identity.
    character.SetHeading(d.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(d, Vector3::Up())
                                                  : Quaternion::Identity());
}

std::string WalkArea::GetLabel() const {
    return fmt::format("Walk area {}", number);
}

void WalkArea::ComputeCentre() {
    Vector3 sum;
    for (const WalkWaypoint& waypoint : waypoints) {
        sum += waypoint.position;
    }
    // An empty area gets the origin instead of a division by zero.
    centre = waypoints.empty() ? Vector3::Zero() : sum / static_cast<float>(waypoints.size());
}

void WalkArea::DescribeFields(FieldTable<WalkArea>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("maxCharacters", &WalkArea::maxCharacters);
    fields.Add("waypoints", &WalkArea::waypoints);
    fields.Add("arrivalFactor", &WalkArea::arrivalFactor);
}
SITEWORK_COMPONENT(WalkArea);

} // namespace sitework
