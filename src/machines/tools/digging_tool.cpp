// The part of a ground-engaging tool, such as a bucket: each frame it compares the tool with the deformable ground,
// cuts cells and scoops what it removed into itself, pushes material ahead of a blade, stops the arm from pressing into
// the ground, brakes the vehicle when it digs in, and drives the tool's dust.
#include "machines/tools/digging_tool.h"

#include "audio/machine/machine_sound_link.h"
#include "career/perks/perk_modifiers.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/random.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer.h"
#include "ground/containers/loose_material.h"
#include "ground/pouring/tool_particle_effects.h"
#include "ground/tiles/ground_cell_coord.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_ground_resistance.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_pour_stream.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/tools/tool_load_state.h"
#include "texts/digging.h"
#include "ui/popups/popup_data.h"
#include "ui/popups/popup_manager.h"

#include <cmath>
#include <limits>
#include <memory>

namespace sitework {

namespace {

/// Marks of a cell that a tool has touched, and of one it has cut or filled.
constexpr std::uint16_t kTouchedMarks = kCellChanged | kCellFirm;
constexpr std::uint16_t kWorkedMarks = kCellChanged | kCellFirm | kCellMarkBlue;
/// The ground material that a tool's edits are made in; the layer's own type decides what is dug.
constexpr std::int32_t kEditMaterial = 1;
/// The arm's reactions to the tool: how hard a press into the ground blocks it, and a side contact.
constexpr float kPressThreshold = 0.1f;
constexpr float kSideThreshold = 0.3f;
/// Seconds of the jolts' next interval.
constexpr float kJoltIntervalMin = 0.2f;
constexpr float kJoltIntervalMax = 0.5f;
/// How far above a blocking cell a contact ray starts, and how long it is.
constexpr float kContactRayLift = 1.0f;
constexpr float kContactRayLength = 2.0f;
/// The layer of the ground's colliders, which the contacts rest on.
constexpr int kGroundLayer = PhysicsLayer::Receiver;
/// Sound events of the tool.
constexpr std::uint8_t kTouchDownEvent = 1;
constexpr std::uint8_t kLiftOffEvent = 2;
constexpr std::uint8_t kImpactEvent = 4;
/// The arm counts as working the ground while it drives clear of both its ends.
constexpr float kArmRangeMargin = 0.005f;
/// Without an arm, a change of squared speed above this is work.
constexpr float kWorkingSpeedChange = 0.005f;

GroundTile* FindTileIncludingCarried(const GroundTileTable& table, const Vector3& point) {
    if (GroundTile* tile = table.FindTile(point)) {
        return tile;
    }
    return table.FindAttachedTopTile(point);
}

} // namespace

/// What one call of `Update` works out and passes between its steps.
struct DiggingTool::FrameState {
    Vector3 toolPosition;
    Vector3 displacement;
    Vector3 moveDir;
    Vector3 edgeDir;
    float edgeDownDot = 0;
    float now = 0;
    float contactY = std::numeric_limits<float>::max();
    float contactGround = std::numeric_limits<float>::lowest();
    bool armBusy = false;
    bool scraped = false;
    bool worked = false;
    bool changed = false;
};

DiggingTool::DiggingTool() : zones(*this), soundLink(std::make_unique<MachineSoundLink>()) {}

DiggingTool::~DiggingTool() = default;

void DiggingTool::OnMachineLateUpdate() {
    float working = 0;
    if (touchingGround) {
        if (arm) {
            const float position = arm->GetPosition();
            working = arm->IsDriving() && position > kArmRangeMargin && position < 1 - kArmRangeMargin ? 1.0f : 0.0f;
        } else {
            working = speedChange > kWorkingSpeedChange ? 1.0f : 0.0f;
        }
    }
    soundLink->input2 = working;
    soundLink->Update();
}

void DiggingTool::OnInitialize() {
    if (useBakedPoints) {
        zones.BuildTrees();
    }
    zones.SetTolerance(pointSpacing * 0.5f);
    if (pourEffect && (stateMask & pourEffect->GetStateMask()) == 0) {
        Log::Warning(*this, "The pour stream of '{}' works in none of the tool's machine states", Name());
    }
    if (pourEffect) {
        pourEffect->Bind(*this);
    }
    if (impactThreshold > spillThreshold) {
        Log::Warning(*this, "The tool '{}' reports impacts only above the strength at which it spills", Name());
    }
    lastFramePosition = GetTransform().Position();
    OnPerksChanged();
}

void DiggingTool::OnPerksChanged() {
    capacityFactor = PerkModifiers::Get().GetCapacityFactor();
}

void DiggingTool::OnMachineStateChanged(int /*oldState*/, int newState) {
    if (newState != 0 && stateMask != 0) {
        samplePosition = GetTransform().Position();
        sampleTime = Time::Now();
    }
    // The contacts that hold a blocked tool on the ground belong to its work: a machine that leaves the state in
    // which the tool works would otherwise carry them under the tool, where nothing takes them away.
    if ((stateMask & newState) == 0 && contactHolder) {
        if (arm) {
            arm->ignoreContacts = false;
        }
        DropContactColliders();
    }
}

void DiggingTool::OnResetPlacement() {
    samplePosition = GetTransform().Position();
    lastFramePosition = samplePosition;
    velocity = previousVelocity = Vector3::Zero();
}

void DiggingTool::WriteSaveState() {
    auto state = std::make_shared<ToolLoadState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    state->fillLevel = fillLevel;
    state->material = material;
}

void DiggingTool::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const ToolLoadState*>(saveState.get());
    if (!state) {
        return; // a save from before tools kept their load: the tool stays as its prefab has it
    }
    // A load of no material that lands as ground could never be poured out again, so it is not taken back.
    const bool usable = std::isfinite(state->fillLevel) && LooseMaterial::ToGround(state->material) != 0;
    fillLevel = usable ? Mathf::Clamp01(state->fillLevel) : 0.0f;
    material = fillLevel > 0 ? state->material : 0;
}

