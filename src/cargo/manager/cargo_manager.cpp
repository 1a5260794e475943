// The one place that knows every cargo piece of the world: the registry of cargo types and of pieces, the store of
// pieces kept as numbers, and the buying, delivering, storing and selling of cargo with the money it moves.
#include "cargo/manager/cargo_manager.h"

#include "career/finance/economy_manager.h"
#include "career/save/save_file_store.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_holder.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "cargo/receivers/i_cargo_receiver.h"
#include "data/config/game_options.h"
#include "data/datafile/data_file_section.h"
#include "data/save/save_section_writers.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/meshes/procedural_meshes.h"
#include "foundation/physics/box_probe_queries.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// The markers over the loose pieces go 0.2 m up in 2 s of game time and down again, about their pieces' middles.
constexpr float kMarkerBobRate = 0.1f;
constexpr float kMarkerBobRange = 0.2f;
/// Pieces of this kind never carry a marker.
constexpr std::int32_t kUnmarkedKind = 2;

constexpr std::string_view kCargoRootName = "Cargo";
/// Metres: the free-place probe starts this far above the top of the box and stops this short of its foot.
constexpr float kProbeLift = 2.0f;
constexpr float kProbeSweepGap = 0.1f;

// The round markers over loose pieces when the content gives no frames: pale yellow, and green for the piece that
// the hook would take.
constexpr int kMarkerSegments = 16;
constexpr float kMarkerRadius = 0.5f;
constexpr Color32 kOtherMarkerColor{248, 255, 122, 255};
constexpr Color32 kTargetMarkerColor{41, 255, 69, 255};

} // namespace

/// The cargo types as the economy prices them. The economy's market changes move the price factors here.
class CargoManager::EconomyCargo final : public IEconomyCargo {
public:
    // The list is filled once here and no method adds to it or takes from it, so the pointers that
    // the two lookups hand out stay valid for as long as this object lives.
    explicit EconomyCargo(const std::vector<CargoDefinition>& definitions) {
        for (const CargoDefinition& definition : definitions) {
            pricing.push_back({definition.name, definition.price, definition.priceFactor, definition.cells.x,
                               definition.cells.y, definition.cells.z, definition.category, definition.requiredStage});
        }
    }
    // A linear search by exact name; of two types with one name the first wins, and an unknown
    // name gives null.
    CargoPricing* FindDefinition(std::string_view name) override {
        const auto found =
            std::find_if(pricing.begin(), pricing.end(), [name](const CargoPricing& p) { return p.name == name; });
        return found != pricing.end() ? &*found : nullptr;
    }
    // Hands out pointers into the list itself and not copies, so a factor changed through one of
    // them is what the next FindDefinition reads.
    std::vector<CargoPricing*> Definitions() override {
        std::vector<CargoPricing*> all;
        for (CargoPricing& entry : pricing) {
            all.push_back(&entry);
        }
        return all;
    }

private:
    std::vector<CargoPricing> pricing;
};

EngineStatic<Action> CargoManager::autoSaveRequest;

// Constructor and destructor are defined here because the header only forward-declares
// CargoInstance, and destroying the vector of unique pointers needs the complete type.
CargoManager::CargoManager() = default;
CargoManager::~CargoManager() = default;

// The content's definitions must be filled in by now, as the economy's list is built from them
// once, here. Before this GetPricing finds no list and returns null.
void CargoManager::Awake() {
    Manager<CargoManager>::Awake();
    LocationManager::SetCargo(this);
    economyCargo = std::make_shared<EconomyCargo>(definitions);
    EconomyManager::Get().SetCargo(economyCargo);
}

void CargoManager::OnDestroy() {
    // Only the manager that is still registered takes itself out; one that went in since then
    // keeps its place.
    if (LocationManager::GetCargo().Get() == this) {
        LocationManager::SetCargo(nullptr);
    }
    EconomyManager::Get().SetCargo(nullptr);
    Manager<CargoManager>::OnDestroy();
}

