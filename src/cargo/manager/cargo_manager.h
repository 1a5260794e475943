/// The one place that knows every cargo piece of the world: the registry of cargo types and of pieces, the store of
/// pieces kept as numbers, and the buying, delivering, storing and selling of cargo with the money it moves. Pieces
/// are created at a location, at a pose or straight into a machine's load bed.
#pragma once

#include "cargo/manager/cargo_definition.h"
#include "cargo/manager/cargo_store.h"
#include "cargo/manager/cargo_streaming.h"
#include "cargo/manager/cargo_trade.h"
#include "cargo/save/cargo_record.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/manager.h"
#include "machines/core/i_location_cargo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sitework {

class CargoComponent;
struct CargoPricing;
class CargoHolder;
class CargoInstance;
class GameObject;
class Material;
class Mesh;
class Transform;

/// Where bought cargo goes.
enum class CargoDestination : std::int32_t {
    AtLocation = 0,
    ToStore = 1,
    IntoHolder = 2,
    NearPosition = 3,
    AtPose = 4,
};

struct SpawnResult {
    std::int32_t requested = 0;
    std::int32_t spawned = 0;
    bool failed = false;
    std::string message;
};

class CargoManager final : public Manager<CargoManager>, public ILocationCargo {
public:
    /// Metres: one load-bed cell across, per layer and along.
    static constexpr Vector3 kCellSize{1.2f, 1.2f, 1.3f};
    /// The location kind whose deliveries are free of the full fee.
    static constexpr std::int32_t kSpecialLocationKind = 2;

    /// Metres: a piece below or above this band has left the world and is put back.
    static constexpr float kLowestHeight = 0.0f;
    static constexpr float kHighestHeight = 200.0f;
    /// Seconds that a notice of the cargo shows: a refusal, a load strapped or let go, a tank's content sold, what a
    /// piece holds.
    static constexpr float kNoticeSeconds = 2.0f;

    // Content.

    /// Where the streaming distances are measured from; the machine in the player's hands when unset.
    Ref<Transform> referenceTransform;
    /// Metres on the ground: within these a piece has a rigid body, and a scene object at all.
    float physicsRadius = 100.0f;
    float objectRadius = 250.0f;
    std::vector<CargoDefinition> definitions;
    /// Mass added per footprint cell while a piece hangs on the crane hook.
    float heldMassPerCell = 0.03f;
    /// The plain marker: the crane hook's drop marker and the slot racks' placement preview.
    std::shared_ptr<Mesh> slotMarkerMesh;
    /// The crane hook's drop marker while it points at a piece to hook.
    std::shared_ptr<Mesh> hookTargetMarkerMesh;
    /// The drop marker's material: its colour says whether a piece is offered, its fill how near the piece is.
    std::shared_ptr<Material> hookMarkerMaterial;
    /// The placement previews, and the markers over the loose pieces.
    std::shared_ptr<Material> previewMaterial;
    /// The markers over the loose pieces while a crane hook is at work: a unit frame, scaled to each piece, for the
    /// piece that the hook would take and for the others.
    std::shared_ptr<Mesh> targetMarkerMesh;
    std::shared_ptr<Mesh> otherMarkerMesh;
    /// The drop marker's colour while no piece is offered to a hook.
    static constexpr Color kHookMarkerIdleColor{0.0f, 0.0f, 0.0f, 1.0f};
    void SetHookMarkerColor(const Color& color);
    /// Round markers stand in for those that the content leaves unset.
    void BuildMarkerMeshes();

    /// The markers' turn in each frame.
    Quaternion markerRotationStep = Quaternion::Euler(0.0f, 1.0f, 0.0f);

    /// Asks the game for an autosave after money moved; set by the game while it runs.
    static EngineStatic<Action> autoSaveRequest;

    CargoManager();
    ~CargoManager() override;

    static void DescribeFields(FieldTable<CargoManager>& fields);

    // Types.

    const std::vector<CargoDefinition>& GetDefinitions() const { return definitions; }
    /// Null, logged, for an unknown name.
    const CargoDefinition* GetDefinition(std::string_view name) const;
    /// The same, quietly.
    const CargoDefinition* FindDefinition(std::string_view name) const;
    Transform& GetCargoRoot();
    /// The type as the economy prices it; its price factor moves with the market. Null for an unknown type.
    CargoPricing* GetPricing(std::string_view name);
    /// The market's factor on the type's price; 1 for an unknown type.
    float GetPriceFactor(std::string_view name);
    /// Whether the type's box at the pose holds no registered piece.
    bool IsPlaceFree(std::string_view name, const Vector3& position, const Quaternion& rotation) const;

    // Pieces.

