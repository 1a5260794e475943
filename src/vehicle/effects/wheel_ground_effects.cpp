// What a machine's wheels do to the ground and the air as it drives: each wheel gathers dirt on soft ground and loses
// it elsewhere, leaves dark tracks on hard ground while dirty or skidding, presses its track into the soft ground's map
// texture, and throws up clods and dust by its spin.
#include "vehicle/effects/wheel_ground_effects.h"

#include "career/achievements/achievement_manager.h"
#include "career/finance/ledger_category.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/math/color.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/math/flat_vector.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "machines/core/machine.h"
#include "machines/core/machine_kind.h"
#include "machines/core/machine_record.h"
#include "texts/drive.h"
#include "ui/popups/popup_data.h"
#include "ui/popups/popup_manager.h"
#include "vehicle/controllers/vehicle_controller_variant.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/effects/emitter_group.h"
#include "world/meshes/procedural_mesh_builder.h"
#include "world/streaming/world_detail_streamer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace sitework {

namespace {

constexpr float kNoticeSeconds = 3.0f;
constexpr const char* kEmitterName = "Wheel Spray";

// The name is looked up once, at the first call, and the id is kept for the later frames.
PropertyId SphereMatrixId() {
    static const PropertyId id = Shader::PropertyToID("machinePushSpheres");
    return id;
}

// The point one radius straight down in world y from the collider's position, whatever the wheel's
// tilt. It is computed and not taken from the ground hit, so it also exists for a wheel in the
// air.
Vector3 ContactOf(const VehicleWheelCollider& collider) {
    const Vector3 p = collider.GetTransform().Position();
    return {p.x, p.y - collider.radius, p.z};
}

} // namespace

WheelGroundEffects::WheelGroundEffects() = default;
WheelGroundEffects::~WheelGroundEffects() = default;

void WheelGroundEffects::WorldToMapPixel(IntPoint& mapCell, IntPoint& pixel, float x, float /*y*/, float z) {
    mapCell = {INT_MIN, INT_MIN};
    pixel = {INT_MIN, INT_MIN};
    // Rounding down, not towards zero, keeps cells of equal size on both sides of the origin. An x
    // a quarter of a cell below zero falls in cell -1 at u = 0.75, where a plain cast would give
    // cell 0.
    mapCell = {static_cast<std::int32_t>(std::floor(x / kMapCellSize)),
               static_cast<std::int32_t>(std::floor(z / kMapCellSize))};
    const float u = Mathf::InverseLerp(kMapCellSize * static_cast<float>(mapCell.x),
                                       kMapCellSize * static_cast<float>(mapCell.x + 1), x);
    const float v = Mathf::InverseLerp(kMapCellSize * static_cast<float>(mapCell.y),
                                       kMapCellSize * static_cast<float>(mapCell.y + 1), z);
    pixel = {static_cast<std::int32_t>(u * kMapPixels), static_cast<std::int32_t>(v * kMapPixels)};
}

// Sideways offsets across a track, the middle first and then pairs on both sides, one `kPaintStep`
// apart and strictly inside half the width. A width of five steps gives 0, ±1 and ±2 steps; a
// width of four gives only 0 and ±1, as the edge itself is left out. A width of zero still paints
// the middle.
std::vector<float> WheelGroundEffects::PaintOffsets(float width) {
    const float half = 0.5f * width;
    std::vector<float> offsets{0.0f};
    for (int k = 1; static_cast<float>(k) < half / kPaintStep; ++k) {
        offsets.push_back(static_cast<float>(k) * kPaintStep);
        offsets.push_back(-static_cast<float>(k) * kPaintStep);
    }
    return offsets;
}

// The distance is cut to whole units before the bonus is added, so 12.7 pays 12 plus the bonus if
// it reaches the threshold. Zero stands for no reward, and `UpdateJump` tests for that.
std::int32_t WheelGroundEffects::JumpReward(float distance) {
    return distance >= kJumpRewardDistance ? static_cast<std::int32_t>(distance) + kJumpRewardBonus : 0;
}

// Adds a point of zero strength, with which the strips begin and end. The returned index must be
// stored as the wheel's `trackIndex`, since the next segment is attached to it; without a track
// mesh the old index comes back unchanged.
int WheelGroundEffects::AddInvisiblePoint(int previous, const Vector3& point, const Vector3& normal) {
    return trackMesh ? trackMesh->AddSegment(previous, Color32(255, 255, 255), point, normal, 0.0f, trackWidth)
                     : previous;
}

