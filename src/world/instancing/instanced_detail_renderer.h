/// Draws the ground clutter of the cells near the camera (grass tufts, stones): for each detail type, the instances
/// of the nearest-band cells that lie in view, in instanced draws of up to 1023, recorded each frame into command
/// buffers that stay on the main camera.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "foundation/containers/int_point.h"
#include "world/instancing/instanced_batch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sitework {

class CameraFrustum;
class CommandBuffer;
class InstancedDetailSettings;
struct CullingGroupEvent;
struct InstancedCellRecord;

class InstancedDetailRenderer {
public:
    static constexpr std::string_view kSettingsPath = "world/ground_detail";
    /// The most instances of one instanced draw; more are drawn in further draws.
    static constexpr int kDrawCapacity = 1023;

    /// What the last render drew and left out, for the diagnostics.
    struct Stats {
        int batches = 0;
        int drawn = 0;
        int culled = 0;
        int draws = 0;
    };

    /// `instancing` false stands for a device without it: the renderer then does nothing at all.
    explicit InstancedDetailRenderer(bool instancing = true);
    ~InstancedDetailRenderer();
    InstancedDetailRenderer(const InstancedDetailRenderer&) = delete;
    InstancedDetailRenderer& operator=(const InstancedDetailRenderer&) = delete;

    /// Loads the settings and makes a batch for each type whose render kind has a material.
    void Init();
    void RefreshFromSettings();
    /// Puts every buffer on the main camera.
    void Attach();
    void Detach();
    void AddCellInstances(const InstancedCellRecord& record);
    void OnCellBandChanged(IntPoint cell, const CullingGroupEvent& event);
    void Render();

    /// The settings to use in place of the content file, as tests and tools do; `Init` then builds from them.
    void UseSettings(std::shared_ptr<InstancedDetailSettings> value) { settings = std::move(value); }
    bool IsDisabled() const { return disabled; }
    bool IsAttached() const { return attached; }
    const std::vector<std::uint16_t>& VisibleCells() const { return visibleCells; }
    const std::vector<std::unique_ptr<InstancedBatch>>& Batches() const { return batches; }
    const Stats& LastStats() const { return stats; }

private:
    /// Everything that the recorded draws follow from: while it is the same, the buffers hold what a new recording
    /// would put there.
    struct View {
        std::array<std::uint32_t, 24> planes{}; ///< the bits of the frustum's planes
        int quality = 0;
        float cullRadius = 0;
        unsigned revision = 0;
        std::vector<std::uint16_t> cells;
    };

    InstancedBatch* FindBatch(std::int32_t typeId) const;
    std::shared_ptr<CommandBuffer> BufferOf(std::int32_t cameraEvent);
    void Record(int quality);

    std::shared_ptr<InstancedDetailSettings> settings;
    std::vector<std::unique_ptr<InstancedBatch>> batches;
    std::vector<std::uint16_t> visibleCells;
    std::vector<std::pair<std::int32_t, std::shared_ptr<CommandBuffer>>> buffersByEvent;
    std::vector<Matrix4x4> matrices;
    std::unique_ptr<CameraFrustum> frustum;
    float cullRadius = 1;
    /// Moves whenever the batches, their cells or the buffers change otherwise than by a recording.
    unsigned revision = 0;
    std::optional<View> recorded;
    bool attached = false;
    bool disabled = false;
    Stats stats;
};

} // namespace sitework