// Starts with an empty registry and an empty store, then registers the two save writers and the
// two frame callbacks. The saved pieces come later, through LoadFromSave or LoadRecords.
Routine CargoManager::OnInitialize() {
    pieces.clear();
    index.clear();
    store = {};
    // The list is built when the writer runs, not now, so the save holds the pieces as they are at
    // that moment, one record each.
    piecesWriter = SaveSectionWriters::Register(SaveSection::CargoPieces, [this](DataFileSection& section) {
        for (const CargoRecord& record : BuildSaveList()) {
            section.Add(record);
        }
    });
    // The store is read through the manager when the writer runs, so sales and purchases made
    // after this registration are in the save.
    storeWriter =
        SaveSectionWriters::Register(SaveSection::CargoStore, [this](DataFileSection& section) { section.Add(store); });
    SetHookMarkerColor(kHookMarkerIdleColor);
    BuildMarkerMeshes();
    AddUpdate({this, &CargoManager::OnUpdate});
    AddLateUpdate({this, &CargoManager::OnLateUpdate});
    co_return;
}

Routine CargoManager::Deactivate() {
    // The game scene is kept for the next game, which starts its pieces afresh from its save: objects left behind
    // now would stand beside those it makes.
    ClearAll();
    co_return;
}

// ---- Streaming ----------------------------------------------------------------------------------------------------

void CargoManager::OnUpdate() {
    // Runs in the update and so before the late update, where the markers are drawn.
    streaming.SupervisePieces();
}

// Does nothing until a crane hook has switched the markers on. The motion is then worked out once
// per call and shared by all pieces, so their markers bob and turn in step.
void CargoManager::DrawPieceMarkers() {
    if (!showPieceMarkers) {
        return;
    }
    // PingPong runs from 0 to 0.2 and back, and half the range is taken off to centre it. At 1 s
    // this gives 0.1 - 0.1 = 0, at 2 s +0.1, at 3 s 0 again and at 4 s -0.1.
    markerBob.y = Mathf::PingPong(Time::Now() * kMarkerBobRate, kMarkerBobRange) - kMarkerBobRange * 0.5f;
    // The turn builds up by one step per call; with the default step of one degree a full turn
    // takes 360 calls. Normalizing each time keeps rounding errors from piling up until the
    // quaternion is no longer a rotation.
    markerRotation = (markerRotation * markerRotationStep).Normalized();
    // Checked after the motion, which therefore goes on while the player's option hides the
    // markers.
    if (!GameOptions::GetCargoMarkers() || !previewMaterial) {
        return;
    }
    for (const std::unique_ptr<CargoInstance>& instance : pieces) {
        // This has to come before the component is dereferenced below: a piece that is only a
        // record has none.
        if (!instance->IsLive()) {
            continue;
        }
        const CargoComponent& piece = *instance->component;
        // Only pieces free to be picked up are marked: nothing may cover them, and they may not
        // hang on a hook, be strapped down or be attached to something.
        if (!piece.IsUncovered() || piece.IsHooked() || piece.IsSecured() || piece.IsAttached() ||
            piece.GetKind() == kUnmarkedKind) {
            continue;
        }
        // A rack piece is marked only while it has its own rack and that rack is active.
        if (piece.GetKind() == CargoRecord::kRackKind && !(piece.GetOwnRack() && piece.GetOwnRack()->IsActive())) {
            continue;
        }
        const std::shared_ptr<Mesh>& mesh = piece.IsTargeted() ? targetMarkerMesh : otherMarkerMesh;
        if (!mesh) {
            continue;
        }
        // The marker point is given in the piece's own space and turned into a world point first.
        // The bob is added after that, so it stays vertical even when the piece lies tilted.
        const Vector3 point = piece.GetTransform().TransformPoint(piece.markerOffset) + markerBob;
        // The marker takes its scale from the piece but its rotation from the shared turn, so it
        // spins independently of how the piece lies.
        Graphics::DrawMesh(mesh, Matrix4x4::TRS(point, markerRotation, piece.size), previewMaterial);
    }
}

// ---- Types --------------------------------------------------------------------------------------------------------

const CargoDefinition* CargoManager::FindDefinition(std::string_view name) const {
    // Returns a pointer into the definitions, which holds only while that vector is not changed.
    // The first type with the name wins.
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [name](const CargoDefinition& definition) { return definition.name == name; });
    return found != definitions.end() ? &*found : nullptr;
}