void WheelGroundEffects::OnInitialize() {
    dirtPickupRate = kDirtPickupRate;
    dirtWearRate = kDirtWearRate;
    vehicleController = GetGameObject().GetComponent<VehicleController>();
    // The controller may sit on this object or on a child of the machine. If neither has one,
    // `OnMachineUpdate` returns early in each frame, so nothing below is needed.
    if (!vehicleController) {
        vehicleController = GetMachine().GetGameObject().GetComponentInChildren<VehicleController>();
    }
    if (!vehicleController) {
        Log::Error(*this, "Wheel effects without a vehicle controller do nothing");
        return;
    }
    minSpeedSq = minSpeed * minSpeed;
    minMarkStepSq = minMarkStep * minMarkStep;
    mapTrackAmount = static_cast<float>(mapTrackAmountByte) / 255.0f;
    const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance();
    // Without the streamer's mesh registry `trackMesh` stays null: no strips are drawn, but dirt,
    // map painting, spray and jumps work as usual.
    if (detail && detail->GetMeshRegistry()) {
        const Ref<MachineRecord> record = GetMachine().GetRecord();
        trackMesh = std::make_unique<ProceduralMeshBuilder>(detail->GetMeshRegistry(), record ? record->id : 0,
                                                            trackMaterial, trackTexture);
    }
    Vector3 size;
    Vector3 centre;
    GetMachine().GetLocalBounds(false, false, size, centre);
    // Half the length and a margin of 2, so a body 6 long gets a radius of 5. `PublishSpheres`
    // sends it with the machine's position.
    bodyRadius = 0.5f * size.z + 2.0f;
}

// Makes one entry for each wheel and, without fixed emitters, one emitter group for each entry.
// `UpdateWheel` uses the same index in both lists, so a wheel without a collider still takes its
// place in each.
void WheelGroundEffects::BuildWheels() {
    // The controller lays out its wheels when it starts, after the parts were initialised.
    wheels.clear();
    const auto addWheels = [this](VehicleController& controller) {
        for (WheelState& state : controller.GetWheelStates()) {
            WheelTrackEntry entry;
            // The entry keeps the address of the controller's own state and reads it in every
            // frame, so that state must stay where it is for as long as the entry is used.
            entry.wheel = &state;
            if (state.wheelCollider) {
                entry.lastMarkPoint = ContactOf(*state.wheelCollider);
            }
            wheels.push_back(entry);
        }
    };
    addWheels(*vehicleController);
    // An articulated machine has a second controller, whose wheels must follow the main one's:
    // with four wheels on the main controller they start at index 4, where `UpdateWheel` begins to
    // sum for the rear. Only the first other controller found is taken.
    if (GetMachine().machineKind == MachineKind::Articulated) {
        for (const Ref<VehicleControllerVariant>& variant :
             GetMachine().GetGameObject().GetComponentsInChildren<VehicleControllerVariant>()) {
            if (variant.Get() != vehicleController.Get()) {
                addWheels(*variant);
                break;
            }
        }
    }

    emitterGroups.clear();
    if (useFixedEmitters) {
        for (const Ref<GameObject>& place : fixedEmitters) {
            // An empty place keeps a null entry, because `DriveFixedEmitters` tells the places
            // apart by their index.
            emitterGroups.push_back(place ? Ref<EmitterGroup>(&place->AddComponent<EmitterGroup>()) : nullptr);
        }
    } else {
        for (const WheelTrackEntry& entry : wheels) {
            const Ref<VehicleWheelCollider> collider = entry.wheel->wheelCollider;
            if (!collider) {
                emitterGroups.push_back(nullptr);
                continue;
            }
            // As a child of the collider the spray moves with the wheel. It sits at the wheel's
            // lowest reach: a suspension distance of 0.3 and a radius of 0.5 put it 0.8 below the
            // collider's origin.
            GameObject& object = GameObject::Create(kEmitterName, &collider->GetTransform());
            object.GetTransform().SetLocalPositionAndRotation(
                Vector3{0, -(collider->suspensionDistance + collider->radius), 0}, Quaternion::Identity());
            EmitterGroup& group = object.AddComponent<EmitterGroup>();
            group.Configure(emitterSpeedMin, emitterSpeedMax, emitterTilt, emitterSpinMax);
            emitterGroups.emplace_back(&group);
        }
    }

    if (trackMesh) {
        for (WheelTrackEntry& entry : wheels) {
            if (const Ref<VehicleWheelCollider> collider = entry.wheel->wheelCollider) {
                const Transform& wheel = collider->GetTransform();
                entry.trackIndex = AddInvisiblePoint(
                    entry.trackIndex, ContactOf(*collider) - wheel.Forward() * kStripEndOffset, wheel.Up());
            }
        }
    }

    wheelsBuilt = true;
    // A state change that came before the groups were made found an empty list, so the present
    // state is handed to them here, with 0 as the old one.
    OnMachineStateChanged(0, GetMachine().GetState());
}