// ---- The material held ---------------------------------------------------------------------------------------------

void DiggingTool::SetFillLevel(float level) {
    if (GameFlags::IsInGame()) {
        if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
            hud->ShowWorldIndicator(*this, GetTransform());
        }
    }
    fillLevel = Mathf::Clamp01(level);
    if (fillLevel <= 0) {
        material = 0;
    }
}

void DiggingTool::SetLoad(double load) {
    const double full = GetCapacity();
    if (full <= 0) {
        return; // a tool that holds nothing takes nothing, rather than a fill level of NaN
    }
    SetFillLevel(static_cast<float>(std::min(full, load) / full));
}

void DiggingTool::SetMaterialIfEmpty(int kind) {
    if (material == 0) {
        material = static_cast<std::uint8_t>(kind);
    }
}

float DiggingTool::GetVolumeUnit() const {
    return GroundTileTable::kCellSize * GroundTileTable::kCellSize;
}

// ---- Checks for the machine ----------------------------------------------------------------------------------------

bool DiggingTool::ArmTouches() const {
    return arm && arm->IsTouching();
}

bool DiggingTool::AllowsState(int state) {
    // The arm must rest on the ground before the machine drives.
    if (state == Machine::kDriving && requireRestForDriving && arm && !ArmTouches()) {
        stateRefusalText = Localization::GetText(text::kLowerToolToDrive);
        return false;
    }
    return true;
}

bool DiggingTool::AllowsLeave() {
    if (requireRestToLeave && GetMachine().GetState() == leaveCheckState && !ArmTouches()) {
        leaveRefusalText = Localization::GetText(text::kLowerToolToLeave) + " " + GetGameObject().Name();
        return false;
    }
    return true;
}

bool DiggingTool::CanSwitchTo(Machine& other) {
    return AllowsLeave() && other.CanBeEntered();
}

// ---- One frame -----------------------------------------------------------------------------------------------------

Vector3 DiggingTool::EdgeDirection() const {
    if (!edgeBase || !edgeTip) {
        return Vector3::Forward();
    }
    return (edgeTip->Position() - edgeBase->Position()).Normalized();
}

void DiggingTool::WorkGround() {
    FrameState frame;
    frame.toolPosition = GetTransform().Position();
    frame.now = Time::Now();
    SampleMotion(frame);
    if (!FindGroundUnderTool(frame)) {
        return;
    }
    frame.edgeDownDot = Vector3::Dot(Vector3::Down(), frame.edgeDir);
    blocked = false;
    // Nothing here makes an arm a support master, so the arm is never too busy for the tool.
    frame.armBusy = false;
    FindContact(frame);
    if (brakeWhenDigging && !frame.armBusy) {
        ApplyResistance(frame);
    }
    WorkCells(frame);
    ReportToArm(frame);
    pushedTargets.clear();
    if (pourEffect) {
        pourEffect->SetPouring(fillLevel > 0 && frame.edgeDownDot > pourMinDot);
    }
    DriveEffects(frame);
    wasTouching = touchingGround;
}