const CargoDefinition* CargoManager::GetDefinition(std::string_view name) const {
    const CargoDefinition* definition = FindDefinition(name);
    if (!definition) {
        Log::Info("No cargo type is called {}", name);
    }
    return definition;
}

CargoPricing* CargoManager::GetPricing(std::string_view name) {
    return economyCargo ? economyCargo->FindDefinition(name) : nullptr;
}

float CargoManager::GetPriceFactor(std::string_view name) {
    const CargoPricing* pricing = GetPricing(name);
    // The neutral factor lets callers multiply by the result without checking for an unknown type
    // first.
    return pricing ? pricing->priceFactor : 1.0f;
}

Transform& CargoManager::GetCargoRoot() {
    // Made on first use, so that pieces have a common parent without the scene having to provide
    // one.
    if (!cargoRoot) {
        cargoRoot = GameObject::Create(std::string(kCargoRootName)).GetTransform();
    }
    return *cargoRoot;
}

// ---- Pieces -------------------------------------------------------------------------------------------------------

CargoInstance& CargoManager::AddInstance(CargoRecord record) {
    // The id is copied out first because the record is moved into the instance below, while the
    // index still needs the key afterwards.
    const std::string id = record.id;
    // An id that is already registered returns the existing instance and drops the given record.
    // Ids therefore stay unique, and of two saved records with one id the first counts.
    if (const auto found = index.find(id); found != index.end()) {
        return *found->second;
    }
    // Each instance is allocated on its own, so the raw pointers in the index stay valid when the
    // vector grows or closes a gap.
    pieces.push_back(std::make_unique<CargoInstance>(std::move(record)));
    index.emplace(id, pieces.back().get());
    return *pieces.back();
}

void CargoManager::UpdateLocations(CargoInstance& instance) {
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        locations->UpdateCargoLocations(instance);
    }
}

// Draws ids until one is not in the index. The id is not reserved: it counts as taken only once a
// piece has been registered with it.
std::string CargoManager::GeneratePieceId() const {
    std::string id;
    do {
        id = Guid::NewGuid().ToString();
    } while (index.contains(id));
    return id;
}

std::string CargoManager::CreateInstance(const std::string& name, const std::string& id, const std::string& stepId,
                                         const std::string& missionTag, const Vector3& position,
                                         const Quaternion& rotation, float materialAmount) {
    // An empty id skips the lookup and always leads to a new piece. When a piece is found, its
    // name and material amount stay as they are and the ones passed in are not used.
    if (const Ref<CargoInstance> existing = id.empty() ? Ref<CargoInstance>() : FindPiece(id)) {
        if (!stepId.empty()) {
            existing->record.BindToMission(missionTag, stepId);
        }
        existing->record.position = position;
        existing->record.rotation = rotation;
        return id;
    }
    CargoRecord record;
    record.name = name;
    record.id = id.empty() ? GeneratePieceId() : id;
    record.position = position;
    record.rotation = rotation;
    record.materialAmount = materialAmount;
    // The step decides the binding: a mission tag that comes without a step is ignored.
    if (!stepId.empty()) {
        record.BindToMission(missionTag, stepId);
    }
    CargoInstance& instance = AddInstance(std::move(record));
    UpdateLocations(instance);
    // Near the player it shows at once.
    Vector3 reference;
    // Without a reference point the piece stays a record for now, and the streaming in the frame
    // update deals with it.
    if (streaming.GetReferencePoint(reference)) {
        streaming.StreamPiece(instance, reference);
    }
    return instance.GetId();
}

Ref<CargoInstance> CargoManager::FindPiece(std::string_view id) const {
    // The index is keyed by std::string and has no lookup by view, so a temporary string is
    // needed.
    const auto found = index.find(std::string(id));
    return found != index.end() ? Ref<CargoInstance>(found->second) : Ref<CargoInstance>();
}

Ref<CargoInstance> CargoManager::FindNearestFreePiece(const Vector3& point) const {
    CargoInstance* nearest = nullptr;
    float nearestDistance = Mathf::kInfinity;
    for (const auto& piece : pieces) {
        // The live check comes first, as only a live piece has a component to ask for its physics
        // state.
        if (!piece->IsLive() || piece->component->GetPhysicsState() != CargoComponent::PhysicsState::Dynamic) {
            continue;
        }
        // Squared distances are enough, since only their order matters. The strict comparison
        // below keeps the piece registered first when two are equally far.
        const float distance = (piece->GetPosition() - point).SqrMagnitude();
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = piece.get();
        }
    }
    return nearest ? Ref<CargoInstance>(nearest) : Ref<CargoInstance>();
}