// Wipes the wheels clean and gives each a new point of zero strength where it stands now. A flight
// under way is dropped without a reward, so the distance to a new place isn't paid as a jump. It
// can be called before `BuildWheels`, when there are no entries yet.
void WheelGroundEffects::ResetTracks() {
    for (WheelTrackEntry& entry : wheels) {
        entry.dirt = 0;
        entry.inTrack = false;
        if (const Ref<VehicleWheelCollider> collider = entry.wheel->wheelCollider) {
            entry.trackIndex = AddInvisiblePoint(entry.trackIndex, ContactOf(*collider), collider->GetTransform().Up());
        }
    }
    airborne = false;
}

void WheelGroundEffects::OnMachineStateChanged(int oldState, int newState) {
    for (const Ref<EmitterGroup>& group : emitterGroups) {
        if (group) {
            group->SetUp(oldState, newState);
        }
    }
}

// Packs three spheres into one matrix, a row each, with the centre in x, y, z and the radius in w:
// first the body, then the two points that are given in the body's frame. The last row stays zero.
// Shaders read the rows by position, so their order must not change here alone.
void WheelGroundEffects::PublishSpheres() {
    const Transform& body = GetMachine().GetBodyTransform();
    pushSpheres.worldA = body.TransformPoint(pushSpheres.pointA);
    pushSpheres.worldB = body.TransformPoint(pushSpheres.pointB);
    const Vector3 last = GetMachine().GetLastPosition();
    pushSpheres.matrix.SetRow(0, Vector4(last.x, last.y, last.z, bodyRadius));
    pushSpheres.matrix.SetRow(
        1, Vector4(pushSpheres.worldA.x, pushSpheres.worldA.y, pushSpheres.worldA.z, pushSpheres.radiusA));
    pushSpheres.matrix.SetRow(
        2, Vector4(pushSpheres.worldB.x, pushSpheres.worldB.y, pushSpheres.worldB.z, pushSpheres.radiusB));
    pushSpheres.matrix.SetRow(3, Vector4(0, 0, 0, 0));
    Shader::Globals().SetMatrix(SphereMatrixId(), pushSpheres.matrix);
}

void WheelGroundEffects::OnMachineUpdate() {
    if (!vehicleController) {
        return;
    }
    if (!wheelsBuilt) {
        // The wheels can't be laid out before the controller is initialised, so building them
        // waits for the first update after that; until then nothing is published or drawn.
        if (!vehicleController->IsInitialised()) {
            return;
        }
        BuildWheels();
    }
    PublishSpheres();
    // The sums belong to one frame and are cleared before the wheels add to them.
    // `DriveFixedEmitters` and `UpdateJump` use what the loop gathered, so both must come after
    // it.
    spinSumRear = spinSumFront = dirtSumRear = dirtSumFront = 0;
    minSpeedSq = minSpeed * minSpeed;
    minMarkStepSq = minMarkStep * minMarkStep;
    bool anyGrounded = false;
    bool allAirborne = true;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        UpdateWheel(i, anyGrounded, allAirborne);
    }
    if (useFixedEmitters) {
        DriveFixedEmitters();
    }
    UpdateJump(anyGrounded, allAirborne);
}

