// Reading a town's description: its cells, land, roads, sites and sounds, and the ground tiles its job sites lay.
#include "baker/town_layout.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile_table.h"

#include <algorithm>

namespace sitework::baker {
namespace {

/// `{sound, shots: [min, max]} ` or `{sound, loop: [min, max]}`, with `phases` (day, night or both), `reach` in
/// metres and `volume`.
AmbientEmitterSettings ReadSound(const ContentNode& node) {
    AmbientEmitterSettings settings;
    settings.clipPath = "audio/ambience/" + node["sound"].As<std::string>();
    const ContentNode* shots = node.Find("shots");
    const ContentNode* loop = node.Find("loop");
    // The two null tests are equal when both keys are given or neither is. Past this check exactly
    // one of the pointers is set, so the choices below may dereference `loop` when it is there and
    // `shots` otherwise.
    if ((shots == nullptr) == (loop == nullptr)) {
        node.Fail("plays either shots or a loop");
    }
    settings.emitterMode = loop ? AmbientEmitterSettings::kLoop : AmbientEmitterSettings::kOneShots;
    const Vector2 interval = ReadPair(loop ? *loop : *shots);
    settings.minInterval = interval.x;
    settings.maxInterval = interval.y;
    const std::string phases = node.Get<std::string>("phases", "both");
    // Day is bit 1 and night is bit 2, so both together make 3. An unknown word gives 0, which no
    // valid setting has, and the check below turns it into an error.
    settings.dayPhaseMask = phases == "day" ? 1 : phases == "night" ? 2 : phases == "both" ? 3 : 0;
    if (settings.dayPhaseMask == 0) {
        node.Fail("sounds by day, by night or both");
    }
    settings.maxDistance = node.Get<float>("reach", 100);
    settings.volume = node.Get<float>("volume", 1);
    return settings;
}

} // namespace

// Walks the object tree depth first, handing the same list down, so squares shared by several
// sites are entered once. The list is added to and not cleared, so one list can gather the tiles
// of several calls.
void CollectSiteTiles(std::span<const ContentNode> objects, const Matrix4x4& parent, std::vector<IntPoint>& tiles) {
    constexpr int kTile = static_cast<int>(GroundTileTable::kTileSize);
    for (const ContentNode& object : objects) {
        // An object's place is relative to its parent, so the matrices multiply from the root
        // down. The scale is fixed at one: a site's extent comes from its width and length alone.
        const Matrix4x4 placement =
            parent * Matrix4x4::TRS(object.Get<Vector3>("position", Vector3::Zero()),
                                    Quaternion::Euler(object.Get<Vector3>("rotation", Vector3::Zero())),
                                    Vector3::One());
        // A site that doesn't name `preparesGround` counts as preparing it. One that declines lays
        // no tiles itself, but its children are still visited below.
        if (const ContentNode* site = object.Find("JobSite"); site && site->Get<bool>("preparesGround", true)) {
            const int width = site->Get<int>("width", kTile);
            const int length = site->Get<int>("length", kTile);
            // Integer division keeps whole tiles only: with tiles of 25 m, a site of 60 by 30 gets
            // 2 across and 1 along. If either side is shorter than a tile, `across` is 0 and the
            // loops add nothing.
            const int across = width >= kTile && length >= kTile ? width / kTile : 0;
            for (int ix = 0; ix < across; ++ix) {
                for (int iz = 0; iz < length / kTile; ++iz) {
                    const Vector3 world =
                        placement.MultiplyPoint3x4(GroundTileTable::SiteSquareMiddle(across, length / kTile, ix, iz));
                    // On a turned site the squares don't line up with the grid, so the grid square
                    // in which the turned middle falls is the one taken.
                    const IntPoint tile = IntPoint::CellOf(world.x, world.z, GroundTileTable::kTileSize);
                    if (std::ranges::find(tiles, tile) == tiles.end()) {
                        tiles.push_back(tile);
                    }
                }
            }
        }
        if (const ContentNode* children = object.Find("children")) {
            CollectSiteTiles(children->Items(), placement, tiles);
        }
    }
}

// Sites and company sites must be read before the sounds, which are matched against both lists.
// `siteTiles` stays empty here; `CollectSiteTiles` works out such squares from a scene's objects.
Town ReadTown(const ContentNode& document) {
    document.ExpectKeys({"cells", "ground", "roads", "sites", "jobSites", "stages", "companySites", "hidden", "houses",
                         "trees", "lamps", "sounds"});
    Town town;
    const Vector2 first = ReadPair(document["cells"]["first"]);
    const Vector2 last = ReadPair(document["cells"]["last"]);
    // The pair's second number is the cell's row along z. Both ends are inclusive: first -2 and
    // last 1 make four cells along that axis, which is why `MaxX` and `MaxZ` add one.
    town.first = {static_cast<int>(first.x), static_cast<int>(first.y)};
    town.last = {static_cast<int>(last.x), static_cast<int>(last.y)};
    town.land = TownGround::Read(document["ground"]);
    for (const ContentNode& road : document["roads"].Items()) {
        town.roads.push_back({ReadPair(road["from"]), ReadPair(road["to"]), road["width"].As<float>()});
    }
    for (const ContentNode& site : document["sites"].Items()) {
        town.sites.push_back(Site{site["kind"].As<std::string>(), ReadPair(site["at"]), ReadPair(site["size"]),
                                  site["stage"].As<int>()});
    }
    if (const ContentNode* company = document.Find("companySites")) {
        for (const ContentNode& site : company->Items()) {
            town.companySites.push_back({site["kind"].As<std::string>(), site["number"].As<int>(), ReadPair(site["at"]),
                                         ReadPair(site["size"])});
            // The land of a company site is kept free like any other site's.
            town.sites.push_back({"company", ReadPair(site["at"]), ReadPair(site["size"]), 1});
        }
    }
    town.houseSpacing = document["houses"]["spacing"].As<float>();
    town.houseSetback = document["houses"]["setback"].As<float>();
    // A negative seed wraps round to a large unsigned one, -1 to 4294967295, and still gives a
    // repeatable sequence.
    town.houseSeed = static_cast<std::uint32_t>(document["houses"]["seed"].As<int>());
    if (const ContentNode* smoking = document["houses"].Find("smoking")) {
        town.smokingShare = smoking->As<float>();
    }
    town.treeCount = document["trees"]["count"].As<int>();
    town.treeSeed = static_cast<std::uint32_t>(document["trees"]["seed"].As<int>());
    town.lampSpacing = document["lamps"]["spacing"].As<float>();
    if (const ContentNode* sounds = document.Find("sounds")) {
        sounds->ExpectKeys({"sites", "places"});
        // Each site of a kind that has a sound gets it at its middle.
        if (const ContentNode* bySite = sounds->Find("sites")) {
            for (const ContentNode& entry : bySite->Entries()) {
                // Read once for each kind, before looking for sites, so a mistake in the entry is
                // reported even when the town has no site of that kind.
                const AmbientEmitterSettings settings = ReadSound(entry);
                for (const Site& site : town.sites) {
                    if (site.kind == entry.Key()) {
                        town.sounds.push_back({settings, site.at});
                    }
                }
                // Company sites stand in `town.sites` under the kind "company", so their own kind
                // can only be matched in this list.
                for (const CompanySite& site : town.companySites) {
                    if (site.kind == entry.Key()) {
                        town.sounds.push_back({settings, site.at});
                    }
                }
            }
        }
        if (const ContentNode* places = sounds->Find("places")) {
            for (const ContentNode& place : places->Items()) {
                town.sounds.push_back({ReadSound(place), ReadPair(place["at"])});
            }
        }
    }
    return town;
}

// Projects the point onto the road's line and clamps the share `t` to its ends. For a road from
// (0, 0) to (10, 0) and the point (13, 4), `t` is 1.3, clamped to 1, and the distance is 5,
// measured from the end; unclamped it would be 4. The two ends must differ, as their squared
// distance is the divisor.
float DistanceToRoad(const Road& road, Vector2 p) {
    const Vector2 d = road.to - road.from;
    const float t = std::clamp(Vector2::Dot(p - road.from, d) / Vector2::Dot(d, d), 0.0f, 1.0f);
    return (p - (road.from + d * t)).Magnitude();
}

} // namespace sitework::baker
