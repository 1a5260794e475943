// The places step: the prefab of each town's places, the areas of its stages and the spots where machines are put,
// and the lettering of its building plots' signs.
#include "baker/bake_steps.h"
#include "baker/town_layout.h"
#include "baker/town_places.h"
#include "engine_api/math/vector3.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework::baker {
namespace {

/// Metres between the spawn spots of a place, and kept free along its fence.
constexpr float kSpotSpacing = 9;
constexpr float kSpotMargin = 8;
/// The ground a spot holds free: a machine this wide and this long set down facing north, a tipper or a flatbed with
/// room round it.
constexpr float kSpotHoldWidth = 4;
constexpr float kSpotHoldLength = 11;
/// Metres between the points of an outline, so that it follows the rise of the land.
constexpr float kOutlineStep = 5;
/// The supplier's cargo spots: a block of columns and rows, metres apart, starting this far east of its middle and
/// this far in from its gate-side fence.
constexpr int kCargoSlotColumns = 5;
constexpr int kCargoSlotRows = 3;
constexpr float kCargoSlotStepX = 2.0f;
constexpr float kCargoSlotStepZ = 2.5f;
constexpr float kCargoSlotsFromMiddle = 8.0f;
constexpr float kCargoSlotsFromFence = 7.0f;
/// How far beyond its corners a place keeps track of the machines in it.
constexpr float kTrackingMargin = 20;
/// The spots stand a little over the pad, which lies this far over the ground.
constexpr float kSpotLift = kPadLift + 0.3f;
/// The hidden hard hats float this high, bobbing, between these distances from a road's side, and never within this
/// margin of the town's edge.
constexpr float kHiddenLift = 1.0f;
constexpr float kHiddenRoadGap = 3;
constexpr float kHiddenRoadReach = 12;
constexpr float kEdgeMargin = 40;
constexpr int kHiddenTries = 100000;

struct Place {
    std::string name;
    std::string kind;
    int stage = 1;
    Vector2 at;
    Vector2 size;
    /// The number of a company site, which its page offers for sale; 0 for the other places.
    int siteNumber = 0;
};

std::string_view PlaceKind(const Place& place) {
    if (place.kind == "depot") {
        return "Depot";
    }
    if (place.kind == "workshop") {
        return "Workshop";
    }
    if (place.kind == "gasstation") {
        return "FuelStation";
    }
    if (place.kind == "supplier") {
        return "Supplier";
    }
    return "StageYard"; // the company yard and the plots that open a stage
}

std::string Point(const Vector3& point) {
    return fmt::format("[{}, {}, {}]", point.x, point.y, point.z);
}

/// Whether the ground a spot holds and the footprint of a solid box of the town overlap, by the separating axes of
/// the two rectangles.
bool SpotMeetsBox(const Vector3& spot, const ColliderProxyRecord& box) {
    const Vector3 middle = box.position + box.rotation * Vector3::Scale(box.center, box.scale);
    const Vector3 x = box.rotation * Vector3(box.size.x * box.scale.x / 2, 0, 0);
    const Vector3 z = box.rotation * Vector3(0, 0, box.size.z * box.scale.z / 2);
    const Vector2 boxHalves[] = {{x.x, x.z}, {z.x, z.z}};
    const Vector2 spotHalves[] = {{kSpotHoldWidth / 2, 0}, {0, kSpotHoldLength / 2}};
    const Vector2 apart(middle.x - spot.x, middle.z - spot.z);
    for (const Vector2 axis : {boxHalves[0], boxHalves[1], spotHalves[0], spotHalves[1]}) {
        if (axis.Magnitude() < 1e-4f) {
            continue;
        }
        const Vector2 unit = axis.Normalized();
        float reach = 0;
        for (const Vector2 half : {boxHalves[0], boxHalves[1], spotHalves[0], spotHalves[1]}) {
            reach += std::abs(Vector2::Dot(half, unit));
        }
        if (std::abs(Vector2::Dot(apart, unit)) >= reach) {
            return false;
        }
    }
    return true;
}

/// A point of the town's land.
Vector3 OnGround(const Town& town, float x, float z) {
    return {x, GroundHeight(town, x, z), z};
}

/// The places of a description: its named sites, and the company's own sites, which are places from the start: their
/// ground is always there, and their pages offer them for sale once their stage is open.
std::vector<Place> ReadPlaces(const ContentNode& document) {
    std::vector<Place> places;
    for (const ContentNode& site : document["sites"].Items()) {
        if (const ContentNode* name = site.Find("name")) {
            places.push_back({name->As<std::string>(), site["kind"].As<std::string>(), site["stage"].As<int>(),
                              ReadPair(site["at"]), ReadPair(site["size"])});
        }
    }
    if (const ContentNode* company = document.Find("companySites")) {
        for (const ContentNode& site : company->Items()) {
            if (const ContentNode* name = site.Find("name")) {
                places.push_back({name->As<std::string>(), site["kind"].As<std::string>(), 1, ReadPair(site["at"]),
                                  ReadPair(site["size"]), site["number"].As<int>()});
            }
        }
    }
    return places;
}

/// Two rows of spots over a site's pad, kept off its fence and off what stands on the pad.
std::vector<Vector3> PadSpots(const Town& town, std::span<const ColliderProxyRecord> solids, const Vector2& at,
                              const Vector2& size) {
    std::vector<Vector3> spots;
    const Vector2 half = size * 0.5f;
    for (float z : {at.y - half.y / 3, at.y + half.y / 3}) {
        for (float x = at.x - half.x + kSpotMargin; x <= at.x + half.x - kSpotMargin; x += kSpotSpacing) {
            const Vector3 spot = OnGround(town, x, z) + Vector3(0, kSpotLift, 0);
            if (std::none_of(solids.begin(), solids.end(),
                             [&spot](const ColliderProxyRecord& box) { return SpotMeetsBox(spot, box); })) {
                spots.push_back(spot);
            }
        }
    }
    return spots;
}

/// The place's outline on the land, its points at most `kOutlineStep` apart, as a list of the scene files.
std::string Outline(const Town& town, const Place& place) {
    const Vector2 half = place.size * 0.5f;
    const Vector2 corners[] = {place.at + Vector2(-half.x, -half.y), place.at + Vector2(half.x, -half.y),
                               place.at + Vector2(half.x, half.y), place.at + Vector2(-half.x, half.y)};
    std::string outline;
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side];
        const Vector2 b = corners[(side + 1) % 4];
        const int steps = std::max(1, static_cast<int>(std::ceil((b - a).Magnitude() / kOutlineStep)));
        for (int i = 0; i < steps; ++i) {
            const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
            outline += (outline.empty() ? "" : ", ") + Point(OnGround(town, p.x, p.y));
        }
    }
    return outline;
}

