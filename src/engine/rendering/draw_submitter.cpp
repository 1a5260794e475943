// Hands batches to the device: picks each program, sets its values and state, and draws the copies.
#include "engine/rendering/draw_submitter.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine/rendering/shader_source.h"
#include "engine/system/window.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/texture2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace sitework::engine {

namespace {

/// The draw's own value, else the material's, else the camera's stand-in for the global one, else the global one.
const PropertyValue* FindValue(PropertyId id, const MaterialPropertyBlock* properties, const Material& material,
                               const MaterialPropertyBlock* cameraValues) {
    const PropertyValue* value = properties ? properties->Find(id) : nullptr;
    if (!value) {
        value = material.Find(id);
    }
    if (!value && cameraValues) {
        value = cameraValues->Find(id);
    }
    return value ? value : Shader::Globals().Find(id);
}

bool IsSet(const PropertyValue* value) {
    if (!value) {
        return false;
    }
    const auto* texture = std::get_if<std::shared_ptr<Texture>>(value);
    return !texture || *texture;
}

// The fixed state as bits, a field for each of its parts.
constexpr int kBlendBits = 0b11;
constexpr int kCullBits = 0b11 << 2;
constexpr int kDepthWriteBit = 1 << 4;
constexpr int kDepthTestBit = 1 << 5;

int StateBits(const RenderState& state) {
    return static_cast<int>(state.blend) | static_cast<int>(state.cull) << 2 | int{state.depthWrite} << 4 |
           int{state.depthTest} << 5;
}

float AsFloat(const PropertyValue& value) {
    if (const auto* number = std::get_if<float>(&value)) {
        return *number;
    }
    if (const auto* integer = std::get_if<int>(&value)) {
        return static_cast<float>(*integer);
    }
    if (const auto* vector = std::get_if<Vector4>(&value)) {
        return vector->x;
    }
    return 0;
}

Vector4 AsVector(const PropertyValue& value) {
    if (const auto* vector = std::get_if<Vector4>(&value)) {
        return *vector;
    }
    if (const auto* list = std::get_if<std::vector<Vector4>>(&value)) {
        return list->empty() ? Vector4::Zero() : list->front();
    }
    return {AsFloat(value), 0, 0, 0};
}

/// True when the program already holds these bits, which are then left as they are; else they are kept as held.
template <std::size_t N>
bool Holds(const GpuProgram::Uniform& uniform, const std::array<std::uint32_t, N>& bits) {
    if (uniform.holds && std::equal(bits.begin(), bits.end(), uniform.held.begin())) {
        return true;
    }
    std::copy(bits.begin(), bits.end(), uniform.held.begin());
    uniform.holds = true;
    GpuDevice::CountChange();
    return false;
}

template <class... Floats>
std::array<std::uint32_t, sizeof...(Floats)> Bits(Floats... values) {
    return {std::bit_cast<std::uint32_t>(static_cast<float>(values))...};
}

void SetUniform(const GpuProgram::Uniform& uniform, const PropertyValue* value) {
    static const PropertyValue kNothing = 0.0f;
    const PropertyValue& given = value ? *value : kNothing;
    switch (uniform.type) {
    case GL_FLOAT: {
        const float v = AsFloat(given);
        if (!Holds(uniform, Bits(v))) {
            glUniform1f(uniform.location, v);
        }
        break;
    }
    case GL_INT:
    case GL_BOOL: {
        const auto* integer = std::get_if<int>(&given);
        const int v = integer ? *integer : static_cast<int>(AsFloat(given));
        if (!Holds(uniform, std::array{static_cast<std::uint32_t>(v)})) {
            glUniform1i(uniform.location, v);
        }
        break;
    }
    case GL_FLOAT_VEC2: {
        const Vector4 v = AsVector(given);
        if (!Holds(uniform, Bits(v.x, v.y))) {
            glUniform2f(uniform.location, v.x, v.y);
        }
        break;
    }
    case GL_FLOAT_VEC3: {
        const Vector4 v = AsVector(given);
        if (!Holds(uniform, Bits(v.x, v.y, v.z))) {
            glUniform3f(uniform.location, v.x, v.y, v.z);
        }
        break;
    }
    case GL_FLOAT_VEC4:
        if (const auto* list = std::get_if<std::vector<Vector4>>(&given); list && uniform.count > 1) {
            // A list is sent whole each time.
            uniform.holds = false;
            GpuDevice::CountChange();
            const auto count = std::min<std::size_t>(list->size(), static_cast<std::size_t>(uniform.count));
            glUniform4fv(uniform.location, static_cast<GLsizei>(count), &list->data()->x);
        } else {
            const Vector4 v = AsVector(given);
            if (!Holds(uniform, Bits(v.x, v.y, v.z, v.w))) {
                glUniform4f(uniform.location, v.x, v.y, v.z, v.w);
            }
        }
        break;
    case GL_FLOAT_MAT4: {
        const auto* matrix = std::get_if<Matrix4x4>(&given);
        const Matrix4x4 m = matrix ? *matrix : Matrix4x4::Zero();
        std::array<std::uint32_t, 16> bits{};
        std::memcpy(bits.data(), m.Data(), sizeof(bits));
        if (!Holds(uniform, bits)) {
            glUniformMatrix4fv(uniform.location, 1, GL_FALSE, m.Data());
        }
        break;
    }
    default: break;
    }
}

} // namespace

