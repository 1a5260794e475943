/// A hidden hard hat standing at one of the world's places: its tap sphere stays in the world wherever the camera
/// looks, and while the camera is near it shows, spins and bobs and offers one entry to pick it up. After its pick-up
/// spin it goes back to the location manager's pool.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/context_menu/context_menu_entry.h"
#include "ui/context_menu/context_menu_provider.h"

#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class Collider;
class Material;
class MeshFilter;
class Renderer;
class Transform;

class Collectible final : public ManagedBehaviour, public IContextMenuProvider {
public:
    /// Degrees per second.
    static constexpr float kSpinSpeed = 25.0f;
    /// Seconds of the pick-up spin.
    static constexpr float kCollectSeconds = 4.0f;
    static constexpr float kBobHeight = 0.35f;

    Ref<Transform> visual;
    std::shared_ptr<Material> highlightMaterial;
    /// The scale factor over the pick-up spin.
    AnimationCurve scaleCurve;

    static void DescribeFields(FieldTable<Collectible>& fields);

    void Init() override;
    /// Stands it, hidden, at the place `index` with its collider in the world, or takes it out of the world with
    /// index -1.
    void SetActive(bool active, int index);
    /// Draws it and offers it to a tap, or neither; where it stands and its collider stay as they are.
    void SetShown(bool show);
    bool IsShown() const { return shown; }
    int GetIndex() const { return index; }
    bool IsCollecting() const { return collecting; }
    /// The entry's action: the reward, then the pick-up spin. A hat not shown is not picked up.
    void Collect();
    void StartCollect();
    /// One frame of `dt` seconds.
    void UpdateSpin(float dt);
    void DrawHighlight() const;

    // IContextMenuProvider.
    std::int32_t GetPickPriority() const override { return kMenuOrder; }
    bool IsContextMenuAvailable() const override { return shown && !collecting; }
    std::span<const Ref<Collider>> GetContextColliders() const override { return parts; }
    std::int32_t GetContextKind() const override { return kContextStageObject; }
    std::string GetContextCaption() const override;
    const std::vector<ContextMenuEntry>& GetContextEntries() override { return entries; }
    void OnContextActionUsed(std::int32_t) override {}

protected:
    void OnManagedUpdate() override;

private:
    static constexpr std::int32_t kMenuOrder = 6;

    void FinishCollect();

    int index = -1;
    Vector3 basePosition;
    Vector3 baseScale = Vector3::One();
    std::vector<Ref<Collider>> parts;
    std::vector<ContextMenuEntry> entries;
    bool collecting = false;
    float elapsed = 0;
    Ref<MeshFilter> meshFilter;
    std::vector<Ref<Renderer>> renderers;
    bool shown = false;
    bool registered = false;
};

} // namespace sitework