// Handles one wheel for one frame: dirt, strip, map track and spray, then its share of the sums
// and of the two ground flags. A wheel without a collider adds nothing and has no say in whether
// the machine flies.
void WheelGroundEffects::UpdateWheel(std::size_t index, bool& anyGrounded, bool& allAirborne) {
    WheelTrackEntry& entry = wheels[index];
    const WheelState& state = *entry.wheel;
    const Ref<VehicleWheelCollider> collider = state.wheelCollider;
    if (!collider) {
        return;
    }
    // With fixed emitters this list follows the places and not the wheels, so the index is checked
    // against its length and `perWheel` keeps the group from being driven here.
    EmitterGroup* group = index < emitterGroups.size() ? emitterGroups[index].Get() : nullptr;
    const bool perWheel = !useFixedEmitters && group;
    const Transform& wheel = collider->GetTransform();
    const bool grounded = collider->IsGrounded();
    const Vector3 contact = ContactOf(*collider);
    const float dt = Time::DeltaTime();
    bool inTrack = false;
    // A wheel that stands or creeps neither gathers nor loses dirt and leaves no mark. The speed
    // is compared squared, which saves a root for each wheel.
    if (grounded && state.contactVelocity.SqrMagnitude() > minSpeedSq) {
        // A hit without a collider gives -1, which counts as hard ground.
        const int layer = state.groundHit.collider ? state.groundHit.collider->GetGameObject().Layer() : -1;
        if (layer != kSoftGroundLayer) {
            entry.dirt = Mathf::Clamp01(entry.dirt - dirtWearRate * dt);
            float skid = 0;
            Color32 color(255, 255, 255);
            if (perWheel) {
                group->DriveA(state.angularVelocity, entry.dirt);
                // Slip counts by the load on the wheel: velocities of 3 and 4 make 5, and half the
                // load makes that 2.5. Between limits of 2 and 4 the skid is then 0.25. With fixed
                // emitters this block is passed over, so skid stays 0 and only dirt leaves marks.
                const float slip = Vector2(state.lateralSlipVelocity, state.longitudinalSlipVelocity).Magnitude() *
                                   state.normalizedLoad;
                skid = Mathf::InverseLerp(skidLoadMin, skidLoadMax, slip);
                // A dirty wheel's mark darkens from white to black with the skid; a clean wheel
                // marks only by skidding, and then in black.
                color =
                    entry.dirt > 0 ? Color32::Lerp(Color32(255, 255, 255), Color32(0, 0, 0), skid) : Color32(0, 0, 0);
            }
            if ((entry.dirt > 0 || skid > 0) && (!useFixedEmitters || index == 0 || index == 4)) {
                // Set even when the wheel has moved too little for a new segment; otherwise the
                // strip would be closed and begun again between two segments.
                inTrack = true;
                if (trackMesh && (entry.lastMarkPoint - contact).SqrMagnitude() > minMarkStepSq) {
                    // `entry.inTrack` still holds the last frame's answer. A new strip first gets
                    // a point of zero strength behind the contact, so that it fades in and isn't
                    // joined visibly to the end of the wheel's previous one.
                    if (!entry.inTrack) {
                        entry.trackIndex = AddInvisiblePoint(entry.trackIndex,
                                                             contact - wheel.Forward() * kStripEndOffset, wheel.Up());
                    }
                    entry.trackIndex = trackMesh->AddSegment(entry.trackIndex, color, contact, wheel.Up(),
                                                             Mathf::Clamp01(entry.dirt + skid), trackWidth);
                    entry.lastMarkPoint = contact;
                }
            }
        } else {
            if (perWheel) {
                group->DriveC(0);
                group->DriveB(0);
                group->DriveA(state.angularVelocity, entry.dirt);
            }
            entry.dirt = Mathf::Clamp01(entry.dirt + dirtPickupRate * dt);
            PaintMapTrack(*collider);
        }
        if (perWheel) {
            group->Tilt(state.angularVelocity);
        }
    } else if (perWheel) {
        group->StopAll();
        group->Tilt(0);
    }
    // The strip ended in this frame, because the wheel left the ground, slowed down, ran clean or
    // reached soft ground. A point of zero strength ahead of the contact fades it out. This must
    // come before `entry.inTrack` is overwritten.
    if (entry.inTrack && !inTrack) {
        entry.trackIndex = AddInvisiblePoint(entry.trackIndex, contact + wheel.Forward() * kStripEndOffset, wheel.Up());
        entry.lastMarkPoint = contact;
    }
    entry.inTrack = inTrack;
    // The first four wheels count as front and the rest as rear; only `DriveFixedEmitters` uses
    // these sums.
    if (index < 4) {
        spinSumFront += collider->GetAngularVelocity();
        dirtSumFront += entry.dirt;
    } else {
        spinSumRear += collider->GetAngularVelocity();
        dirtSumRear += entry.dirt;
    }
    anyGrounded = anyGrounded || grounded;
    allAirborne = allAirborne && !grounded;
}

// Paints a row of points across the wheel, along its own x axis. Each point looks up its own tile,
// so a track along a border marks the tiles on both sides. Points off the ground, or on a tile
// whose view is not a `GroundLayerRenderer`, are passed over.
void WheelGroundEffects::PaintMapTrack(const VehicleWheelCollider& collider) {
    const GroundTileTable& table = GroundTileManager::Table();
    const Transform& wheel = collider.GetTransform();
    for (const float offset : PaintOffsets(trackWidth)) {
        const Vector3 point = wheel.TransformPoint(Vector3{offset, 0, 0});
        GroundTile* tile = table.FindTile(point);
        if (!tile) {
            continue;
        }
        IntPoint mapCell;
        IntPoint pixel;
        WorldToMapPixel(mapCell, pixel, point.x, point.y, point.z);
        if (auto* view = dynamic_cast<GroundLayerRenderer*>(tile->View())) {
            view->AddMapGreen(pixel.x, pixel.y, mapTrackAmount, mapTrackLimit);
        }
    }
}