namespace {

int UniformOffsetAlignment() {
    int alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    return alignment;
}

} // namespace

DrawSubmitter::DrawSubmitter()
    : frameValues(GL_UNIFORM_BUFFER, static_cast<std::size_t>(std::max(UniformOffsetAlignment(), 16))),
      // Whole copies, so that a place in the buffer is a number of copies.
      instances(GL_ARRAY_BUFFER, sizeof(InstanceData)),
      immediates(GL_ARRAY_BUFFER, sizeof(Vector4)) {
    if (GpuDevice::Offers("GL_EXT_base_instance")) {
        drawFromCopy =
            reinterpret_cast<DrawElementsFromCopy>(Window::DeviceFunction("glDrawElementsInstancedBaseInstanceEXT"));
    }
}

DrawSubmitter::~DrawSubmitter() = default;

void DrawSubmitter::Reset() {
    // The program in use is the device's own record, which every program change keeps: it stays bound, so the next
    // draw with the same program costs the driver nothing new.
    chosen = {};
    currentProgram = nullptr;
    currentMaterial = nullptr;
    currentProperties = nullptr;
    stateBits = -1;
    device = GpuDevice::Current();
    VertexArray::Forget();
}

void DrawSubmitter::BeginCamera() {
    if (device != GpuDevice::Current()) {
        Reset();
    }
    ForgetValues();
    // The meshes' vertex array stays bound from one list to the next; what drew in between (a canvas, a release)
    // left the device as it found it or bound none.
    VertexArray::Forget();
}

void DrawSubmitter::DepthWritesOn() {
    if (stateBits >= 0) {
        stateBits |= kDepthWriteBit;
    }
}

void DrawSubmitter::SetFrame(const FrameUniforms& frame) {
    // Every drawing sets its frame first: what was known of another device's state holds nothing for this one.
    if (device != GpuDevice::Current()) {
        Reset();
    }
    // Within a frame what was written stays where it is; the overlays and world canvases share one set of values.
    if (frameHolds && frameGeneration == frameValues.Generation() &&
        std::memcmp(&frameWritten, &frame, sizeof(FrameUniforms)) == 0) {
        return;
    }
    std::memcpy(&frameWritten, &frame, sizeof(FrameUniforms));
    frameHolds = true;
    const std::size_t offset = frameValues.Write(std::span(&frame, 1));
    glBindBufferRange(GL_UNIFORM_BUFFER, GpuShader::kFrameBlock, frameValues.Name(), static_cast<GLintptr>(offset),
                      sizeof(FrameUniforms));
    frameGeneration = frameValues.Generation();
    GpuDevice::CountChange();
}

void DrawSubmitter::UploadInstances(std::span<const InstanceData> copies, std::span<const DrawList* const> lists) {
    keptInstances.Place(copies, lists);
}

void DrawSubmitter::EndFrame(const FrameFence& fence) {
    // The next frame may write over this frame's values once the device has read them.
    frameHolds = false;
    frameValues.EndFrame(fence);
    instances.EndFrame(fence);
    keptInstances.EndFrame();
    immediates.EndFrame(fence);
    meshStreams.EndFrame(fence);
}

void DrawSubmitter::SetShadowMap(unsigned texture, bool soft) {
    if (texture != shadowMap || soft != softShadows) {
        // The programs that sample the map bind it with the material's values.
        ForgetValues();
    }
    shadowMap = texture;
    softShadows = soft;
}

std::uint32_t DrawSubmitter::KeywordBits(const Shader& shader, const Material& material,
                                         const MaterialPropertyBlock* properties, bool receiveShadows) const {
    return shader.Source().VariantBits(
        shadowMap != 0 && receiveShadows, shadowMap != 0 && softShadows, [&](const ShaderSource::Keyword& keyword) {
            return material.IsKeywordEnabled(keyword.name) || Shader::IsKeywordEnabled(keyword.name) ||
                   (keyword.property.Value() != 0 &&
                    IsSet(FindValue(keyword.property, properties, material, cameraValues)));
        });
}

bool DrawSubmitter::UseMaterial(const Material& material, const MaterialPropertyBlock* properties, bool receiveShadows,
                                const Shader* shader) {
    if (!shader) {
        shader = replacement ? replacement : material.GetShader().get();
    }
    const GpuProgram* program = chosen.program;
    if (shader != chosen.shader || &material != chosen.material || properties != chosen.properties ||
        receiveShadows != chosen.receiveShadows || !program) {
        program = GpuShader::Program(*shader, KeywordBits(*shader, material, properties, receiveShadows));
        if (!program) {
            chosen = {};
            return false;
        }
        chosen = {shader, &material, properties, receiveShadows, program};
    }
    ApplyState(shader->Source().state);
    // Another may have made its own program the one in use since (a link, the driver's release, a canvas that draws
    // first): the device's record knows.
    program->Use();
    if (program == currentProgram && &material == currentMaterial && properties == currentProperties) {
        return true;
    }
    currentProgram = program;
    currentMaterial = &material;
    currentProperties = properties;
    SetValues(*program, material, properties);
    return true;
}

