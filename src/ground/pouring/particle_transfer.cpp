// The stream through which loose material leaves a machine: a bucket that dumps, a body that tips.
#include "ground/pouring/particle_transfer.h"

#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/particle_renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer_config.h"
#include "ground/containers/loose_material.h"
#include "ground/containers/material_container.h"
#include "ground/patches/deformable_ground.h"
#include "ground/pouring/tool_particle_effects.h"
#include "ground/tiles/ground_cell_coord.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_material_container.h"
#include "machines/core/i_material_deposit.h"
#include "texts/digging.h"
#include "ui/popups/popup_data.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// A share above this part of a carrier's amount marks its cell as worked.
constexpr double kMarkShare = 0.2;
/// A source that is not a load bed empties in this many carriers.
constexpr float kCarriersPerLoad = 10.0f;
/// A load bed's carriers fall fast, so that a tipped body pours as a heavy stream.
constexpr float kBedGravity = 4.0f;
/// Metres over the ground's surface that a stream lifted out of the ground starts at: a carrier's size.
constexpr float kGroundClearance = 0.25f;

/// Whether the point lies within a carrier's size of a ground tile's surface.
bool IsFlushWithGround(const Vector3& point) {
    const float height = GroundTileManager::Table().GetGroundHeight(point);
    return height != GroundTileTable::kNoGroundHeight && std::fabs(point.y - height) <= kGroundClearance;
}

} // namespace

