/// One static scenery mesh of the streamed world, drawn without a scene object through a command buffer of its own
/// on the game camera. Each frame it decides from its cell's ring, its kind's reach, the view direction and the
/// cell's visibility whether the buffer is attached, hidden or dropped, and asks for its mesh when it is missing.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"
#include "foundation/containers/int_point.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class Camera;
class CommandBuffer;
class Material;

class CommandBufferEffect {
public:
    static constexpr int kUnknownCell = -99;
    static constexpr int kUnknownProperty = -99;
    /// Far away cells of an area-textured kind draw with the overview picture from this ring on.
    static constexpr int kFarRing = 2;

    Matrix4x4 matrix = Matrix4x4::Identity();
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    Vector3 centre;
    std::string owner;
    std::int32_t assetId = 0;
    std::int32_t kind = 0;
    std::shared_ptr<Material> material;
    std::shared_ptr<CommandBuffer> commandBuffer;
    bool attached = false;
    bool hidden = false;
    std::uint8_t ring = 255;
    std::uint8_t levelLimit = 99;
    bool usesAreaTexture = false;
    bool farVariant = false;
    std::int32_t cameraEvent = 10;
    bool assetKnown = false;
    std::string textureProperty;
    int cellIndex = kUnknownCell;
    IntPoint cellKey;
    std::int32_t priority = 0;
    bool inReflection = true;
    int texturePropertyId = kUnknownProperty;
    /// The world bounds of the mesh, from its cell's renderer set: the effect counts as behind the camera only when
    /// all of them are. Without them only its centre counts.
    std::optional<Bounds> viewBounds;

    static std::shared_ptr<CommandBufferEffect> Create() { return std::make_shared<CommandBufferEffect>(); }
    ~CommandBufferEffect();

    /// `viewClip`, where given, is the main camera's `ViewClip`, worked out once for all the effects of a pass;
    /// otherwise the view test works it out itself.
    void UpdateView(const Vector3& cameraPosition, const Vector3& cameraForward, const Matrix4x4* viewClip = nullptr);
    /// Whether any of the mesh lies ahead of the camera.
    bool IsAhead(const Vector3& cameraPosition, const Vector3& cameraForward) const;
    void Attach(const Matrix4x4* viewClip = nullptr);
    /// The camera's projection times its world-to-camera matrix, whose rows give the planes of its view.
    static Matrix4x4 ViewClip(const Camera& camera);
    void Detach();
    void Release(bool releaseAsset);
    void Refresh();
    bool IsCellMeshKind() const;
    /// A stand-in for its cell's far mesh tells whether its detail is drawn; the cell's far mesh is wanted while
    /// none of its stand-ins is drawn, whichever of them tells last.
    void SetDetailDrawn(bool drawn);
    const Matrix4x4& GetMatrix() const { return matrix; }
    void SetMatrix(const Matrix4x4& value) { matrix = value; }
    IntPoint GetCell() const { return {cellX, cellY}; }
    void SetCellKey() { cellKey = {cellX, cellY}; }
    int GetTexturePropertyId();

    /// Takes the kind's settings from the asset streamer.
    void DeriveKindSettings();
    void Write(BinaryWriter& writer) const;
    /// A camera event of 16 in this form becomes 11.
    static std::shared_ptr<CommandBufferEffect> Read(BinaryReader& reader);

private:
    bool HasKindTexture();

    /// Counted among its cell's stand-ins drawn.
    bool detailDrawn = false;
};

} // namespace sitework
