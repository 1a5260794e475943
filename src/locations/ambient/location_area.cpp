// The town's people about one part of the world: a pool of pedestrians put on the walk areas below this object near the
// machine in the player's hands, where the camera does not see them appear; kept apart, out of the machines' way and
// out of the places closed to them, shown only while the camera can see them, and given back to the pool when they
// leave by an exit or fall out of range or out of sight.
#include "locations/ambient/location_area.h"

#include "audio/core/audio_manager.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/math/flat_vector.h"
#include "locations/ambient/ambient_character.h"
#include "locations/ambient/walk_area.h"
#include "locations/job_sites/job_site_registry.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"

#include <algorithm>

namespace sitework {
namespace {

/// How far ahead a walker looks for a machine in its way (m).
constexpr float kLookAhead = 2;

// Extents are half sizes and the edges count as inside: with the centre at x 10 and an extent of
// 2, x from 8 to 12 passes. Height is ignored, so a point above or below the box is inside too.
bool InsideXZ(const Bounds& bounds, const Vector3& p) {
    return std::abs(p.x - bounds.center.x) <= bounds.extents.x && std::abs(p.z - bounds.center.z) <= bounds.extents.z;
}

/// Whether the segment from `a` to `b` touches the rectangle of `bounds` in the ground plane.
bool SegmentTouchesXZ(const Bounds& bounds, const Vector3& a, const Vector3& b) {
    // Five points are tested, both ends included. For a look-ahead of 2 m they lie 0.5 m apart, so
    // a longer look-ahead needs more samples to keep that spacing.
    constexpr int kSamples = 4;
    for (int i = 0; i <= kSamples; ++i) {
        if (InsideXZ(bounds, Vector3::LerpUnclamped(a, b, static_cast<float>(i) / kSamples))) {
            return true;
        }
    }
    return false;
}

/// The bounds of a machine's solid parts.
std::optional<Bounds> MachineBounds(const Machine& machine) {
    // Stays empty when the machine has no live solid collider, so the caller can tell no box from
    // a box of no size.
    std::optional<Bounds> bounds;
    for (const Ref<Collider>& collider : machine.GetSolidColliders()) {
        if (!collider) {
            continue;
        }
        // The first collider gives the starting box. Growing a default box instead would stretch
        // the result to take in the default's own centre.
        if (!bounds) {
            bounds = collider->GetBounds();
        } else {
            bounds->Encapsulate(collider->GetBounds());
        }
    }
    return bounds;
}

} // namespace

// May be called any number of times: Tick and Spawn both call it first, so either works before the
// other has run. The base Init runs on each call, the rest of the setup once.
void LocationArea::Init() {
    ManagedBehaviour::Init();
    if (initialised) {
        return;
    }
    initialised = true;
    // The ambience hears the crowd near the camera.
    AudioManager::SetCharacterSource({this, &LocationArea::GetNearCharacterCount});
    // The job sites at work keep the people off their objects.
    JobSiteRegistry::SetExclusions(this);
    walkAreas = GetGameObject().GetComponentsInChildren<WalkArea>(true);
    if (walkAreas.empty()) {
        Log::Warning(*this, "The people of {} have no walk area", GetGameObject().Name());
    }
    // The number equals the index in `walkAreas`, so GetWalkArea finds a walk area again by its
    // number. The centres must be known before the first Tick, which measures range from them.
    for (std::size_t i = 0; i < walkAreas.size(); ++i) {
        walkAreas[i]->number = static_cast<std::int32_t>(i);
        walkAreas[i]->ComputeCentre();
    }
    // Only a warning: without prefabs TakeCharacter comes back empty once the pool is used up, and
    // Spawn then stops.
    if (prefabs.empty()) {
        Log::Warning(*this, "The people of {} have no one to show", GetGameObject().Name());
    }
}

// An index out of range gives an empty reference: with three walk areas, 0 to 2 are valid and -1
// or 3 give nothing.
const Ref<WalkArea> LocationArea::GetWalkArea(std::int32_t index) const {
    if (index < 0 || index >= WalkAreaCount()) {
        return {};
    }
    return walkAreas[static_cast<std::size_t>(index)];
}

// Outside the game or while it is paused nothing is ticked, so the spawn timer stands still along
// with the people.
void LocationArea::Update() {
    if (!GameFlags::IsInGame() || GameFlags::IsPaused()) {
        return;
    }
    Tick(Time::DeltaTime());
}

// The order matters: blockers are gathered first because both KeepClear and Spawn read them,
// people are moved or released next, then the gaps are filled, and only then are the near count
// and visibility taken from the final positions.
void LocationArea::Tick(float dt) {
    Init();
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    // The centre of activity is the player's machine, without one the camera, and without a camera
    // this object itself.
    const Vector3 focus = machine                            ? machine->GetPosition()
                          : GameCameraController::Instance() ? GameCameraController::GetCameraPosition()
                                                             : GetTransform().Position();
    UpdateBlockers(focus);
    const float activeSqr = activeRadius * activeRadius;
    for (const Ref<WalkArea>& walkArea : walkAreas) {
        if (!walkArea) {
            continue;
        }
        // Range is judged by the middle of the walk area, not by each walker, so a whole area
        // lives or is emptied together. Squared distances are compared to spare the root: 180 m
        // becomes 32400.
        const bool alive = FlatVector::SqrDistanceXZ(walkArea->centre, focus) < activeSqr;
        if (!alive) {
            // Out of range: everyone on it goes back to the pool.
            ReleaseSubArea(*walkArea);
            continue;
        }
        // Both passes come before the stepping, so the avoidance, stops and turns they set are in
        // place when the characters move in this frame.
        Separate(*walkArea);
        KeepClear(*walkArea, blockers);
        // A copy, because a step can take a character into another walk area or out of the world,
        // which changes the list being walked.
        const std::vector<Ref<AmbientCharacter>> walking = walkArea->GetCharacters();
        for (const Ref<AmbientCharacter>& character : walking) {
            if (character && character->GetGameObject().IsActiveSelf()) {
                character->Step(dt);
            }
        }
    }
    const auto count = static_cast<std::int32_t>(characters.size());
    // Below the target the whole shortfall is asked for at once; from the target up to the
    // maximum, one more per interval. With 6 and 10, three people out call for 3 more, while six
    // or more wait for the timer. The timer advances only in that second case.
    if (count < maxCount) {
        if (targetCount > count) {
            Spawn(targetCount - count);
        } else if ((spawnTimer += dt) > spawnInterval) {
            // Subtracting instead of clearing keeps the remainder: a timer of 4.01 s with an
            // interval of 4 s goes on from 0.01 s.
            spawnTimer -= spawnInterval;
            Spawn(1);
        }
    }
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (!characters.empty()) {
        // The list may have shrunk since the last frame; the modulo brings the cursor back into
        // range. One check a frame means that with eight people each has a turn about every eighth
        // frame.
        occlusionCursor = (occlusionCursor + 1) % characters.size();
        if (const Ref<AmbientCharacter> checked = characters[occlusionCursor]) {
            checked->CheckOcclusion();
        }
    }
    // Counted once here and kept, so GetNearCharacterCount only hands out a number. Without a
    // camera it is 0.
    nearCount = 0;
    const float nearSqr = nearRange * nearRange;
    for (const Ref<AmbientCharacter>& character : characters) {
        if (camera && character && character->GetGameObject().IsActiveSelf() &&
            (character->Position() - GameCameraController::GetCameraPosition()).SqrMagnitude() < nearSqr) {
            ++nearCount;
        }
    }
    for (const Ref<AmbientCharacter>& character : characters) {
        if (character) {
            // The test sphere, 1 m in radius and centred 0.8 m up, reaches from 0.2 m below the
            // feet to 1.8 m above them. Without a camera everyone is shown.
            character->SetShown(
                !camera || camera->GetFrustum().IsSphereVisibleVec(character->Position() + Vector3(0, 0.8f, 0), 1));
        }
    }
}

// Rebuilt from nothing each frame, since machines move and exclusions come and go. Machines and
// exclusions end up in one list and are treated alike by KeepClear.
void LocationArea::UpdateBlockers(const Vector3& focus) {
    blockers.clear();
    hasControlled = false;
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<Machine> controlled = FleetManager::GetCurrentMachine();
    const float activeSqr = activeRadius * activeRadius;
    if (fleet) {
        for (const MachineRecord& record : fleet->records) {
            if (!record.IsInWorld() || !record.machine ||
                FlatVector::SqrDistanceXZ(record.machine->GetPosition(), focus) >= activeSqr) {
                continue;
            }
            if (const auto bounds = MachineBounds(*record.machine)) {
                blockers.push_back(*bounds);
                // The player's machine stays among the blockers, and its box is also remembered so
                // that IsPointBlocked can pick it out.
                if (record.machine == controlled) {
                    controlledBounds = *bounds;
                    hasControlled = true;
                }
            }
        }
    }
    for (const Bounds& exclusion : exclusions) {
        if (FlatVector::SqrDistanceXZ(exclusion.center, focus) < activeSqr) {
            blockers.push_back(exclusion);
        }
    }
}

void LocationArea::Separate(WalkArea& walkArea) {
    const std::vector<Ref<AmbientCharacter>>& walking = walkArea.GetCharacters();
    for (std::size_t i = 0; i < walking.size(); ++i) {
        // Starting at i + 1 visits each pair once and never pairs a walker with itself; both sides
        // are pushed in the same visit.
        for (std::size_t j = i + 1; j < walking.size(); ++j) {
            AmbientCharacter* a = walking[i].Get();
            AmbientCharacter* b = walking[j].Get();
            if (!a || !b) {
                continue;
            }
            // The squares of the two radii are added: with 0.5 m each that is 0.5, so two walkers
            // react when closer than about 0.71 m.
            const float reach = a->personalRadius * a->personalRadius + b->personalRadius * b->personalRadius;
            if (FlatVector::SqrDistanceXZ(a->Position(), b->Position()) < reach) {
                // Added to, not set, so a walker in a crowd gathers a push from each close
                // neighbour. Positions do not change here, so the order of the pairs does not
                // affect who is close.
                a->avoidance += a->Flee(b->Position());
                b->avoidance += b->Flee(a->Position());
                a->avoiding = b->avoiding = true;
            }
        }
    }
}

void LocationArea::KeepClear(WalkArea& walkArea, const std::vector<Bounds>& obstacles) {
    // A copy, because releasing someone below may change the walk area's own list during the loop.
    const std::vector<Ref<AmbientCharacter>> walking = walkArea.GetCharacters();
    for (const Bounds& obstacle : obstacles) {
        for (auto it = walking.rbegin(); it != walking.rend(); ++it) {
            const Ref<AmbientCharacter>& character = *it;
            if (!character || !character->GetArea()) {
                continue;
            }
            // Whoever a machine has come upon goes, the one in the player's hands too: it may drive onto a pavement
            // faster than anyone turns away, and no one is left standing in its bed. Only placing people is let off
            // the box of the machine in the player's hands (`IsPointBlocked`).
            const Vector3 at = character->Position();
            if (InsideXZ(obstacle, at)) {
                ReleaseCharacter(*character);
                continue;
            }
            const Vector3 ahead = at + character->GetTransform().Forward() * kLookAhead;
            if (SegmentTouchesXZ(obstacle, at, ahead)) {
                // The old speed is dropped before the turn, and the new target is picked last,
                // when the character is already set on its way back.
                character->SetVelocity(Vector3::Zero());
                character->TurnAround();
                character->SetTarget();
            }
        }
    }
}

// Reads the blockers of the last UpdateBlockers call, so the answer is as fresh as the last Tick.
bool LocationArea::IsPointBlocked(const Vector3& point) const {
    for (const Bounds& blocker : blockers) {
        if (blocker.Contains(point) || InsideXZ(blocker, point)) {
            // The remembered box is a copy of the one in the list, so the centres match exactly.
            // The loop goes on instead of returning, because another blocker may cover the same
            // point.
            if (hasControlled && blocker.center == controlledBounds.center) {
                continue;
            }
            return true;
        }
    }
    return false;
}

// With the default distances, a point 20 m from the camera is refused, one at 50 m is accepted
// only outside the view, and one at 100 m is accepted even in view.
bool LocationArea::SightlessPoint(const Vector3& point) const {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (!camera) {
        return true;
    }
    const Vector3 from = GameCameraController::GetCameraPosition();
    const float sqr = (point - from).SqrMagnitude();
    if (sqr < minSpawnDistance * minSpawnDistance) {
        return false;
    }
    return sqr > viewTestDistance * viewTestDistance ||
           !camera->GetFrustum().IsSphereVisibleVec(point + Vector3(0, 0.8f, 0), 1);
}

int LocationArea::Spawn(int count) {
    Init();
    int placed = 0;
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    const Vector3 focus = machine ? machine->GetPosition() : GetTransform().Position();
    for (int n = 0; n < count; ++n) {
        // Gathered anew for each person, so that fullness and occupied waypoints are seen as they
        // stand after the previous placement. A walk area enters once per free waypoint, which
        // gives one with many free waypoints more chances.
        std::vector<std::pair<Ref<WalkArea>, std::int32_t>> candidates;
        for (const Ref<WalkArea>& walkArea : walkAreas) {
            if (!walkArea || walkArea->IsFull() ||
                FlatVector::SqrDistanceXZ(walkArea->centre, focus) >= activeRadius * activeRadius) {
                continue;
            }
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(walkArea->waypoints.size()); ++i) {
                const WalkWaypoint& waypoint = walkArea->waypoints[static_cast<std::size_t>(i)];
                if (waypoint.spawnable && !waypoint.occupied && !IsPointBlocked(waypoint.position) &&
                    SightlessPoint(waypoint.position)) {
                    candidates.emplace_back(walkArea, i);
                }
            }
        }
        // No free place now means none for the rest of the count either, so the round ends and the
        // return value may be below `count`.
        if (candidates.empty()) {
            break;
        }
        const auto& [walkArea, index] = candidates[static_cast<std::size_t>(
            Random::AmbientGenerator().Range(0, static_cast<int>(candidates.size())))];
        const Ref<AmbientCharacter> character = TakeCharacter();
        if (!character) {
            break;
        }
        character->GetGameObject().SetActive(true);
        // Listed before its own Spawn, because ReleaseCharacter finds people only in this list.
        characters.push_back(character);
        character->Spawn(*walkArea, *this, index);
        ++placed;
    }
    return placed;
}