void DiggingTool::SampleMotion(FrameState& frame) {
    const float now = Time::Now();
    if (now > sampleTime + kSampleInterval) {
        samplePosition = frame.toolPosition;
        sampleTime = now;
    }
    frame.displacement = frame.toolPosition - samplePosition;
    const float frameTime = Time::DeltaTime();
    velocity = frameTime > 0 ? (frame.toolPosition - lastFramePosition) / frameTime : Vector3::Zero();
    speedChange = std::abs(velocity.SqrMagnitude() - previousVelocity.SqrMagnitude());
    lastFramePosition = frame.toolPosition;
    previousVelocity = velocity;

    if (speedChange > impactThreshold * impactThreshold) {
        if (speedChange > peakSpeedChange) {
            peakSpeedChange = speedChange;
            peakTime = frame.now;
        }
        if (particles && speedChange > spillThreshold * spillThreshold && fillLevel > 0) {
            particles->StartThird(material);
            particles->StartSecond(material);
        }
    }
    if (frame.now > peakTime + impactHold) {
        soundLink->input3 = peakSpeedChange;
        soundLink->RaiseEvents(kImpactEvent);
        peakSpeedChange = 0;
        peakTime = std::numeric_limits<float>::max();
    }
    frame.moveDir = frame.displacement.Normalized();
    frame.edgeDir = EdgeDirection();
}

bool DiggingTool::FindGroundUnderTool(FrameState& frame) {
    touchingGround = false;
    const GroundTileTable& table = GroundTileManager::Table();
    for (const Vector3& point : contactPoints) {
        if (FindTileIncludingCarried(table, GetTransform().TransformPoint(point))) {
            return true;
        }
    }
    const float edgeDownDot = Vector3::Dot(Vector3::Down(), frame.edgeDir);
    if (fillLevel > 0 && pourEffect && edgeDownDot > pourMinDot && frame.now > nextNoticeTime) {
        PopupManager::ShowToastById(text::kNothingToPourOn, PopupData::kPlayNoticeId, true, kNoticeInterval, 0);
        nextNoticeTime = frame.now + kNoticeInterval;
    }
    // Off the ground the tool cannot hold the vehicle back any more.
    ReleaseResistance();
    return false;
}

void DiggingTool::FindContact(FrameState& frame) {
    const GroundTileTable& table = GroundTileManager::Table();
    const Transform& tool = GetTransform();
    for (const Vector3& point : contactPoints) {
        Vector3 world;
        if (levelContactPoints) {
            const float pitch = tool.Rotation().EulerAngles().x;
            world = tool.TransformPoint(Quaternion::Inverse(Quaternion::Euler(pitch, 0, 0)) * point);
        } else {
            world = tool.TransformPoint(point);
        }
        const float ground = table.GetHeightAt(world);
        if (ground >= world.y) {
            frame.contactY = world.y;
            frame.contactGround = ground;
            touchingGround = true;
            return;
        }
    }
}

void DiggingTool::ApplyResistance(const FrameState& frame) {
    const Ref<IMachineVehicle> vehicle = GetMachine().GetVehicle();
    IGroundResistance* resistance = vehicle ? dynamic_cast<IGroundResistance*>(vehicle.Get()) : nullptr;
    if (!resistance) {
        return;
    }
    if (touchingGround) {
        float factor = Mathf::InverseLerp(0, fullResistanceDepth, frame.contactGround - frame.contactY);
        if (std::abs(GetMachine().GetSpeedKmh()) > kBrakeSpeedKmh || fillLevel >= kBrakeFullLevel) {
            factor = resistance->DefaultResistanceFactor();
        }
        resistance->SetResistanceOverride(factor);
        if (!resistanceApplied) {
            resistance->SetResistanceActive(true);
            resistanceApplied = true;
        }
    } else {
        ReleaseResistance();
    }
}

void DiggingTool::ReleaseResistance() {
    if (!resistanceApplied) {
        return;
    }
    resistanceApplied = false;
    const Ref<IMachineVehicle> vehicle = GetMachine().GetVehicle();
    if (auto* resistance = vehicle ? dynamic_cast<IGroundResistance*>(vehicle.Get()) : nullptr) {
        resistance->ClearResistance();
    }
}

