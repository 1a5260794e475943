/// Hands batches to the device: picks each program, sets its values and state, and draws the copies.
#pragma once

#include "engine/rendering/draw_list.h"
#include "engine/rendering/frame_uniforms.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/kept_instances.h"
#include "engine/rendering/gpu/stream_buffer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sitework {
class Material;
class MaterialPropertyBlock;
class Shader;
class Texture;
} // namespace sitework

namespace sitework::engine {

struct GpuProgram;
struct RenderState;

class DrawSubmitter {
public:
    DrawSubmitter();
    ~DrawSubmitter();
    DrawSubmitter(const DrawSubmitter&) = delete;
    DrawSubmitter& operator=(const DrawSubmitter&) = delete;

    /// Forgets what it knows of the device's state, which others may have changed.
    void Reset();
    /// Begins a camera's drawing. The materials' values may have changed since the last camera drew; the program and
    /// the fixed state are as the submitter left them, for all that sets them elsewhere says so.
    void BeginCamera();
    /// A clear or a pass of its own turned the depth writes on; the rest of the fixed state is as it was.
    void DepthWritesOn();
    /// Forgets only which material's values are set, for values that change in place between two draws.
    void ForgetValues() {
        currentMaterial = nullptr;
        currentProperties = nullptr;
        chosen = {};
    }
    void SetFrame(const FrameUniforms& frame);
    /// The copies of the camera's lists, which it draws next (`DrawList::Build`): the device gets those it does not
    /// hold from the frame before.
    void UploadInstances(std::span<const InstanceData> instances, std::span<const DrawList* const> lists);
    /// 0 for none. Soft shadows take four samples.
    void SetShadowMap(unsigned texture, bool soft);
    /// Stands in for every material's shader while it is set.
    void SetReplacementShader(const Shader* shader) { replacement = shader; }
    /// The texture being drawn into, if any: a material that samples it reads black instead, as a device may not
    /// read and write one texture in a draw.
    void SetDrawTarget(const Texture* texture) {
        if (texture != drawTarget) {
            ForgetValues();
        }
        drawTarget = texture;
    }

    /// Values that stand in for the global ones while a camera draws, or none.
    void SetCameraValues(const MaterialPropertyBlock* values) {
        if (values != cameraValues) {
            ForgetValues();
        }
        cameraValues = values;
    }

    /// Draws the list's batches with their own materials, or all with `onlyShader` (for the shadow map).
    void Draw(const DrawList& list, const Shader* onlyShader = nullptr);

    /// Makes the material's program current with its values, and its state. False when it cannot draw.
    bool UseMaterial(const Material& material, const MaterialPropertyBlock* properties, bool receiveShadows,
                     const Shader* shader = nullptr);
    void ApplyState(const RenderState& state);
    /// Off, every draw leaves out the depth test, whatever its shader asks.
    void SetDepthTestAllowed(bool allowed) { depthTestAllowed = allowed; }

    /// Draws one copy at once, in the middle of a camera's drawing, without disturbing the instances of its batches.
    void DrawImmediately(const DrawItem& item);

    /// The frame's writes to the device are all sent, before `fence`.
    void EndFrame(const FrameFence& fence);

private:
    std::uint32_t KeywordBits(const Shader& shader, const Material& material, const MaterialPropertyBlock* properties,
                              bool receiveShadows) const;
    void SetValues(const GpuProgram& program, const Material& material, const MaterialPropertyBlock* properties);

    StreamBuffer frameValues;
    /// What is sent of the copies, on its way into `keptInstances`.
    StreamBuffer instances;
    KeptInstances keptInstances{instances};
    /// What is sent of the copies drawn at once, apart: a write that grows a buffer leaves nothing of what it held
    /// before, and a pass beyond the kept ones draws from `instances`.
    StreamBuffer immediates;
    MeshStreams meshStreams;
    /// The meshes of the list being drawn, for their refreshes sent ahead.
    std::vector<const Mesh*> listMeshes;
    /// Draws copies from a given one on, where the device can: a mesh's vertex array then reads the instances from
    /// the start of their buffer for good, and a batch only says where its copies begin.
    DrawElementsFromCopy drawFromCopy = nullptr;
    unsigned shadowMap = 0;
    bool softShadows = false;
    const Texture* drawTarget = nullptr;
    const MaterialPropertyBlock* cameraValues = nullptr;
    const Shader* replacement = nullptr;

    /// The program last chosen and what chose it: a batch drawn with the same shader, material and values as the
    /// one before it takes the same program without asking each keyword again.
    struct Choice {
        const Shader* shader = nullptr;
        const Material* material = nullptr;
        const MaterialPropertyBlock* properties = nullptr;
        bool receiveShadows = false;
        const GpuProgram* program = nullptr;
    };
    Choice chosen;

    /// The frame's values last written, and where: the same values again are bound already.
    FrameUniforms frameWritten{};
    bool frameHolds = false;
    unsigned frameGeneration = 0;

    // What the device holds now, to skip what would change nothing.
    const GpuProgram* currentProgram = nullptr;
    const Material* currentMaterial = nullptr;
    const MaterialPropertyBlock* currentProperties = nullptr;
    int stateBits = -1;
    bool depthTestAllowed = true;
    /// The device that the submitter's knowledge is of.
    int device = 0;
};

} // namespace sitework::engine