void WheelGroundEffects::DriveFixedEmitters() {
    const auto count = static_cast<float>(vehicleController->GetWheelStates().size() / 2);
    const float front = count > 0 ? spinSumFront / count : 0.0f;
    const float rear = count > 0 ? spinSumRear / count : 0.0f;
    // The places have a fixed order: front with negative spin, front with positive, then rear
    // likewise. A front spin of -5 drives place 0 with -5 and place 1 with 0, so only one of each
    // pair throws at a time. Places after the fourth are not driven.
    const std::array<std::pair<float, float>, 4> drives{{{std::min(front, 0.0f), dirtSumFront},
                                                         {std::max(front, 0.0f), dirtSumFront},
                                                         {std::min(rear, 0.0f), dirtSumRear},
                                                         {std::max(rear, 0.0f), dirtSumRear}}};
    const std::array<float, 4> tilts{front, front, rear, rear};
    for (std::size_t k = 0; k < emitterGroups.size() && k < drives.size(); ++k) {
        EmitterGroup* group = emitterGroups[k].Get();
        if (!group) {
            continue;
        }
        group->DriveA(drives[k].first, drives[k].second);
        group->DriveB(0);
        group->DriveC(0);
        group->Tilt(tilts[k]);
    }
}

// Follows a flight over several frames: it starts when no wheel touches the ground and ends when
// the first one does. On two wheels a machine is not yet flying.
void WheelGroundEffects::UpdateJump(bool anyGrounded, bool allAirborne) {
    const Vector3 position = GetMachine().GetPosition();
    if (!airborne) {
        if (allAirborne) {
            airborne = true;
            takeOffPosition = position;
        }
        return;
    }
    if (anyGrounded) {
        airborne = false;
        // Only the way over the ground counts, not the height: from (0, 5, 0) to (3, 1, 4) is a
        // jump of 5.
        const float distance = FlatVector::DistanceXZ(takeOffPosition, position);
        // Every landing reports its distance here, also one too short for money.
        AchievementManager::Get().SetProgressAtLeast(AchievementId::GroundWork, distance);
        if (const std::int32_t money = JumpReward(distance); money > 0) {
            PopupManager::ShowToast(Localization::GetText(text::kJumpReward) +
                                        ValueTextFormatter::FormatMoney(money, MoneyColor::Green),
                                    PopupData::kPlayNoticeId, true, kNoticeSeconds);
            SaveSlotManager::BookToCurrent(money, LedgerKind::Income, LedgerCategory::GrantedReward);
        }
    }
    // Tested after the landing, so an impact that arrives in the same frame as the first wheel's
    // touch does not take the reward away.
    if (vehicleController->GetImpactVelocity() != Vector3::Zero()) {
        airborne = false; // a crash during the flight ends it unpaid
    }
}

// The two dirt rates are left out because `OnInitialize` sets them from constants and would
// overwrite a stored value.
void WheelGroundEffects::DescribeFields(FieldTable<WheelGroundEffects>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("useFixedEmitters", &WheelGroundEffects::useFixedEmitters);
    fields.Add("mapTrackAmountByte", &WheelGroundEffects::mapTrackAmountByte);
    fields.Add("mapTrackLimit", &WheelGroundEffects::mapTrackLimit);
    fields.Add("minSpeed", &WheelGroundEffects::minSpeed);
    fields.Add("trackWidth", &WheelGroundEffects::trackWidth);
    fields.Add("skidLoadMin", &WheelGroundEffects::skidLoadMin);
    fields.Add("skidLoadMax", &WheelGroundEffects::skidLoadMax);
    fields.Add("minMarkStep", &WheelGroundEffects::minMarkStep);
    fields.Add("trackMaterial", &WheelGroundEffects::trackMaterial);
    fields.Add("trackTexture", &WheelGroundEffects::trackTexture);
    fields.Add("fixedEmitters", &WheelGroundEffects::fixedEmitters);
    fields.Add("emitterSpinMax", &WheelGroundEffects::emitterSpinMax);
    fields.Add("emitterSpeedMin", &WheelGroundEffects::emitterSpeedMin);
    fields.Add("emitterSpeedMax", &WheelGroundEffects::emitterSpeedMax);
    fields.Add("emitterTilt", &WheelGroundEffects::emitterTilt);
}

SITEWORK_MACHINE_PART(WheelGroundEffects);

} // namespace sitework