void DiggingTool::WorkCells(FrameState& frame) {
    if (!gridRenderer) {
        return;
    }
    const float cellSize = GroundTileTable::kCellSize;
    const Bounds bounds = gridRenderer->GetBounds();
    const Vector3 size = bounds.Size();
    const Vector3 extents = bounds.extents;
    Vector3 origin = bounds.center + Vector3{-extents.x, extents.y, -extents.z} +
                     Vector3{pointSpacing, -pointSpacing, pointSpacing} * 0.5f;
    const int cellsX = static_cast<int>(std::ceil(size.x / cellSize));
    const int cellsZ = static_cast<int>(std::ceil(size.z / cellSize));
    if (cellsX < 1) {
        return;
    }
    const GroundTileTable& table = GroundTileManager::Table();
    const GroundCellCoord originCell = table.GetCellAt(origin);
    origin.x -= originCell.fracX * cellSize;
    origin.z -= originCell.fracZ * cellSize;

    for (int i = 0; i < cellsX; ++i) {
        for (int j = 0; j < cellsZ; ++j) {
            const Vector3 p = origin + Vector3{static_cast<float>(i) * cellSize, 0, static_cast<float>(j) * cellSize};
            GroundTile* tile = table.FindTile(p);
            if (!tile) {
                continue;
            }
            const float top = table.GetCellHeightAt(p);
            const Vector3 q{p.x, tile->GetSmoothedHeightAt(p.x, p.z), p.z};
            const GroundCellCoord cell = table.GetCellAt(p);
            if (useBakedPoints ? zones.IsInBakedCut(q) : zones.IsInCutBox(q)) {
                WorkCutZoneCell(frame, q, cell);
            }
            if (!frame.armBusy && (useBakedPoints ? zones.IsInBakedFill(q) : zones.IsInFillBox(q))) {
                WorkFillZoneCell(frame, p, q, top, cell);
            }
        }
    }
}

void DiggingTool::WorkCutZoneCell(FrameState& frame, const Vector3& q, const GroundCellCoord& cell) {
    const bool blocking = frame.edgeDownDot < blockMaxDot && !touchingGround;
    if (blocking) {
        blocked = true;
    }
    if (frame.edgeDownDot < 0) {
        frame.scraped = true;
        if (fillLevel == 1.0f) {
            blocked = true;
        }
    }
    if (blocking && contactColliders) {
        if (!brakeWhenDigging && arm) {
            arm->ignoreContacts = true;
        }
        GroundTileManager::Table().SetCellFlagsAt(kTouchedMarks, true, q);
        AddContactCollider(q, cell);
    }
}

void DiggingTool::AddContactCollider(const Vector3& q, const GroundCellCoord& cell) {
    if (!contactHolder) {
        contactHolder = &GameObject::Create("Contacts");
        contactHolder->GetTransform().SetPosition(q);
        contactHolder->GetTransform().SetParent(&GetTransform(), true);
    }
    const std::pair<std::int32_t, std::int32_t> key{cell.col, cell.row};
    if (static_cast<int>(contactCells.size()) >= kMaxContactColliders ||
        std::find(contactCells.begin(), contactCells.end(), key) != contactCells.end()) {
        return;
    }
    // The ray looks for the ground alone: not the tool's own zones, nor anything else standing on the ground.
    const Ray ray(q + Vector3{0, kContactRayLift, 0}, Vector3::Down());
    const auto hit = Physics::Raycast(ray, kContactRayLength, LayerMask::Of(kGroundLayer));
    if (!hit) {
        return;
    }
    SphereCollider* sphere = &contactHolder->AddComponent<SphereCollider>();
    const float radius = zones.Tolerance() * 0.5f;
    sphere->SetRadius(radius);
    const Vector3 onGround = hit->point + Vector3{0, radius, 0};
    sphere->SetCenter(contactHolder->GetTransform().InverseTransformPoint(DrawnPoint(onGround)));
    contactCells.push_back(key);
}

Vector3 DiggingTool::DrawnPoint(const Vector3& simulated) const {
    // A moving tool is drawn between the solver's last two poses, behind the one that the solver goes on from: a
    // sphere placed on the ground where the tool is drawn would start the next step under the ground, where the
    // ground holds it down. The point is taken into its body as the solver holds the body, and out again as the body
    // is drawn, so that the sphere starts the step on the ground.
    const Ref<Rigidbody> body = GetComponentInParent<Rigidbody>();
    if (!body) {
        return simulated;
    }
    const Transform& drawn = body->GetTransform();
    const Vector3 inBody = Quaternion::Inverse(body->Rotation()) * (simulated - body->Position());
    return drawn.Position() + drawn.Rotation() * inBody;
}

