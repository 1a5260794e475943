/// What one cell of the world holds besides its ground: scenery effects, collider boxes, pooled props such as lamps,
/// pooled effects such as chimney smoke, its ambience, its placed sounds, the bounds of its renderers and the blocks
/// that only the camera keeps out of (the houses' roofs). The baker
/// writes one per cell and kind; the streamers load it, take their lists and let it go.
///
///     file: "SWTL", version 6, label, kind, then each list as a count and its records (see docs/world.md)
#pragma once

#include "data/world/ambient_emitter_settings.h"
#include "data/world/camera_block.h"
#include "engine_api/resources/asset.h"
#include "foundation/io/bytes.h"
#include "world/instancing/instanced_cell_record.h"
#include "world/instancing/instanced_prop_cell_data.h"
#include "world/streaming/ambience_names.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/culled_renderer_set.h"
#include "world/streaming/effect_object_record.h"
#include "world/streaming/effect_placement.h"
#include "world/streaming/kind_marker_record.h"

#include <optional>
#include <string>
#include <vector>

namespace sitework {

class WorldTileAsset : public Asset {
public:
    /// The content kinds that a cell may have an asset of; the streamers read `Content`.
    enum Kind : std::int32_t { kSite = 2, kContent = 3 };
    /// Version 2 adds the instanced props, version 3 the ground detail, version 4 the sound emitters, version 5 the
    /// pooled effects and the renderer set, version 6 the camera's blocks; older files have none.
    static constexpr std::uint32_t kFormatVersion = 6;
    static constexpr std::uint32_t kFirstVersion = 1;

    std::string label;
    std::int32_t kind = kContent;
    std::optional<std::vector<EffectPlacement>> effects;
    std::optional<std::vector<ColliderProxyRecord>> colliderRecords;
    std::optional<AmbienceNames> ambience;
    std::optional<std::vector<AmbientEmitterSettings>> soundEmitters;
    std::optional<std::vector<KindMarkerRecord>> pooledProps;
    std::optional<InstancedPropCellData> instancedProps;
    std::optional<InstancedCellRecord> detailInstances;
    std::optional<std::vector<EffectObjectRecord>> pooledEffects;
    std::optional<CulledRendererSet> renderSet;
    std::optional<std::vector<CameraBlock>> cameraBlocks;

    bool HasEffects() const { return effects && !effects->empty(); }
    bool HasColliderRecords() const { return colliderRecords && !colliderRecords->empty(); }
    bool HasPooledProps() const { return pooledProps && !pooledProps->empty(); }
    bool HasSoundEmitters() const { return soundEmitters && !soundEmitters->empty(); }
    bool HasPooledEffects() const { return pooledEffects && !pooledEffects->empty(); }
    bool HasRenderSet() const { return renderSet && !renderSet->IsEmpty(); }
    bool HasCameraBlocks() const { return cameraBlocks && !cameraBlocks->empty(); }
    const std::optional<std::vector<EffectPlacement>>& GetEffects() const { return effects; }
    const std::optional<std::vector<ColliderProxyRecord>>& GetColliderRecords() const { return colliderRecords; }
    const std::optional<AmbienceNames>& GetAmbience() const { return ambience; }
    const std::optional<std::vector<AmbientEmitterSettings>>& GetSoundEmitters() const { return soundEmitters; }
    const std::optional<std::vector<KindMarkerRecord>>& GetPooledProps() const { return pooledProps; }
    const std::optional<std::vector<EffectObjectRecord>>& GetPooledEffects() const { return pooledEffects; }
    const std::optional<CulledRendererSet>& GetRenderSet() const { return renderSet; }

    /// Compares what both sides have; a list that only one side has is no difference. The label and the instanced
    /// ground detail take no part.
    bool ContentEquals(const WorldTileAsset* other) const;

    Bytes ToBytes() const;
    /// Throws a `FormatError` for a damaged or foreign file.
    static WorldTileAsset FromBytes(ByteSpan bytes);
};

} // namespace sitework
