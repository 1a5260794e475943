// Which kind of ground each of the world's ground colliders is, read once from the colliders' names when the game scene
// loads, so that a wheel can ask what it rolls on: 1 road, 2 grass, 3 loose gravel, dirt or sand.
#include "ground/surfaces/ground_kind_registry.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/wheel_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <typeinfo>

namespace sitework {

namespace {

// Build files the box colliders below the holder in a static map keyed by the collider's address,
// and GetKind answers from that map without reading a name again. Awake empties the map, so Build
// has to run after it or its entries are lost. IsGroundSlab asks the object hierarchy instead and
// works before Build has run.
constexpr std::string_view kRoadWord = "road";
constexpr std::string_view kGrassWord = "grass";
constexpr std::array<std::string_view, 3> kLooseWords{"gravel", "dirt", "sand"};

} // namespace

void GroundKindRegistry::Awake() {
    ManagedBehaviour::Awake();
    instance = this;
    kinds.clear();
}

void GroundKindRegistry::OnDestroy() {
    // Awake of a later registry takes over the instance; the older one, destroyed after that, must
    // leave the newer one's entries alone.
    if (instance.Get() == this) {
        instance = nullptr;
        kinds.clear();
    }
    ManagedBehaviour::OnDestroy();
}

std::int32_t GroundKindRegistry::KindOfName(std::string_view name) {
    std::string lower(name);
    // Through unsigned char, because std::tolower is undefined for a negative char, as a non-ASCII
    // byte can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The order settles names that hold several words: "Grass Road" gives 1, since road is looked
    // for before grass.
    if (lower.find(kRoadWord) != std::string::npos) {
        return kRoad;
    }
    if (lower.find(kGrassWord) != std::string::npos) {
        return kGrass;
    }
    for (const std::string_view word : kLooseWords) {
        if (lower.find(word) != std::string::npos) {
            return kLoose;
        }
    }
    // A name with none of the words counts as road, so a filed collider never reads as kUnknown.
    return kRoad;
}

void GroundKindRegistry::Build() {
    const Ref<GameObject> holder = GameObject::Find(kHolderName);
    if (!holder) {
        Log::Error("The scene has no '{}' to read the ground kinds from", kHolderName);
        return;
    }
    for (const Ref<BoxCollider>& collider : holder->GetComponentsInChildren<BoxCollider>()) {
        kinds[collider.Get()] = KindOfName(collider->GetGameObject().Name());
    }
}

std::int32_t GroundKindRegistry::GetKind(const Collider* collider) {
    // Null is tested first because typeid of a dereferenced null pointer throws. The type must
    // match exactly: a class derived from BoxCollider gives kUnknown too.
    if (!collider || typeid(*collider) != typeid(BoxCollider)) {
        return kUnknown;
    }
    const auto found = kinds.find(collider);
    return found != kinds.end() ? found->second : kUnknown;
}

bool GroundKindRegistry::IsGroundSlab(const Collider& collider) {
    return typeid(collider) == typeid(BoxCollider) && collider.GetComponentInParent<GroundKindRegistry>(true);
}

std::int32_t GroundKindRegistry::GetKind(const WheelHit& hit) {
    return GetKind(hit.collider.Get());
}

void GroundKindRegistry::DescribeFields(FieldTable<GroundKindRegistry>& fields) {
    fields.Inherit<ManagedBehaviour>();
}

SITEWORK_COMPONENT(GroundKindRegistry);

} // namespace sitework