void DiggingTool::DropContactColliders() {
    if (contactHolder) {
        Destroy(contactHolder);
        contactHolder = nullptr;
    }
    contactCells.clear();
}

void DiggingTool::WorkFillZoneCell(FrameState& frame, const Vector3& p, const Vector3& q, float top,
                                   const GroundCellCoord& cell) {
    GroundTileTable& table = GroundTileManager::Table();
    const float now = Time::Now();
    if (secondArmJolt && secondArm && now > lastSecondArmJolt + secondArmJoltInterval) {
        secondArm->ScaleTargetVelocity(0);
        lastSecondArmJolt = now;
        secondArmJoltInterval = Random::Range(kJoltIntervalMin, kJoltIntervalMax);
    }

    const float moveDown = Vector3::Dot(Vector3::Down(), frame.moveDir);
    if (std::abs(moveDown) < 0.5f && frame.edgeDownDot > -0.3f && pushMaterial) {
        const Vector3 ahead = q + frame.moveDir * GroundTileTable::kCellSize;
        const GroundCellCoord next = table.GetCellAt(ahead);
        const std::pair<std::int32_t, std::int32_t> key{next.col, next.row};
        if (std::find(pushedTargets.begin(), pushedTargets.end(), key) == pushedTargets.end() && !next.Equals(cell)) {
            frame.changed = true;
            table.SetHeightAt(kEditMaterial, false, q, top - kPushHeight);
            table.SetCellFlagsAt(kWorkedMarks, true, q);
            table.SetHeightAt(kEditMaterial, false, ahead, table.GetCellHeightAt(ahead) + kPushHeight);
            table.SetCellFlagsAt(kWorkedMarks, true, ahead);
            pushedTargets.push_back(key);
        }
    }

    if (frame.edgeDownDot >= scoopStartDot) {
        frame.worked = true;
        table.SetCellFlagsAt(kTouchedMarks, true, q);
        return;
    }
    allowedFill = Mathf::Clamp01(Mathf::InverseLerp(scoopStartDot, scoopFullDot, frame.edgeDownDot));
    frame.worked = true;
    if (allowedFill <= fillLevel || digDepth < 0) {
        return;
    }
    GroundTile* tile = table.FindTile(p);
    if (!tile) {
        return;
    }
    const std::uint8_t loose = LooseMaterial::FromGround(tile->GetTopTile().GetGroundType());
    if (material != 0 && loose != material) {
        return; // one material at a time
    }
    if ((table.GetCellFlagsAt(p) & kCellHeightCap) != 0) {
        return;
    }
    float depth = digDepth;
    if (levelContactPoints && brakeWhenDigging) {
        if (top - depth < frame.contactY) {
            depth = top - frame.contactY;
        }
        if (depth < 0) {
            return;
        }
    }
    const float full = GetCapacity();
    if (full <= 0) {
        return; // a tool that holds nothing digs nothing
    }
    // Take no more than fits, so that nothing that leaves the ground is lost.
    const double cellArea = tile->GetCellArea();
    const double room = (static_cast<double>(full) * (1.0 - fillLevel)) / cellArea;
    depth = static_cast<float>(std::min<double>(depth, room));
    if (depth <= 0) {
        return;
    }
    const float removed = table.AddHeightAt(kEditMaterial, false, q, -depth);
    if (removed < 0) {
        frame.changed = true;
        table.SetCellFlagsAt(kWorkedMarks, true, q);
    }
    const double volume = static_cast<double>(full) * fillLevel + static_cast<double>(-removed) * cellArea;
    SetFillLevel(static_cast<float>(std::min<double>(full, volume) / full));
    if (GroundTile* found = table.FindTile(p)) {
        const std::uint8_t kind = LooseMaterial::FromGround(found->GetTopTile().GetGroundType());
        if (fillLevel > 0 && kind != 0) {
            material = kind;
        }
    }
}

void DiggingTool::ReportToArm(const FrameState& frame) {
    if (!blocked || touchingGround) {
        if (contactColliders) {
            if (arm) {
                arm->ignoreContacts = false;
            }
            DropContactColliders();
        }
    }
    if (blocked && !touchingGround && arm) {
        arm->HandleContact(true, frame.toolPosition, Vector3::Up(), Vector3::Up(), kPressThreshold);
    }
    if ((frame.scraped || frame.worked) && arm) {
        const Vector3 right = GetTransform().Rotation() * Vector3::Right();
        arm->HandleContact(true, frame.toolPosition, right, right, kSideThreshold);
        arm->HandleContact(true, frame.toolPosition, -right, -right, kSideThreshold);
        const float now = Time::Now();
        if (armJolt && now > lastArmJolt + armJoltInterval) {
            arm->ScaleTargetVelocity(armJoltFactor);
            lastArmJolt = now;
            armJoltInterval = Random::Range(kJoltIntervalMin, kJoltIntervalMax);
        }
    }
}