std::vector<Ref<CargoInstance>> CargoManager::FindPiecesNear(const Vector3& point, float radius) const {
    std::vector<Ref<CargoInstance>> near;
    for (const auto& piece : pieces) {
        // A piece exactly at the radius is included.
        if (piece->IsLive() && piece->component->GetPhysicsState() == CargoComponent::PhysicsState::Dynamic &&
            Vector3::Distance(piece->GetPosition(), point) <= radius) {
            near.emplace_back(piece.get());
        }
    }
    return near;
}

std::vector<std::string> CargoManager::GetPieceIdsForStep(std::string_view stepId, std::string_view missionTag) const {
    std::vector<std::string> ids;
    for (const auto& piece : pieces) {
        // The bound flag is tested as well as the names, so a piece that is no longer bound does
        // not count even if its record still carries the old tag and step.
        if (piece->record.missionBound && piece->record.missionTag == missionTag && piece->record.stepId == stepId) {
            ids.push_back(piece->GetId());
        }
    }
    return ids;
}

std::vector<Ref<CargoInstance>> CargoManager::GetPieces() const {
    std::vector<Ref<CargoInstance>> all;
    for (const auto& piece : pieces) {
        all.emplace_back(piece.get());
    }
    return all;
}

// Adds the pieces kept as numbers to the registered ones, whether or not those have an object.
// With 3 in the store and 2 in the world the result is 5, or 3 when only the store is asked for.
std::int32_t CargoManager::CountCargo(std::string_view name, bool storeOnly) const {
    if (name.empty()) {
        return 0;
    }
    std::int32_t count = store.Count(name);
    if (!storeOnly) {
        count += static_cast<std::int32_t>(std::count_if(
            pieces.begin(), pieces.end(), [name](const auto& piece) { return piece->GetName() == name; }));
    }
    return count;
}

std::vector<Ref<CargoInstance>> CargoManager::GetPiecesByName(std::string_view name, bool skipMissionPieces) const {
    std::vector<Ref<CargoInstance>> found;
    for (const auto& piece : pieces) {
        if (piece->GetName() == name && !(skipMissionPieces && piece->record.missionBound)) {
            found.emplace_back(piece.get());
        }
    }
    return found;
}

std::vector<Ref<CargoInstance>> CargoManager::GetPiecesByTag(std::string_view missionTag) const {
    std::vector<Ref<CargoInstance>> found;
    for (const auto& piece : pieces) {
        if (piece->record.missionBound && piece->record.missionTag == missionTag) {
            found.emplace_back(piece.get());
        }
    }
    return found;
}

void CargoManager::LeaveLocations(CargoInstance& instance) {
    // The names are copied, so the walk holds even if leaving a location changes the piece's own
    // list. It goes backwards, from the last location listed to the first.
    const std::vector<std::string> names = instance.GetLocations();
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (const Ref<Location> location = LocationManager::Lookup(*name)) {
            location->ExitCargo(instance);
        }
    }
}

// The order matters: locations, load and receiver all need the instance or its object, so they are
// dealt with before either goes. An unknown id does nothing.
void CargoManager::DestroyPiece(const std::string& id) {
    const auto found = index.find(id);
    if (found == index.end()) {
        return;
    }
    CargoInstance& instance = *found->second;
    LeaveLocations(instance);
    ReleaseRackLoad(instance);
    if (const Ref<CargoComponent> component = instance.component) {
        // The holder has to let go of the piece before the object is destroyed, or it would keep a
        // piece that no longer exists.
        if (component->receiver) {
            component->receiver->Remove(*component);
        }
        Destroy(component->GetGameObject());
    }
    // The index entry goes first, so that it never points to a freed instance. The erase below
    // frees the instance and compares addresses only.
    index.erase(found);
    std::erase_if(pieces, [&instance](const auto& piece) { return piece.get() == &instance; });
}