    /// An id that names a piece already only moves that piece's record (and binds it, given a step).
    std::string CreateInstance(const std::string& name, const std::string& id, const std::string& stepId,
                               const std::string& missionTag, const Vector3& position, const Quaternion& rotation,
                               float materialAmount);
    std::string GeneratePieceId() const;
    Ref<CargoInstance> FindPiece(std::string_view id) const;
    /// Among the live pieces with physics, the one nearest to the point; the first registered wins a tie. None
    /// when no piece has physics.
    Ref<CargoInstance> FindNearestFreePiece(const Vector3& point) const;
    /// The live pieces with physics on within `radius` metres of `point`, in the order they were added.
    std::vector<Ref<CargoInstance>> FindPiecesNear(const Vector3& point, float radius) const;
    /// The ids of the mission pieces of one step of one mission.
    std::vector<std::string> GetPieceIdsForStep(std::string_view stepId, std::string_view missionTag) const;
    std::size_t PieceCount() const { return pieces.size(); }
    /// In the order the pieces were registered.
    std::vector<Ref<CargoInstance>> GetPieces() const;
    std::int32_t CountCargo(std::string_view name, bool storeOnly) const;
    std::vector<Ref<CargoInstance>> GetPiecesByName(std::string_view name, bool skipMissionPieces) const;
    std::vector<Ref<CargoInstance>> GetPiecesByTag(std::string_view missionTag) const;
    void DestroyPiece(const std::string& id);
    std::int32_t DestroyPiecesByTag(std::string_view missionTag);
    /// Spawns the piece's object from its record, with physics when `dynamic`. A piece that has its object already
    /// keeps it, as it is: that object is handed back, and no second one is made.
    Ref<CargoComponent> SpawnObject(CargoInstance& instance, bool dynamic);
    /// A holder's piece back from its save: the instance with the record's id (made when missing) gets its object
    /// and is parented under the holder. The piece's component, or none where no object could be made.
    Ref<CargoComponent> RestoreInstance(const CargoRecord& record, Transform& parent, bool loaded);
    /// A rack piece's own pieces back into its rack, with the rack's fastening, as its object comes.
    void RestoreHolderContents(CargoInstance& instance);

    // Mission pieces.

    /// The layer of a display copy's colliders when they are stripped: nothing collides with it or probes it.
    static constexpr int kDisplayLayer = 24;

    /// An object that looks like a piece of the type but is none: no record, no streaming, no menu. For a type that
    /// strips its colliders the solid ones go and the others move to `kDisplayLayer`; else they stay as they are.
    /// None for an unknown type.
    Ref<GameObject> CreateDisplayCopy(std::string_view name);
    /// A display copy at the piece's world pose; with `destroyPiece` the piece then leaves the world.
    Ref<GameObject> ReplaceWithDisplayCopy(CargoComponent& component, bool destroyPiece);
    /// A piece with the id is moved to the pose and marked for the mission's node; without one a new piece is
    /// made there (a new id for an empty one). Returns the piece's id.
    std::string SpawnMarkedPiece(const std::string& name, const std::string& id, const std::string& nodeName,
                                 const std::string& missionName, const Vector3& position, const Quaternion& rotation,
                                 float value);
    /// The ids of the pieces marked for the node of the mission, in registration order.
    std::vector<std::string> FindPiecesMarkedFor(std::string_view nodeName, std::string_view missionName) const;
    /// Marks the piece as delivered for the node of the mission, or (with empty names) clears its mark.
    void MarkPiece(std::string_view id, const std::string& missionName, const std::string& nodeName);

    // Store and money.

    /// The buying, delivering, storing and selling of cargo with the money it moves.
    CargoTrade& Trade() { return trade; }
    const CargoStore& GetStore() const { return store; }

    // Streaming, once a frame.

    void SupervisePieces() { streaming.SupervisePieces(); }
    void UpdatePieceStreaming(std::string_view id) { streaming.UpdatePieceStreaming(id); }

    // The markers over the loose pieces.

    /// Set by a crane hook while it is at work.
    void SetMarkersVisible(bool visible) { showPieceMarkers = visible; }
    bool AreMarkersVisible() const { return showPieceMarkers; }
    /// Once a frame, after the pieces moved: bobs and turns the markers and draws one over each loose piece.
    void DrawPieceMarkers();

    // The save.

    std::vector<CargoRecord> BuildSaveList() const;
    void LoadFromSave(bool clear);
    /// The same from records and a store given, for a save read elsewhere.
    void LoadRecords(std::vector<CargoRecord> records, CargoStore savedStore, bool clear);
    /// Every piece leaves the world; the store stays.
    void ClearAll();

    // ILocationCargo.
    std::vector<Ref<ILocatedCargo>> GetSpawnedPieces() override;
    bool GetFootprint(const std::string& cargoName, Vector3& size, Vector3& offset) override;
    bool IsBoxFreeOfCargo(const Vector3& low, const Vector3& size) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    /// Leaving the game (after its save): the pieces leave the world, as the scene stays for the next game.
    Routine Deactivate() override;

private:
    CargoInstance& AddInstance(CargoRecord record);
    void OnUpdate();
    void OnLateUpdate() { DrawPieceMarkers(); }
    void LeaveLocations(CargoInstance& instance);
    /// The pieces in a rack piece's own rack become loose pieces where they stand.
    void ReleaseRackLoad(CargoInstance& carrier);
    void UpdateLocations(CargoInstance& instance);

    friend class CargoStreaming;
    friend class CargoTrade;
    class EconomyCargo;

    /// In registration order, which the save keeps; `index` finds them by id.
    std::vector<std::unique_ptr<CargoInstance>> pieces;
    std::unordered_map<std::string, CargoInstance*> index;
    CargoStore store;
    Ref<Transform> cargoRoot;
    std::shared_ptr<EconomyCargo> economyCargo;
    bool showPieceMarkers = false;
    Quaternion markerRotation = Quaternion::Identity();
    /// Metres up or down from each piece's marker point, from -0.1 to 0.1.
    Vector3 markerBob;
    Subscription piecesWriter;
    Subscription storeWriter;
    CargoStreaming streaming{*this};
    CargoTrade trade{*this};
};

} // namespace sitework
