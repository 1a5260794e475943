/// The part of a machine that carries loose material, such as a tipping body. The load is not a set of objects but a
/// ground stack that rides on the body: its floor layer is the body's bottom, and the material is the height of the
/// layers above it. Tipped past an angle, the body lets material go through the pour streams along its dumping edge,
/// from a rectangle of cells; the riding stack slides while the body tilts.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "ground/containers/cell_point.h"
#include "ground/tiles/load_bed.h"
#include "machines/core/i_machine_value_part.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class GroundTile;
class IJointedPart;
class ParticleTransfer;

class MaterialContainer final : public MachineComponent,
                                public IMaterialContainer,
                                public ILoadBed,
                                public IMachineValuePart {
public:
    /// Seconds that a pour stream keeps running after the last loaded cell on the dumping edge was seen.
    static constexpr float kEmitterHold = 0.7f;
    /// Degrees that the body must turn before its material is reshaped again.
    static constexpr float kReshapeAngle = 0.8f;

    std::string containerName = "Body";
    /// Ground material ids that the body takes; the first is the one added when it holds none.
    std::vector<std::uint8_t> acceptedMaterials;
    /// The joint that tips the body.
    Ref<IJointedPart> tipPart;
    /// Along the dumping edge, left to right.
    std::vector<Ref<ParticleTransfer>> spillEmitters;
    /// Cubic metres when full.
    float capacity = 25.0f;
    /// Below this joint angle, in degrees, the body counts as lowered and holds its load.
    float tipAngleLimit = 15.0f;
    /// Corners (column, row) of the rectangle of cells that material leaves from.
    CellPoint dumpFrom{0, 0};
    CellPoint dumpTo{10, 2};
    /// Heights of the heap that added material follows: at the four walls and in the middle.
    float profileRowStart = 0;
    float profileRowEnd = 0;
    float profileColumnStart = 0;
    float profileColumnEnd = 0;
    float profileCentre = 3.0f;
    /// Scales the slope at which material slides in a tipped body.
    float slideFactor = 5.0f;
    float flowTextureSpeed = 1.5f;
    /// Added to the first pour stream's height in the test whether it reaches the ground.
    float groundOffset = -0.1f;
    /// The stack's rectangle in the body's own x and z.
    Vector3 minCorner{-1, 0, -1};
    Vector3 maxCorner{1, 0, 1};
    /// Cells across (col) and along (row).
    CellPoint cellCount{16, 32};

    MaterialContainer();
    ~MaterialContainer() override;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void WriteSaveState() override;

    /// Held material, or none, and listed.
    bool AcceptsMaterial(std::uint8_t material) const;
    void AddMaterial(double volume);
    /// Takes up to -volume from the dumping rectangle; returns what it took, as a positive number.
    double RemoveMaterial(double volume);
    /// Empties the body and deletes its saved stack.
    void Clear(bool refreshIndicator);
    /// The pour stream of a full receiver sets it; it clears when the body moves.
    void SetDrainBlocked(bool blocked) { drainBlocked = blocked; }
    bool IsDrainBlocked() const { return spillGrounded || drainBlocked; }
    bool IsLowered() const { return lowered; }
    GroundTile* GetTile() const { return tile.get(); }
    std::string GetDisplayName() const;
    /// Shows the load over the body again after material was added from outside.
    void RefreshIndicator();

    // IMaterialContainer.
    double GetVolume() const override;
    void SetVolume(double volume) override;
    float GetCapacity() const override { return capacity; }
    float GetFillRatio() const override;
    // IMachineValuePart: the load as a share of the capacity.
    float GetValue() const override { return GetFillRatio(); }
    float GetNormalizedValue() const override { return GetFillRatio(); }
    std::int32_t GetValueKind() const override { return static_cast<std::int32_t>(MachineValueKind::LooseLoad); }
    void SetFillRatio(float ratio) override;
    float GetVolumeUnit() const override { return volumeUnit; }
    int GetLoadState() const override;
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    // ILoadBed.
    Vector3 LocalMin() const override { return minCorner; }
    Vector3 LocalMax() const override { return maxCorner; }
    Vector3 WorldPosition() const override;
    Quaternion WorldRotation() const override;
    LoadBedWalls Walls() const override;
    /// Only a stream that cannot leave holds the load in place: a lowered body's load settles to its slopes and its
    /// planned surface as it comes in, as a tipped one's slides to the tail.
    bool IsMaterialHeld() const override { return IsDrainBlocked(); }
    float TiltDegrees() const override { return lastAngle; }
    float SlideFactor() const override { return slideFactor; }
    std::filesystem::path SavePath() const override;
    std::string DefaultDataName() const override;
    std::string Describe() const override { return GetDisplayName(); }

    static void DescribeFields(FieldTable<MaterialContainer>& fields);

private:
    void OnDestroy() override;
    int MachineId() const;
    float TipAngle() const;

    std::unique_ptr<GroundTile> tile;
    std::vector<float> emitterDeadlines;
    bool lowered = true;
    bool spillGrounded = false;
    bool drainBlocked = false;
    float lastAngle = 0;
    float volumeUnit = 0;
};

} // namespace sitework