// Takes from the pool first, the latest returned first, and drops entries whose object is gone.
// Only when the pool is empty is a random prefab instantiated; Setup and a new id are given then,
// so a reused character is not set up again.
Ref<AmbientCharacter> LocationArea::TakeCharacter() {
    while (!pool.empty()) {
        const Ref<AmbientCharacter> character = pool.back();
        pool.pop_back();
        if (character) {
            return character;
        }
    }
    if (prefabs.empty()) {
        return {};
    }
    const Ref<AmbientCharacter> prefab =
        prefabs[static_cast<std::size_t>(Random::AmbientGenerator().Range(0, static_cast<int>(prefabs.size())))];
    if (!prefab) {
        return {};
    }
    const Ref<AmbientCharacter> character = Instantiate(prefab, Ref<Transform>(&GetTransform()));
    character->Setup(nextId++);
    return character;
}

// Found by address among those who are out. Since the entry is erased first, a second release of
// the same character does nothing and cannot put it into the pool twice. Callers looping over
// `characters` must loop over a copy.
void LocationArea::ReleaseCharacter(AmbientCharacter& character) {
    const auto found = std::find_if(characters.begin(), characters.end(),
                                    [&](const Ref<AmbientCharacter>& c) { return c.Get() == &character; });
    if (found == characters.end()) {
        return;
    }
    characters.erase(found);
    character.Deactivate();
    pool.push_back(&character);
}

