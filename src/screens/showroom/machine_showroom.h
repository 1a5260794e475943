/// The stage on which a machine of the fleet is shown off, far from the town, while the showroom screen is open: it
/// builds the stage and a model of the machine, takes the camera to the stage's paths and the machine out of the
/// player's hands, steps through the machines at the depot and gives everything back when it closes.
#pragma once

#include "camera_input/camera/i_showroom_rig.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/manager.h"

#include <cstdint>
#include <string>

namespace sitework {

class GameObject;
class MachineRecord;
class SplinePath;
class Transform;

class MachineShowroom final : public Manager<MachineShowroom>, public IShowroomRig {
public:
    /// Steps that measure each path's length.
    static constexpr int kPathSamples = 50;

    Ref<SplinePath> cameraPath;
    Ref<SplinePath> targetPath;
    /// The close-up spots and the points they look at.
    Ref<Transform> anchorA;
    Ref<Transform> anchorB;
    Ref<Transform> anchorC;
    Ref<Transform> anchorD;
    /// Where the stage is built, far from the town; the rig is authored around the origin and moved here.
    Vector3 stagePosition{0, 0, -4500};
    /// Where the machine stands, in the stage's space.
    Vector3 machineOffset{-0.49f, 0.07f, 0.5f};
    std::string stagePath = "showroom/stage";
    /// The background of the camera while the stage is shown.
    Color backdropColor{0.16f, 0.18f, 0.21f, 1};

    static void DescribeFields(FieldTable<MachineShowroom>& fields);

    /// Builds the showroom for a machine of the fleet; false, with nothing left behind, when it is open already or
    /// the stage or the machine's model is missing.
    bool Open(Ref<MachineRecord> record);
    void Close();
    bool IsOpen() const { return isOpen; }
    /// The next or previous machine at the depot, wrapping; with one machine or none the shown one stays.
    Ref<MachineRecord> ShowNext();
    Ref<MachineRecord> ShowPrevious();
    /// The machine shown; none while closed.
    static Ref<MachineRecord> GetPreviewRecord();
    /// Replaces the machine's model with that of the id; false when the id has no machine.
    bool LoadMachine(std::int32_t id);
    Ref<GameObject> GetPreview() const { return machinePreview; }
    Ref<GameObject> GetStage() const { return stage; }

    Vector3 GetCameraPoint(float t) const override;
    Vector3 GetTargetPoint(float t) const override;
    Ref<Transform> GetCloseUpSpotA() const override { return anchorA; }
    Ref<Transform> GetCloseUpSpotB() const override { return anchorB; }
    Ref<Transform> GetCloseUpTargetA() const override { return anchorC; }
    Ref<Transform> GetCloseUpTargetB() const override { return anchorD; }

protected:
    Routine OnInitialize() override;
    void OnDestroy() override;

private:
    void MeasurePaths();
    Ref<MachineRecord> Step(int direction);
    Vector3 PathPoint(const Ref<SplinePath>& path, float length, float t) const;

    bool isOpen = false;
    bool pathsMeasured = false;
    float cameraPathLength = 0;
    float targetPathLength = 0;
    Ref<GameObject> stage;
    Ref<GameObject> machinePreview;
    Ref<MachineRecord> previewRecord;
    Color savedBackground;
};

} // namespace sitework