void CargoManager::ReleaseRackLoad(CargoInstance& carrier) {
    // The load of a rack piece that goes is let down where it stands, loose: with the rack's object it would lose
    // its own, and it would stay registered as loaded in a rack that is no more.
    if (carrier.IsLive()) {
        if (const Ref<CargoSlotRack> rack = carrier.component->GetOwnRack()) {
            for (const Ref<CargoComponent>& carried : rack->GetPieces()) {
                if (carried) {
                    rack->Remove(*carried);
                }
            }
            rack->SetActive(false);
        }
        return;
    }
    // Without an object there is no rack to empty, so the load is taken from the saved children.
    // Those that are registered lose their loaded and secured marks; the others are skipped.
    for (const CargoRecord& child : carrier.record.children) {
        if (const Ref<CargoInstance> carried = FindPiece(child.id)) {
            carried->SetLoaded(false);
            carried->SetSecured(false);
        }
    }
}

std::int32_t CargoManager::DestroyPiecesByTag(std::string_view missionTag) {
    // The ids are collected before anything is destroyed, because DestroyPiece changes the list of
    // pieces and frees the instances.
    std::vector<std::string> ids;
    for (const Ref<CargoInstance>& piece : GetPiecesByTag(missionTag)) {
        if (std::find(ids.begin(), ids.end(), piece->GetId()) == ids.end()) {
            ids.push_back(piece->GetId());
        }
    }
    for (const std::string& id : ids) {
        DestroyPiece(id);
    }
    // This is the number of distinct ids found under the tag; 0 when no bound piece carries it.
    return static_cast<std::int32_t>(ids.size());
}

Ref<CargoComponent> CargoManager::SpawnObject(CargoInstance& instance, bool dynamic) {
    // The `dynamic` argument has no effect on a piece that is live already.
    if (instance.IsLive()) {
        return instance.component;
    }
    const CargoDefinition* definition = GetDefinition(instance.GetName());
    if (!definition) {
        Log::Error("Cargo piece {} has the unknown type {} and gets no object", instance.GetId(), instance.GetName());
        return nullptr;
    }
    // Up to the component check below, each failure returns null before the record is touched, so
    // the piece stays registered as a mere record.
    const Ref<GameObject> prefab = Resources::LoadPrefab(definition->prefabPath);
    if (!prefab) {
        Log::Error("Cargo type {} has no prefab at {}", definition->name, definition->prefabPath);
        return nullptr;
    }
    const Ref<GameObject> object =
        Instantiate(prefab, instance.record.position, instance.record.rotation, GetCargoRoot());
    const Ref<CargoComponent> component = object->GetComponent<CargoComponent>();
    if (!component) {
        Log::Error("The prefab {} of cargo type {} has no cargo component", definition->prefabPath, definition->name);
        // The object just made is removed again, since nothing would own it.
        Destroy(object);
        return nullptr;
    }
    component->Init();
    component->SetMaterialAmount(instance.record.materialAmount);
    component->id = instance.GetId();
    component->instance = instance;
    if (dynamic) {
        component->MakeDynamic();
    } else {
        component->MakeStatic();
    }
    // Both must be set before the rack is refilled, because RestoreHolderContents reaches the rack
    // through the instance's component.
    instance.record.live = true;
    instance.component = component;
    // This can nest: each child is spawned through RestoreInstance, which comes back here, so a
    // rack piece lying in a rack gets its own load too.
    if (instance.record.kind == CargoRecord::kRackKind && !instance.record.children.empty()) {
        RestoreHolderContents(instance);
    }
    return component;
}

void CargoManager::RestoreHolderContents(CargoInstance& instance) {
    const Ref<CargoComponent> component = instance.component;
    const Ref<CargoSlotRack> rack = component ? component->GetOwnRack() : Ref<CargoSlotRack>();
    if (!rack) {
        return;
    }
    // The loop walks a copy, so the child list cannot change under it while pieces are spawned and
    // placed.
    const CargoRecord record = instance.record;
    // The one saved flag serves twice: it switches the rack on or off, and further down it decides
    // whether the placed pieces are strapped.
    rack->SetActive(record.bedActive);
    for (const CargoRecord& child : record.children) {
        const Ref<CargoComponent> piece = RestoreInstance(child, component->GetTransform(), false);
        // A child whose object cannot be made is left out, and the rest of the load is still
        // restored.
        if (!piece) {
            continue;
        }
        rack->Place(*piece);
        if (record.bedActive) {
            piece->SetSecured(true);
        }
    }
}