void LocationArea::ReleaseSubArea(WalkArea& subArea) {
    // A copy, as each release may shorten the list. The release goes through each character's own
    // owner, since ReleaseCharacter ignores people it did not spawn.
    const std::vector<Ref<AmbientCharacter>> leaving = subArea.GetCharacters();
    for (auto character = leaving.rbegin(); character != leaving.rend(); ++character) {
        if (*character && (*character)->GetOwner()) {
            (*character)->GetOwner()->ReleaseCharacter(**character);
        }
    }
}

void LocationArea::ReleaseAll() {
    const std::vector<Ref<AmbientCharacter>> leaving = characters;
    for (const Ref<AmbientCharacter>& character : leaving) {
        if (character) {
            ReleaseCharacter(*character);
        }
    }
}

void LocationArea::AddExclusion(const Bounds& bounds) {
    // Equal bounds are kept once, so a single RemoveExclusion opens the place again however often
    // it was added.
    if (std::find(exclusions.begin(), exclusions.end(), bounds) != exclusions.end()) {
        return;
    }
    exclusions.push_back(bounds);
    // People are cleared by a circle around the centre with the longer half side as radius: for
    // half sides of 5 m and 3 m, someone 4 m out across the short side goes as well. KeepClear
    // applies the box itself from the next Tick on.
    const float reach = std::max(bounds.extents.x, bounds.extents.z);
    const std::vector<Ref<AmbientCharacter>> present = characters;
    for (const Ref<AmbientCharacter>& character : present) {
        if (character && FlatVector::SqrDistanceXZ(character->Position(), bounds.center) < reach * reach) {
            ReleaseCharacter(*character);
        }
    }
}

