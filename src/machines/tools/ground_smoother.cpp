// A switchable ground-working element such as a roller drum: while it is on, every contact point under the drum marks
// its ground cell and pulls the cell's height toward the mean of its neighbours, so the ground evens out under it; its
// dust runs and its sound eases up to full.
#include "machines/tools/ground_smoother.h"

#include "audio/machine/machine_sound_link.h"
#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/geometry/volume_grid_sampler.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/save/flag_state_record.h"
#include "machines/tools/debug_box.h"

#include <array>

namespace sitework {

namespace {
/// A point touches the ground when it lies less than half a cell above it.
constexpr float kHalfCell = GroundTileTable::kCellSize * 0.5f;
} // namespace

GroundSmoother::GroundSmoother() : soundLink(std::make_unique<MachineSoundLink>()) {}

GroundSmoother::~GroundSmoother() = default;

// Nothing is sampled here; that waits for the first machine update.
void GroundSmoother::OnInitialize() {
    Prepare();
}

void GroundSmoother::OnMachineUpdate() {
    // The grid is sampled once, when the content brings none, after the drum's collider is in the physics world.
    if (!sampled) {
        // Set before the attempt, so a missing renderer or collider is logged once and not on each
        // update. A failed or empty sampling is not tried again.
        sampled = true;
        if (contactPoints.empty()) {
            SampleContactPoints();
        }
    }
    // The button is read globally, so without the machine check one press would toggle the
    // smoothers of other machines too. Toggling comes before the step, so a press takes effect on
    // the ground in the same update.
    if (IsPlayersMachine() && Input::GetButtonDown(kToggleButton)) {
        Toggle();
    }
    SmoothStep();
}

bool GroundSmoother::IsPlayersMachine() const {
    return IMachineFleet::GetCurrentMachine().Get() == &GetMachine();
}

// Safe to repeat: the dust starts or stops only when its playing state differs, which matters
// because `SmoothStep` calls this on each update spent off the ground. The flag and the sound
// target are set even when there is no dust.
void GroundSmoother::SetActive(bool active) {
    smootherActive = active;
    soundTarget = active ? 1.0f : 0.0f;
    if (!dust) {
        return;
    }
    if (active && !dust->IsPlaying()) {
        dust->Play();
    } else if (!active && dust->IsPlaying()) {
        dust->Stop();
    }
}

// Stops the dust even if the content loaded `smootherActive` as true; the next change out of idle
// starts it again.
void GroundSmoother::Prepare() {
    if (dust) {
        dust->Stop();
    }
}

void GroundSmoother::SampleContactPoints() {
    if (!boundsRenderer) {
        Log::Info("The ground smoother '{}' has no renderer to sample its contact points over", Name());
        return;
    }
    if (!contactCollider) {
        Log::Info("The ground smoother '{}' has no collider to sample its contact points in", Name());
        return;
    }
    const Bounds world = boundsRenderer->GetBounds();
    // The box centre becomes an offset from the part's position, still along the world axes, and
    // the size stays as it was.
    const Bounds bounds(world.center - GetTransform().Position(), world.Size());
    const std::array<Ref<Collider>, 1> colliders = {contactCollider};
    VolumeGridOptions options;
    options.spacing = sampleSpacing;
    contactPoints = VolumeGridSampler::SampleColliders(GetTransform(), colliders, bounds, options);
}

void GroundSmoother::SmoothStep() {
    GroundTileTable& table = GroundTileManager::Table();
    // Looked up at the part's own position, not per contact point, and used only after the points
    // are worked.
    const bool found = table.FindTile(GetTransform().Position()) != nullptr;
    if (smootherActive) {
        for (const Vector3& point : contactPoints) {
            const Vector3 w = GetTransform().TransformPoint(point);
            const float h = table.GetHeightAt(w);
            // With a half cell of 0.1 and ground at 2.0, a point at 2.05 touches (1.95 < 2.0) and
            // one at 2.15 does not. The negated form also skips a NaN height.
            if (!(w.y - kHalfCell < h)) {
                continue;
            }
            // Both marks come before the cap test, so a height-capped cell is still marked
            // although its height stays.
            table.SetCellFlagsAt(kCellMarkGreen, true, w);
            table.SetCellFlagsAt(kCellChanged, true, w);
            if ((table.GetCellFlagsAt(w) & kCellHeightCap) != 0) {
                continue;
            }
            // Runs once per point, so points that share a cell smooth it repeatedly and a denser
            // grid evens the ground faster.
            table.SmoothAt(false, w, smoothStrength);
        }
    }
    if (found) {
        onGround = true;
    } else {
        // Leaving the ground switches the smoother off for good: returning does not switch it on
        // again, and switching it on away from a tile lasts one step at most.
        SetActive(false);
        onGround = false;
    }
}

void GroundSmoother::SoundStep() {
    // Each call closes a share of the remaining gap, so the sound changes quickly at first and
    // then ever more slowly.
    soundLink->input1 = Mathf::Lerp(soundLink->input1, soundTarget, Time::FixedDeltaTime() * kSoundEase);
    soundLink->Update();
}

void GroundSmoother::OnMachineStateChanged(int oldState, int newState) {
    if (oldState == Machine::kIdle) {
        if (smootherActive && dust && !dust->IsPlaying()) {
            dust->Play();
        }
        soundTarget = smootherActive ? 1.0f : 0.0f;
        soundLink->input1 = 0;
    }
    // Only the dust stops; `smootherActive` is kept, so that leaving idle can resume the work.
    if (newState == Machine::kIdle && dust && dust->IsPlaying()) {
        dust->Stop();
    }
}

void GroundSmoother::WriteSaveState() {
    auto record = std::make_shared<FlagStateRecord>();
    saveState = record;
    MachineComponent::WriteSaveState();
    // `record` and `saveState` point to the same object, so the flag still reaches the saved state
    // after the base call.
    record->flag = smootherActive;
}

void GroundSmoother::ReadSaveState() {
    MachineComponent::ReadSaveState();
    // A missing record or one of another type gives null, and the current state stays. `SetActive`
    // brings the dust and sound target in line with the loaded flag.
    if (const auto* record = dynamic_cast<const FlagStateRecord*>(saveState.get())) {
        SetActive(record->flag);
    }
}

void GroundSmoother::DebugBounds() const {
    if (boundsRenderer) {
        const Bounds bounds = boundsRenderer->GetBounds();
        DebugBox(Color::Red(), bounds.center, bounds.extents);
    }
}

void GroundSmoother::DebugBox(std::optional<Color> color, const Vector3& center, const Vector3& extents) {
    DrawDebugBox(center, extents, color.value_or(Color::White()));
}

void GroundSmoother::DescribeFields(FieldTable<GroundSmoother>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &GroundSmoother::soundLink);
    fields.Add("smootherActive", &GroundSmoother::smootherActive);
    fields.Add("sampleSpacing", &GroundSmoother::sampleSpacing);
    fields.Add("boundsRenderer", &GroundSmoother::boundsRenderer);
    fields.Add("contactCollider", &GroundSmoother::contactCollider);
    // Points given here suppress the sampling; they are part-local, since `SmoothStep` transforms
    // them to world space.
    fields.Add("contactPoints", &GroundSmoother::contactPoints);
    fields.Add("smoothStrength", &GroundSmoother::smoothStrength);
    fields.Add("dust", &GroundSmoother::dust);
}

SITEWORK_MACHINE_PART(GroundSmoother);

} // namespace sitework