Ref<CargoComponent> CargoManager::RestoreInstance(const CargoRecord& record, Transform& parent, bool loaded) {
    // If the id is registered already, the existing instance is used with its own record and the
    // given one is dropped.
    CargoInstance& instance = AddInstance(record);
    // A piece that is live already (streamed in before its holder) keeps its object.
    const Ref<CargoComponent> component = SpawnObject(instance, false);
    // Nothing is marked as loaded or parented unless there is an object, so a failed piece is not
    // taken for part of the load.
    if (!component) {
        return {};
    }
    if (loaded) {
        instance.SetLoaded(true);
    }
    component->AttachToTransform(parent);
    return component;
}

// ---- The save -----------------------------------------------------------------------------------------------------

std::vector<CargoRecord> CargoManager::BuildSaveList() const {
    std::vector<CargoRecord> records;
    for (const auto& piece : pieces) {
        if (piece->IsLive()) {
            if (piece->IsHeld()) {
                continue; // its holder saves it
            }
            // The snapshot replaces the registered record too, so building the list also brings
            // the records up to date, although the method is const.
            piece->record = piece->component->Snapshot(true);
        }
        records.push_back(piece->record);
    }
    return records;
}

void CargoManager::LoadFromSave(bool clear) {
    // A save without a store section gives an empty store, not the one from before.
    LoadRecords(SaveFileStore::ReadSectionValues<CargoRecord>(SaveSection::CargoPieces),
                SaveFileStore::ReadSectionValue<CargoStore>(SaveSection::CargoStore).value_or(CargoStore{}), clear);
}

void CargoManager::LoadRecords(std::vector<CargoRecord> records, CargoStore savedStore, bool clear) {
    // Clearing happens only when there are records to load; an empty list leaves the registered
    // pieces as they are. The store is replaced in both cases.
    if (!records.empty()) {
        if (clear) {
            ClearAll();
        }
        for (CargoRecord& record : records) {
            // This only registers the pieces. Their objects come later, through streaming or with
            // the holder that carries them.
            AddInstance(std::move(record));
        }
    }
    store = std::move(savedStore);
}

// Rack loads need no letting down here, unlike in DestroyPiece, because the carried pieces go as
// well.
void CargoManager::ClearAll() {
    for (const auto& piece : pieces) {
        LeaveLocations(*piece);
        if (const Ref<CargoComponent> component = piece->component) {
            if (component->receiver) {
                component->receiver->Remove(*component);
            }
            Destroy(component->GetGameObject());
        }
    }
    // List and index are emptied together, since the index holds bare pointers to the instances
    // that the list owns.
    pieces.clear();
    index.clear();
    // The piece that the hook was offering may be gone, so its colour must not stay on the marker.
    SetHookMarkerColor(kHookMarkerIdleColor);
}

void CargoManager::SetHookMarkerColor(const Color& color) {
    // The property is looked up by name once, at the first call, and then reused.
    static const PropertyId property("color");
    if (hookMarkerMaterial) {
        hookMarkerMaterial->SetColor(property, color);
    }
}

void CargoManager::BuildMarkerMeshes() {
    // Only an unset mesh is filled, so frames given by the content are kept and calling this again
    // builds nothing new.
    if (!otherMarkerMesh) {
        otherMarkerMesh = ProceduralMeshes::BuildSphere(kMarkerSegments, kMarkerSegments, "Cargo Marker",
                                                        kOtherMarkerColor, kMarkerRadius);
    }
    if (!targetMarkerMesh) {
        targetMarkerMesh = ProceduralMeshes::BuildSphere(kMarkerSegments, kMarkerSegments, "Cargo Target Marker",
                                                         kTargetMarkerColor, kMarkerRadius);
    }
}

// ---- ILocationCargo -----------------------------------------------------------------------------------------------