// Bounds that were never added are ignored. The blockers still hold the box until the next Tick
// rebuilds them.
void LocationArea::RemoveExclusion(const Bounds& bounds) {
    std::erase(exclusions, bounds);
}

void LocationArea::AddExclusion(std::int32_t /*areaId*/, const Bounds& bounds) {
    AddExclusion(bounds);
}

void LocationArea::RemoveExclusion(std::int32_t /*areaId*/, const Bounds& bounds) {
    RemoveExclusion(bounds);
}

void LocationArea::OnDestroy() {
    // Clears the registration only while it is still this object's, so that another object
    // registered since then keeps its place.
    if (JobSiteRegistry::GetExclusions() == this) {
        JobSiteRegistry::SetExclusions(nullptr);
    }
    ManagedBehaviour::OnDestroy();
}

// Lists the tuning values only; the people, the pool, the blockers and the timer are running state
// and stay out.
void LocationArea::DescribeFields(FieldTable<LocationArea>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("prefabs", &LocationArea::prefabs);
    fields.Add("targetCount", &LocationArea::targetCount);
    fields.Add("maxCount", &LocationArea::maxCount);
    fields.Add("spawnInterval", &LocationArea::spawnInterval);
    fields.Add("activeRadius", &LocationArea::activeRadius);
    fields.Add("minSpawnDistance", &LocationArea::minSpawnDistance);
    fields.Add("viewTestDistance", &LocationArea::viewTestDistance);
    fields.Add("nearRange", &LocationArea::nearRange);
}
SITEWORK_COMPONENT(LocationArea);

} // namespace sitework