std::vector<double> ParticleTransfer::GaussianKernel(int size, double sigma) {
    std::vector<double> kernel(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const double middle = (size - 1) * 0.5;
    double sum = 0;
    for (int j = 0; j < size; ++j) {
        for (int k = 0; k < size; ++k) {
            const double dx = j - middle;
            const double dz = k - middle;
            const double weight = std::exp(-(dx * dx + dz * dz) / (2 * sigma * sigma));
            kernel[static_cast<std::size_t>(j * size + k)] = weight;
            sum += weight;
        }
    }
    for (double& weight : kernel) {
        weight /= sum;
    }
    return kernel;
}

void ParticleTransfer::RebuildKernel() {
    spreadSize = std::max(spreadSize, 1);
    spreadKernel = GaussianKernel(spreadSize, std::max(spreadSize / 3, 1));
}

void ParticleTransfer::OnInitialize() {
    restPosition = GetTransform().LocalPosition();
    RebuildKernel();
    if (!particles) {
        return;
    }
    particles->emission.rateOverDistance = 0.0f;
    particles->emission.rateOverTime = kEmissionRate;
    particles->emission.enabled = false;
    particles->collision.enabled = true;
    particles->collision.lifetimeLoss = 1; // a carrier ends where it lands
    if (PhysicsLayerConfig::Instance()) {
        particles->collision.collidesWith = static_cast<int>(PhysicsLayerConfig::GetParticleCollisionMask().bits);
    }
    if (const Ref<ParticleRenderer> renderer = particles->GetGameObject().GetComponent<ParticleRenderer>()) {
        renderer->SetEnabled(false);
    }
}

void ParticleTransfer::Bind(IMaterialContainer& container) {
    source = &container;
    if (dynamic_cast<MaterialContainer*>(&container)) {
        // A load bed gives a fixed share a carrier: the bigger the body, the longer it pours.
        flowPerHit = static_cast<float>(kContainerShare);
        fromLoadBed = true;
        if (particles) {
            particles->main.gravityModifier = kBedGravity;
        }
        return;
    }
    // A bucket empties in a fixed number of carriers, whatever it holds.
    flowPerHit = container.GetCapacity() / kCarriersPerLoad;
    fromLoadBed = false;
    if (particles) {
        particles->main.gravityModifier = 1;
    }
}

bool ParticleTransfer::SourceDelivers() const {
    return source && source->GetFillRatio() > 0 && source->GetLoadState() != 0;
}

void ParticleTransfer::SetEmissionRate(float perSecond) {
    if (particles) {
        particles->emission.rateOverTime = perSecond;
    }
}

void ParticleTransfer::SetPouring(bool on) {
    const float now = Time::Now();
    PlaceEmitter(on);
    if (!on) {
        if (particles && particles->emission.enabled) {
            particles->emission.enabled = false;
        }
        if (visualStream) {
            visualStream->StopFirst();
        }
        return;
    }
    if (particles) {
        if (!particles->IsPlaying()) {
            particles->Play();
        }
        if (!particles->emission.enabled) {
            particles->emission.enabled = true;
            misses = 0;
            if (visualStream && source) {
                stopTime = now + kDeliverTime * source->GetFillRatio();
                visualStream->StartAll(static_cast<std::uint8_t>(source->GetLoadState()));
            }
        }
    }
    lastHitPoint = GetTransform().Position();
    const float below = GroundTileManager::Table().GetCellHeightAt(lastHitPoint);
    if (below > 0) {
        lastHitPoint.y = below;
    }
    if (visualStream) {
        visualStream->SetEmitterPosition(lastHitPoint.x, lastHitPoint.y, lastHitPoint.z);
        visualStream->SetEmitterPose(lastHitPoint.x, lastHitPoint.y, lastHitPoint.z);
    }
}

void ParticleTransfer::Update() {
    // A bucket's stream ends on its own time; a bed's pours while it tips and holds something.
    if (visualStream && !fromLoadBed && Time::Now() > stopTime) {
        visualStream->StopFirst();
    }
    PlaceEmitter(particles && particles->emission.enabled);
    CheckPour();
}

void ParticleTransfer::PlaceEmitter(bool pouring) {
    Transform& transform = GetTransform();
    if (pouring) {
        const Ref<Transform> parent = transform.Parent();
        const Vector3 held = parent ? parent->TransformPoint(restPosition) : restPosition;
        const float ground = GroundTileManager::Table().GetGroundHeight(held);
        if (ground != GroundTileTable::kNoGroundHeight && held.y < ground + kGroundClearance) {
            transform.SetPosition({held.x, ground + kGroundClearance, held.z});
            lifted = true;
            return;
        }
    }
    if (lifted) {
        transform.SetLocalPosition(restPosition);
        lifted = false;
    }
}

void ParticleTransfer::CheckPour() {
    const Vector3 position = GetTransform().Position();
    const GroundTileTable& table = GroundTileManager::Table();
    // A tile under the stream is enough: the ray down to the world is cast only where there is none.
    const bool overGround =
        table.FindTileAt(position) != nullptr ||
        (PhysicsLayerConfig::Instance() &&
         Physics::Raycast(Ray(position, Vector3::Down()), kPourRayLength, PhysicsLayerConfig::GetWorldCollisionMask()));
    if (!overGround) {
        canPour = false;
        return;
    }
    canPour = (table.GetCellFlagsAt(position) & kCellHeightCap) == 0;
}

void ParticleTransfer::OnParticleCollision(GameObject& other) {
    if (!particles) {
        return;
    }
    const float now = Time::Now();
    // A carrier that ends on something that takes no material, but flush with a ground tile, such as a slab laid
    // level with a plot, lands on the tile; one that ends anywhere else takes nothing from the source, so the load
    // stays where it was, and a stream that keeps ending on such things says so, rather than pouring on with nothing
    // coming out.
    const bool receives = other.Layer() == kReceiverLayer || other.Layer() == DeformableGround::kPatchLayer;
    const Ref<DeformableGround> patch =
        other.Layer() == DeformableGround::kPatchLayer ? other.GetComponent<DeformableGround>() : nullptr;
    const Ref<IMaterialDeposit> deposit = receives && !patch ? other.GetComponentInParent<IMaterialDeposit>() : nullptr;
    const int count = particles->GetCollisionEvents(other, collisionEvents);
    bool delivered = false;
    for (int i = 0; i < count; ++i) {
        if (!SourceDelivers()) {
            break;
        }
        const Vector3& point = collisionEvents[static_cast<std::size_t>(i)].intersection;
        if (deposit) {
            delivered |= DeliverToDeposit(*deposit, point);
        } else if (patch) {
            delivered |= DeliverToPatch(*patch, point);
        } else if (receives || IsFlushWithGround(point)) {
            delivered |= DeliverAt(point);
        } else {
            ++misses;
        }
    }
    if (delivered) {
        NoteDelivered(now);
    } else if (receives || misses >= kMissesBeforeNotice) {
        NoteNothingToPourOn(now);
    }
}

void ParticleTransfer::NoteDelivered(float now) {
    lastDeliveryTime = now;
    misses = 0;
    if (visualStream && source) {
        visualStream->StartFirst(static_cast<std::uint8_t>(source->GetLoadState()));
    }
}

void ParticleTransfer::NoteNothingToPourOn(float now) {
    if (SourceDelivers() && now > nextEmptyToastTime) {
        PopupManager::ShowToastById(text::kNothingToPourOn, PopupData::kPlayNoticeId, true, kNoticeInterval, 0);
        nextEmptyToastTime = now + kNoticeInterval;
    }
}

bool ParticleTransfer::DeliverAt(const Vector3& point) {
    if (!SourceDelivers()) {
        return false;
    }
    lastHitPoint = point;
    if (DeliverToLoadBed(point)) {
        return true;
    }
    return DeliverToGround(point);
}

bool ParticleTransfer::DeliverToLoadBed(const Vector3& point) {
    const GroundCellCoord cell = GroundTileManager::Table().GetAttachedCellAt(point);
    if (!cell.tile) {
        return false;
    }
    GroundTile& bed = cell.tile->GetTopTile();
    auto* target = dynamic_cast<IMaterialContainer*>(bed.GetRootTile().Container());
    if (!target || target == source.Get()) {
        return false;
    }
    const int material = source->GetLoadState();
    if (target->GetVolume() >= target->GetCapacity()) {
        PopupManager::ShowToastById(text::kLoadBedFull, PopupData::kPlayNoticeId, true, kNoticeInterval, 0);
        SetPouring(false);
        return true; // handled: nothing more goes in
    }
    if (target->GetLoadState() != 0 && target->GetLoadState() != material) {
        PopupManager::ShowToastById(text::kLoadBedOtherMaterial, PopupData::kPlayNoticeId, true, kNoticeInterval, 0);
        SetPouring(false);
        return true;
    }
    const double cellArea = bed.GetCellArea();
    const double before = source->GetVolume();
    const double share = ShareToSpread();
    const double perCell = share / cellArea;
    const int half = spreadSize / 2;
    double sum = 0;
    for (int g = 0; g < spreadSize; ++g) {
        for (int h = 0; h < spreadSize; ++h) {
            const int col = cell.col + g - half;
            const int row = cell.row + h - half;
            if (col < 0 || row < 0 || col >= bed.cellsX || row >= bed.cellsZ || target->GetFillRatio() >= 1.0f) {
                continue;
            }
            const double amount = perCell * spreadKernel[static_cast<std::size_t>(g * spreadSize + h)];
            sum += bed.GetTopTile().AddHeight(col, row, material, true, static_cast<float>(amount));
        }
    }
    // Only what went in leaves the source: a share beyond the bed's edge or above full goes back.
    source->SetVolume(before - sum * cellArea);
    return true;
}

bool ParticleTransfer::DeliverToPatch(DeformableGround& patch, const Vector3& point) {
    // A share spread over one point's part of the patch is the height it adds there.
    const float areaPerVertex = patch.GetAreaPerVertex();
    if (areaPerVertex <= 0.0f) {
        return false;
    }
    lastHitPoint = point;
    const float added = patch.ApplyAt(point, flowPerHit / areaPerVertex);
    const double before = source->GetVolume();
    source->SetVolume(std::max(0.0, before - static_cast<double>(added * areaPerVertex)));
    return added > 0.0f;
}

bool ParticleTransfer::DeliverToDeposit(IMaterialDeposit& deposit, const Vector3& point) {
    // One deposit never mixes two materials: another one lands on it for nothing taken.
    const int material = source->GetLoadState();
    if (deposit.GetMaterialType() != IMaterialDeposit::kNoMaterial && deposit.GetMaterialType() != material) {
        return false;
    }
    const double share = TakeShare();
    if (share <= 0) {
        return false;
    }
    lastHitPoint = point;
    deposit.AddMaterial(static_cast<std::uint8_t>(material), static_cast<float>(share));
    return true;
}

double ParticleTransfer::TakeShare() {
    // Taken before it is spread: a load bed gives only what lies on its dumping edge, which may be less than a share.
    const double before = source->GetVolume();
    source->SetVolume(before - std::min<double>(flowPerHit, before));
    return std::max(0.0, before - source->GetVolume());
}

double ParticleTransfer::ShareToSpread() {
    if (fromLoadBed) {
        return TakeShare();
    }
    // A bucket keeps its load until what landed is known: emptied first, it would forget its material, and the part
    // given back would stay in it for good, never to pour.
    return std::min<double>(flowPerHit, source->GetVolume());
}

bool ParticleTransfer::DeliverToGround(const Vector3& point) {
    GroundTileTable& table = GroundTileManager::Table();
    const GroundCellCoord cell = table.GetCellAt(point);
    if (!cell.tile) {
        return false;
    }
    const std::uint8_t groundType = LooseMaterial::ToGround(source->GetLoadState());
    if (groundType == 0) {
        return false; // material that never lands as ground
    }
    const double cellArea = cell.tile->GetCellArea();
    const double before = source->GetVolume();
    const double share = ShareToSpread();
    const double perCell = share / cellArea;
    const float cellSize = GroundTileTable::kCellSize;
    const int half = spreadSize / 2;
    double sum = 0;
    for (int j = 0; j < spreadSize; ++j) {
        for (int k = 0; k < spreadSize; ++k) {
            const Vector3 q =
                point + Vector3{static_cast<float>(j - half) * cellSize, 0, static_cast<float>(k - half) * cellSize};
            if ((table.GetCellFlagsAt(q) & kCellHeightCap) != 0) {
                continue;
            }
            const double amount = perCell * spreadKernel[static_cast<std::size_t>(j * spreadSize + k)];
            sum += table.AddHeightAt(groundType, false, q, static_cast<float>(amount));
            table.ClearCellFlagsAt(kCellFirm, true, q);
            if (amount > kMarkShare * flowPerHit) {
                table.SetCellFlagsAt(kCellChanged, false, q);
            }
        }
    }
    source->SetVolume(before - sum * cellArea);
    return sum > 0;
}

void ParticleTransfer::DescribeFields(FieldTable<ParticleTransfer>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("particles", &ParticleTransfer::particles);
    fields.Add("spreadSize", &ParticleTransfer::spreadSize);
    fields.Add("visualStream", &ParticleTransfer::visualStream);
}

SITEWORK_MACHINE_PART(ParticleTransfer);

} // namespace sitework