std::vector<Ref<ILocatedCargo>> CargoManager::GetSpawnedPieces() {
    // Pieces without a scene object are in the list too, in the order they were registered.
    std::vector<Ref<ILocatedCargo>> spawned;
    for (const auto& piece : pieces) {
        spawned.emplace_back(piece.get());
    }
    return spawned;
}

bool CargoManager::GetFootprint(const std::string& cargoName, Vector3& size, Vector3& offset) {
    const CargoDefinition* definition = FindDefinition(cargoName);
    if (!definition) {
        Log::Warning("The footprint of cargo type {} is asked for, which does not exist", cargoName);
        // Both outputs are written on failure as well, so a caller that ignores the result works
        // with zeros and not with stale values.
        size = offset = Vector3::Zero();
        return false;
    }
    size = definition->size;
    offset = definition->offset;
    return true;
}

bool CargoManager::IsBoxFreeOfCargo(const Vector3& low, const Vector3& size) {
    // The box is given by its low corner, while the test below compares distances between middles.
    const Vector3 centre = low + size * 0.5f;
    for (const auto& piece : pieces) {
        // Each piece stands for the box about its position of its type's offset and size together; boxes that only
        // touch count as overlapping.
        const CargoDefinition* definition = FindDefinition(piece->GetName());
        // A piece of an unknown type has no extent but still counts as a point, so it blocks a box
        // that contains its position.
        const Vector3 pieceSize = definition ? definition->offset + definition->size : Vector3::Zero();
        const Vector3 gap = piece->GetPosition() - centre;
        // Two boxes overlap when their middles are no further apart than half their summed sizes
        // on all three axes. With widths of 1.2 and 2.4 that limit is 1.8 m. Rotations are not
        // considered.
        if (std::abs(gap.x) <= (size.x + pieceSize.x) * 0.5f && std::abs(gap.y) <= (size.y + pieceSize.y) * 0.5f &&
            std::abs(gap.z) <= (size.z + pieceSize.z) * 0.5f) {
            return false;
        }
    }
    return true;
}

bool CargoManager::IsPlaceFree(std::string_view name, const Vector3& position, const Quaternion& rotation) const {
    const CargoDefinition* definition = FindDefinition(name);
    if (!definition) {
        // A type that does not exist has no box to test, so no place counts as free for it.
        return false;
    }
    // Swept down from above the box through it, a little short of its full height.
    const ProbeBox probe{BoxProbeQueries::kFootprintFlag, 0, position, rotation, definition->size, definition->offset};
    // For a type 1.2 m high the probe starts 3.2 m up and travels 3.1 m, which leaves the last 0.1
    // m untested.
    if (BoxProbeQueries::IsBlocked(probe, definition->size.y + kProbeLift,
                                   definition->size.y + kProbeLift - kProbeSweepGap)) {
        return false;
    }
    // The interface declares the box test as non-const, but it only reads the pieces, so the cast
    // changes nothing. It also covers pieces that are mere records, which have no collider for the
    // probe to hit.
    return const_cast<CargoManager*>(this)->IsBoxFreeOfCargo(position + definition->offset, definition->size);
}

// Lists the fields that the content sets. Running state such as the pieces, the index and the
// store is not among them; pieces and store go through the save writers instead.
void CargoManager::DescribeFields(FieldTable<CargoManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("referenceTransform", &CargoManager::referenceTransform);
    fields.Add("physicsRadius", &CargoManager::physicsRadius);
    fields.Add("objectRadius", &CargoManager::objectRadius);
    fields.Add("definitions", &CargoManager::definitions);
    fields.Add("heldMassPerCell", &CargoManager::heldMassPerCell);
    fields.Add("slotMarkerMesh", &CargoManager::slotMarkerMesh);
    fields.Add("hookTargetMarkerMesh", &CargoManager::hookTargetMarkerMesh);
    fields.Add("hookMarkerMaterial", &CargoManager::hookMarkerMaterial);
    fields.Add("previewMaterial", &CargoManager::previewMaterial);
    fields.Add("targetMarkerMesh", &CargoManager::targetMarkerMesh);
    fields.Add("otherMarkerMesh", &CargoManager::otherMarkerMesh);
    fields.Add("markerRotationStep", &CargoManager::markerRotationStep);
}

SITEWORK_COMPONENT(CargoManager);

} // namespace sitework