/// What the shop sets down lands in a block on the pad beside the way in from the gate, clear of the machines'
/// spots; the spots are far enough apart for a pallet to be lifted from between two others.
std::string SupplierCargoSlots(const Town& town, const Place& place) {
    std::string slots;
    for (int column = 0; column < kCargoSlotColumns; ++column) {
        for (int row = 0; row < kCargoSlotRows; ++row) {
            const float x = place.at.x + kCargoSlotsFromMiddle + static_cast<float>(column) * kCargoSlotStepX;
            const float z =
                place.at.y - place.size.y * 0.5f + kCargoSlotsFromFence + static_cast<float>(row) * kCargoSlotStepZ;
            slots += fmt::format("\n        - {{position: {}}}", Point(OnGround(town, x, z) + Vector3(0, kPadLift, 0)));
        }
    }
    return slots;
}

/// The spots of the hidden hard hats: open land beside a road, clear of every site, found by driving and never in
/// anyone's way.
std::string CollectibleSpots(const Town& town, const ContentNode& hidden) {
    std::string spots;
    Dice dice(static_cast<std::uint32_t>(hidden["seed"].As<int>()));
    const int count = hidden["count"].As<int>();
    for (int placed = 0, tries = 0; placed < count && tries < kHiddenTries; ++tries) {
        const Vector2 p{dice.Range(town.MinX() + kEdgeMargin, town.MaxX() - kEdgeMargin),
                        dice.Range(town.MinZ() + kEdgeMargin, town.MaxZ() - kEdgeMargin)};
        const bool nearRoad = std::any_of(town.roads.begin(), town.roads.end(), [&p](const Road& road) {
            const float distance = DistanceToRoad(road, p);
            return distance > road.width / 2 + kHiddenRoadGap && distance < road.width / 2 + kHiddenRoadReach;
        });
        const bool onSite = std::any_of(town.sites.begin(), town.sites.end(),
                                        [&p](const Site& site) { return site.Contains(p, kHiddenRoadGap); });
        if (!nearRoad || onSite) {
            continue;
        }
        spots += fmt::format("\n    - {{position: {}}}", Point(OnGround(town, p.x, p.y) + Vector3(0, kHiddenLift, 0)));
        ++placed;
    }
    return spots;
}

} // namespace