void DrawSubmitter::SetValues(const GpuProgram& program, const Material& material,
                              const MaterialPropertyBlock* properties) {
    for (const GpuProgram::Uniform& uniform : program.uniforms) {
        const PropertyValue* value = FindValue(uniform.id, properties, material, cameraValues);
        if (uniform.unit < 0) {
            SetUniform(uniform, value);
            continue;
        }
        const auto* texture = value ? std::get_if<std::shared_ptr<Texture>>(value) : nullptr;
        if (texture && *texture && texture->get() == drawTarget) {
            GpuTexture::Unbind(**texture, uniform.unit);
            continue;
        }
        GpuTexture::Bind(texture && *texture ? **texture : *Texture2D::White(), uniform.unit);
    }
    if (program.shadowUnit >= 0) {
        GpuTexture::BindName(program.shadowUnit, GL_TEXTURE_2D, shadowMap);
    }
}

void DrawSubmitter::ApplyState(const RenderState& state) {
    const int bits = StateBits(state) & (depthTestAllowed ? ~0 : ~kDepthTestBit);
    if (bits == stateBits) {
        return;
    }
    // Only the parts that differ from what the device holds are sent; all of them when that is not known.
    const int changed = stateBits < 0 ? ~0 : bits ^ stateBits;
    stateBits = bits;
    if (changed & kBlendBits) {
        GpuDevice::CountChange();
        switch (state.blend) {
        case BlendMode::Off: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        }
    }
    if (changed & kCullBits) {
        GpuDevice::CountChange();
        if (state.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (changed & kDepthWriteBit) {
        GpuDevice::CountChange();
        glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (changed & kDepthTestBit) {
        GpuDevice::CountChange();
        if (bits & kDepthTestBit) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
}

void DrawSubmitter::DrawImmediately(const DrawItem& item) {
    // Its values may have changed since the material was last used, so they are set again.
    currentMaterial = nullptr;
    chosen = {};
    if (!UseMaterial(*item.material, item.properties, item.receiveShadows)) {
        return;
    }
    // Its copy goes beside the kept ones: drawn from there, the mesh's vertex array reads them as it did.
    const std::uint32_t copy = keptInstances.PlaceAtOnce(ToInstance(item.matrix, item.instance), immediates);
    const IndexRange indices = item.mesh->SubMeshRange(item.subMesh);
    const GpuMesh& mesh = GpuMesh::Of(*item.mesh, meshStreams);
    const std::size_t offset = mesh.IndexBase() + indices.first * sizeof(int);
    if (drawFromCopy) {
        mesh.Bind(keptInstances.KeptBuffer(), 0);
        const DrawTime timed;
        drawFromCopy(GL_TRIANGLES, static_cast<GLsizei>(indices.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(offset), 1, copy);
        return;
    }
    mesh.Bind(keptInstances.KeptBuffer(), copy * sizeof(InstanceData));
    const DrawTime timed;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(offset), 1);
}

void DrawSubmitter::Draw(const DrawList& list, const Shader* onlyShader) {
    if (list.Batches().empty()) {
        return;
    }
    // The meshes that change in every frame, as the particles' do, go to the device in one write for the list.
    listMeshes.clear();
    for (const DrawBatch& batch : list.Batches()) {
        listMeshes.push_back(batch.item->mesh);
    }
    GpuMesh::SendAhead(listMeshes, meshStreams);
    for (const DrawBatch& batch : list.Batches()) {
        const DrawItem& item = *batch.item;
        if (!UseMaterial(*item.material, item.properties, item.receiveShadows, onlyShader)) {
            continue;
        }
        // The range holds whether the mesh keeps its indices in main memory or only on the device.
        const IndexRange indices = item.mesh->SubMeshRange(item.subMesh);
        if (indices.count == 0) {
            continue;
        }
        const GpuMesh& mesh = GpuMesh::Of(*item.mesh, meshStreams);
        const std::size_t offset = mesh.IndexBase() + indices.first * sizeof(int);
        const std::size_t firstCopy = keptInstances.FirstCopy(batch.firstInstance);
        if (drawFromCopy) {
            mesh.Bind(keptInstances.Buffer(), 0);
            const DrawTime timed;
            drawFromCopy(GL_TRIANGLES, static_cast<GLsizei>(indices.count), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(offset), static_cast<GLsizei>(batch.instanceCount),
                         static_cast<GLuint>(firstCopy));
            continue;
        }
        mesh.Bind(keptInstances.Buffer(), firstCopy * sizeof(InstanceData));
        const DrawTime timed;
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices.count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(offset), static_cast<GLsizei>(batch.instanceCount));
    }
}

} // namespace sitework::engine