void DiggingTool::DriveEffects(const FrameState& frame) {
    if (!particles) {
        return;
    }
    // Until the tool has met a material there is no look to show for it, yet its touching down and lifting off are
    // heard all the same.
    const bool looks = material != 0;
    if (frame.changed && looks) {
        particles->SetEmitterPose(frame.toolPosition.x, frame.toolPosition.y, frame.toolPosition.z);
        particles->StartFirst(material);
    }
    if (touchingGround != wasTouching) {
        std::uint8_t event = kTouchDownEvent;
        if (!touchingGround) {
            if (looks) {
                particles->StartSecond(material);
                particles->StartThird(material);
            }
            event = kLiftOffEvent;
        }
        soundLink->RaiseEvents(event);
        soundLink->input1 = 1.0f;
    }
}

void DiggingTool::DescribeFields(FieldTable<DiggingTool>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &DiggingTool::soundLink);
    fields.Add("pointSpacing", &DiggingTool::pointSpacing);
    fields.Add("edgeBase", &DiggingTool::edgeBase);
    fields.Add("edgeTip", &DiggingTool::edgeTip);
    fields.Add("contactPoints", &DiggingTool::contactPoints);
    fields.Add("levelContactPoints", &DiggingTool::levelContactPoints);
    fields.Add("gridRenderer", &DiggingTool::gridRenderer);
    fields.Add("brakeWhenDigging", &DiggingTool::brakeWhenDigging);
    fields.Add("fullResistanceDepth", &DiggingTool::fullResistanceDepth);
    fields.Add("fillZones", &DiggingTool::fillZones);
    fields.Add("cutZones", &DiggingTool::cutZones);
    fields.Add("fillBakeCollider", &DiggingTool::fillBakeCollider);
    fields.Add("cutBakeCollider", &DiggingTool::cutBakeCollider);
    fields.Add("fillPoints", &DiggingTool::fillPoints);
    fields.Add("cutPoints", &DiggingTool::cutPoints);
    fields.Add("fillPointCount", &DiggingTool::fillPointCount);
    fields.Add("cutPointCount", &DiggingTool::cutPointCount);
    fields.Add("useBakedPoints", &DiggingTool::useBakedPoints);
    fields.Add("blockMaxDot", &DiggingTool::blockMaxDot);
    fields.Add("pourMinDot", &DiggingTool::pourMinDot);
    fields.Add("scoopStartDot", &DiggingTool::scoopStartDot);
    fields.Add("scoopFullDot", &DiggingTool::scoopFullDot);
    fields.Add("digDepth", &DiggingTool::digDepth);
    fields.Add("capacity", &DiggingTool::capacity);
    fields.Add("pourEffect", &DiggingTool::pourEffect);
    fields.Add("arm", &DiggingTool::arm);
    fields.Add("secondArmJolt", &DiggingTool::secondArmJolt);
    fields.Add("secondArm", &DiggingTool::secondArm);
    fields.Add("secondArmJoltInterval", &DiggingTool::secondArmJoltInterval);
    fields.Add("armJolt", &DiggingTool::armJolt);
    fields.Add("armJoltInterval", &DiggingTool::armJoltInterval);
    fields.Add("armJoltFactor", &DiggingTool::armJoltFactor);
    fields.Add("particles", &DiggingTool::particles);
    fields.Add("spillThreshold", &DiggingTool::spillThreshold);
    fields.Add("impactThreshold", &DiggingTool::impactThreshold);
    fields.Add("impactHold", &DiggingTool::impactHold);
    fields.Add("debugFlags", &DiggingTool::debugFlags);
    fields.Add("contactColliders", &DiggingTool::contactColliders);
    fields.Add("pushMaterial", &DiggingTool::pushMaterial);
    fields.Add("requireRestForDriving", &DiggingTool::requireRestForDriving);
    fields.Add("requireRestToLeave", &DiggingTool::requireRestToLeave);
    fields.Add("leaveCheckState", &DiggingTool::leaveCheckState);
}

SITEWORK_MACHINE_PART(DiggingTool);

} // namespace sitework