std::string LocationsPrefab(const ContentNode& document, const std::string& sourceName,
                            std::span<const ColliderProxyRecord> solids) {
    const Town town = ReadTown(document);
    const std::vector<Place> places = ReadPlaces(document);
    std::string text = fmt::format("# Baked from {}: the town's places, the areas of the expansion stages and the "
                                   "spots where machines are put.\nname: Locations\nLocationManager:\n  priority: 20\n"
                                   "  locations:\n",
                                   sourceName);
    std::string spots;
    std::vector<Vector3> reveal(5, Vector3::Zero());
    for (const Place& place : places) {
        std::string poses;
        for (const Vector3& spot : PadSpots(town, solids, place.at, place.size)) {
            poses += fmt::format("\n        - {{position: {}}}", Point(spot));
            spots += fmt::format("\n    - {{position: {}}}", Point(spot));
        }
        const Vector3 centre = OnGround(town, place.at.x, place.at.y);
        if (place.kind == "plot" || place.kind == "yard") {
            reveal[static_cast<std::size_t>(std::clamp(place.stage, 1, 4))] = centre;
        }
        text += fmt::format("    - name: {}\n      kind: {}\n      requiredStage: {}\n      position: {}\n"
                            "      trackingRadius: {}\n      outline: [{}]\n      spawnPoses:{}\n",
                            place.name, PlaceKind(place), place.stage, Point(centre),
                            (place.size * 0.5f).Magnitude() + kTrackingMargin, Outline(town, place), poses);
        if (place.kind == "supplier") {
            text += "      cargoSlots:" + SupplierCargoSlots(town, place) + "\n";
        }
        if (place.siteNumber != 0) {
            text += fmt::format("      indicatorValue: {}\n", place.siteNumber);
        }
    }
    // A stage's plot that is no place of its own still has its pad's spots among the town's, so that a machine sent
    // to a job site on it lands there and not at the nearest named place. The first stage's plot is the company
    // building's, built over as its stages go.
    for (const ContentNode& site : document["sites"].Items()) {
        if (!site.Find("name") && site["kind"].As<std::string>() == "plot" && site["stage"].As<int>() > 1) {
            for (const Vector3& spot : PadSpots(town, solids, ReadPair(site["at"]), ReadPair(site["size"]))) {
                spots += fmt::format("\n    - {{position: {}}}", Point(spot));
            }
        }
    }
    text += "  spots:" + spots + "\n  stageAreas:\n";
    for (const ContentNode& area : document["stages"].Items()) {
        const Vector2 from = ReadPair(area["from"]);
        const Vector2 to = ReadPair(area["to"]);
        text += fmt::format("    - {{stageId: {}, bounds: [[{}, {}], [{}, {}], [{}, {}], [{}, {}]]}}\n",
                            area["stage"].As<int>(), from.x, from.y, to.x, from.y, to.x, to.y, from.x, to.y);
    }
    text += "  stageRevealPoints: [";
    for (std::size_t i = 0; i < reveal.size(); ++i) {
        text += (i ? ", " : "") + Point(reveal[i]);
    }
    text += "]\n  collectibleSpots:" + CollectibleSpots(town, document["hidden"]);
    text +=
        "\n  defaultCollectiblePrefab: locations/hard_hat_gold\n  springCollectiblePrefab: locations/hard_hat_spring\n"
        "  winterCollectiblePrefab: locations/hard_hat_winter\n  autumnCollectiblePrefab: locations/hard_hat_autumn\n";
    text += "children:\n";
    for (const Place& place : places) {
        // The panel's tap target covers the place a little over its pad; a trigger, so nothing runs into it.
        const Vector3 centre = OnGround(town, place.at.x, place.at.y);
        text += fmt::format("  - name: {} Panel\n    position: {}\n    LocationPanel: {{locationName: {}}}\n"
                            "    MeshFilter: {{}}\n    BoxCollider: {{size: [{}, 1, {}], isTrigger: true}}\n",
                            place.name, Point(centre), place.name, place.size.x, place.size.y);
    }
    return text;
}

namespace {

/// The lettering on the boards of the building plots' signs: the plot's name, or the text its `sign` names, in the
/// player's language, on the board's north face.
std::string SignsPrefab(const ContentNode& document, const std::string& sourceName) {
    const Town town = ReadTown(document);
    std::string text = fmt::format(
        "# Baked from {}: the lettering on the boards of the town's building plots.\nname: Plot Signs\nchildren:\n",
        sourceName);
    for (const ContentNode& site : document["sites"].Items()) {
        if (site["kind"].As<std::string>() != "plot") {
            continue;
        }
        const ContentNode* sign = site.Find("sign");
        if (!sign) {
            sign = site.Find("name");
        }
        const Vector2 at = PlotSignAt(ReadPair(site["at"]), ReadPair(site["size"]));
        if (!sign) {
            throw std::runtime_error(
                fmt::format("The plot whose sign stands at [{}, {}] has no name to show", at.x, at.y));
        }
        const std::string textName = sign->As<std::string>();
        // The board (content/world/models/plot_sign) is 3 m by 1.6 m about 2.4 m up, its face 5 cm north of its
        // middle and its posts behind it; the letters read from the north, 0.3 m tall, the longest name clear of the
        // board's edges.
        const Vector3 letters = Vector3(at.x, GroundHeight(town, at.x, at.y), at.y) + Vector3(0, 2.4f, 0.06f);
        text += fmt::format("  - name: {} Sign\n    position: {}\n    rotation: [0, 180, 0]\n"
                            "    TextMesh: {{color: \"#2A2B2E\", anchor: Center, fontSize: 48, characterSize: 0.062}}\n"
                            "    SignLettering: {{textName: {}}}\n",
                            textName, Point(letters), textName);
    }
    return text;
}

} // namespace

void BakeLocations(BakeContext& context) {
    // The places come with the town's cells (BakeWorld): their spots are laid clear of what the town builds.
    BakeTownPrefabs(context, "signs", SignsPrefab);
}

} // namespace sitework::baker
