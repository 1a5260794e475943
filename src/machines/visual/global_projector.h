/// Casts a picture from above onto the ground under a machine without a projector of its own: a child transform
/// spans the projection volume, and its world-to-local matrix and the picture go to the shaders as global values,
/// which map each world point into the volume's unit cube. It works while the environment renders real-time
/// reflections; otherwise, and whenever the machine is off, the part's own flat mesh shows in its place. Two matrix
/// slots exist, so that two machines can project at once.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/subscription.h"
#include "machines/core/machine_component.h"

#include <memory>

namespace sitework {

class GameObject;
class Renderer;
class Texture;

class GlobalProjector final : public MachineComponent {
public:
    /// The feature whose machines clear the second slot while they hang on no other machine.
    static constexpr std::int32_t kSecondSlotFeature = 0x8000;
    /// The machine type code that leaves the picture to the other projector.
    /// Up tilted past 60 degrees (the cosine of the angle below this) shrinks the volume away.
    static constexpr float kUprightCosine = 0.5f;
    /// The collapsed volume's scale, and the least extent of a volume, so that its matrix always inverts.
    static constexpr float kCollapsedScale = 0.0001f;
    static constexpr std::string_view kVolumeName = "Projector Volume";

    /// The picture; without one a soft dark footprint is cast.
    std::shared_ptr<Texture> projectedTexture;
    /// Metres of the volume, and its centre in the part's own space.
    Vector3 projectorSize{1.0f, 0.0f, 1.0f};
    Vector3 projectorOffset = Vector3::Zero();
    bool useSecondSlot = false;

    static void DescribeFields(FieldTable<GlobalProjector>& fields);

    void OnInitialize() override;
    void OnMachineLateUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnQualityChanged(std::int32_t preset);

    /// The local scale that the volume takes for a size: no axis below `kCollapsedScale`.
    static Vector3 VolumeScale(const Vector3& size);
    bool IsCollapsed() const { return collapsed; }
    Ref<GameObject> GetVolume() const { return projectorObject; }
    /// The matrix that the part published last.
    const Matrix4x4& GetPublishedMatrix() const { return published; }
    static const Matrix4x4& IdentityMatrix();

protected:
    void OnDestroy() override;

private:
    static bool IsReflectionOn();
    void ShowFallback();
    void HideFallback();
    void PublishTexture();

    Ref<GameObject> projectorObject;
    Ref<Renderer> fallbackRenderer;
    Subscription qualitySubscription;
    Matrix4x4 published = Matrix4x4::Identity();
    bool collapsed = false;
};

} // namespace sitework
