// Props taken from the object pools for the loaded world cells and for their owners: lamps by night, effect props such
// as chimney smoke culled by distance one a frame.
#include "world/environment/pooled_props.h"

#include "data/config/game_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "foundation/pools/effect_pool.h"
#include "foundation/pools/pool_kinds.h"
#include "foundation/pools/prefab_pool.h"
#include "world/environment/cell_prop_asset.h"
#include "world/halos/light_halo.h"
#include "world/shading/shader_ids.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/world_tile_asset.h"

#include <fmt/format.h>

namespace sitework {

namespace {
/// Effect props of the far-seen kind show up to 300 m away, the rest up to 110 m.
constexpr auto kFarEffectKind = static_cast<std::int32_t>(EffectKind::FarSeen);
// Both limits are squares, 90,000 and 12,100, because CullNext compares them with a squared
// distance and so needs no square root.
constexpr float kFarCullSqrDistance = 300.0f * 300.0f;
constexpr float kNearCullSqrDistance = 110.0f * 110.0f;
/// Pooled props of this kind take the tint of their record for their halos.
constexpr std::int32_t kTintedHaloKind = 4;

// Cell (3, -2) gives "world/cells/props_3_-2". The path has no extension: SpawnCell adds one to
// look for the file but loads by the bare path.
std::string CellPropPath(IntPoint cell) {
    return fmt::format("world/cells/props_{}_{}", cell.x, cell.y);
}
} // namespace

// Only the parent is a described field; the sets, the cull list and its cursor are built up while
// the game runs.
void PooledProps::DescribeFields(FieldTable<PooledProps>& fields) {
    fields.Add("propParent", &PooledProps::propParent);
}

// Steady props are left out on purpose: they went into their own list when they were placed, so
// the time of day never touches them. An object that has gone since is skipped.
void PooledProps::SwitchLamps(bool night) {
    const auto switchLamps = [night](PropSet& set) {
        for (PooledProp& prop : set.switchedProps) {
            if (prop.object) {
                prop.object->SetActive(night);
            }
        }
    };
    for (auto& [cell, set] : cellProps) {
        switchLamps(set);
    }
    for (auto& [owner, set] : ownerProps) {
        switchLamps(set);
    }
}

// The keys are copied out first because DespawnCell and DespawnOwned erase from the very maps that
// are walked here, which would invalidate the loop's iterator.
void PooledProps::DespawnAll() {
    std::vector<IntPoint> cells;
    for (const auto& [cell, set] : cellProps) {
        cells.push_back(cell);
    }
    for (const IntPoint cell : cells) {
        DespawnCell(cell);
    }
    std::vector<const Object*> owners;
    for (const auto& [owner, set] : ownerProps) {
        owners.push_back(owner);
    }
    for (const Object* owner : owners) {
        DespawnOwned(*owner);
    }
    cellProps.clear();
    ownerProps.clear();
    culledProps.clear();
    culledPropCursor = 0;
}

// With both settings off no entry is made, so a later call can still place the cell. Once an entry
// exists, even an empty one, further calls do nothing until DespawnCell removes it; a changed
// setting therefore shows only after the cell has been despawned and spawned again.
void PooledProps::SpawnCell(IntPoint cell, bool night) {
    const bool prefabProps = GameSettings::GetDetailProps();
    const bool effectProps = GameSettings::GetAmbientProps();
    if ((!prefabProps && !effectProps) || cellProps.contains(cell)) {
        return;
    }
    // The entry is made before anything is loaded, so a cell without props also counts as placed
    // and its files are not looked up again.
    PropSet& set = cellProps[cell];
    const std::string path = CellPropPath(cell);
    // The cell's own file replaces the baked tile as a whole; the two are not merged. If it is
    // found but does not load, the cell stays empty and the tile is not tried.
    if (!Resources::FindFile(path + ".cellprops.yaml")) {
        SpawnTileProps(set, cell, night, prefabProps, effectProps);
        return;
    }
    std::shared_ptr<CellPropAsset> asset = Resources::Load<CellPropAsset>(path);
    if (!asset) {
        return;
    }
    if (prefabProps) {
        SpawnPrefabProps(set, asset->prefabProps, night);
    }
    if (effectProps) {
        SpawnEffectProps(set, asset->effectProps);
    }
    Resources::UnloadAsset(std::move(asset));
}

// Turns the tile's records into the same record types that the cell file holds, so both sources go
// through the same two spawn methods. A tile that is missing or does not load leaves the set
// empty.
void PooledProps::SpawnTileProps(PropSet& set, IntPoint cell, bool night, bool prefabProps, bool effectProps) {
    // The baked cell: its pooled props, the street lamps among them, and its pooled effects, the chimneys' smoke.
    const std::string content = AssetStreamer::ContentPath(cell);
    if (!Resources::FindFile(content + ".cell")) {
        return;
    }
    std::shared_ptr<WorldTileAsset> tile = Resources::Load<WorldTileAsset>(content);
    if (!tile) {
        return;
    }
    if (prefabProps && tile->HasPooledProps()) {
        std::vector<PrefabPropRecord> records;
        records.reserve(tile->pooledProps->size());
        for (const KindMarkerRecord& marker : *tile->pooledProps) {
            // The marker's flag decides the list the prop ends up in: set, the prop is steady and
            // ignores night; clear, it is switched with the lamps.
            records.push_back({.kind = marker.kind,
                               .position = marker.position,
                               .rotation = marker.rotation,
                               .haloColor = marker.color,
                               .alwaysOn = marker.recordFlag});
        }
        SpawnPrefabProps(set, records, night);
    }
    if (effectProps && tile->HasPooledEffects()) {
        std::vector<EffectPropRecord> records;
        records.reserve(tile->pooledEffects->size());
        for (const EffectObjectRecord& effect : *tile->pooledEffects) {
            records.push_back({.position = effect.position, .rotation = effect.rotation, .kind = effect.kind});
        }
        SpawnEffectProps(set, records);
    }
    // The records were copied out and the props are placed by now, so nothing here needs the tile
    // any longer.
    Resources::UnloadAsset(std::move(tile));
}

// Either list may be null or empty. The owner is known by its address alone and the first call
// wins: new records for the same owner take effect only after DespawnOwned. Despawn an owner
// before it dies, or a later object at the same address would count as already placed.
void PooledProps::SpawnOwned(const Object& owner, const std::vector<PrefabPropRecord>* prefabRecords,
                             const std::vector<EffectPropRecord>* effectRecords, bool night) {
    if (ownerProps.contains(&owner)) {
        return;
    }
    PropSet& set = ownerProps[&owner];
    if (prefabRecords && !prefabRecords->empty()) {
        SpawnPrefabProps(set, *prefabRecords, night);
    }
    if (effectRecords && !effectRecords->empty() && GameSettings::GetAmbientProps()) {
        SpawnEffectProps(set, *effectRecords);
    }
}

// Without a pool nothing is placed, and a kind for which the pool returns no object is skipped
// while the rest go on.
void PooledProps::SpawnPrefabProps(PropSet& set, const std::vector<PrefabPropRecord>& records, bool night) {
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    if (!pool) {
        return;
    }
    for (const PrefabPropRecord& record : records) {
        const Ref<GameObject> object = pool->Spawn(record.kind);
        if (!object) {
            continue;
        }
        // The pose has to be set before the halos below cache theirs, or they would keep the place
        // where the object stood before.
        object->GetTransform().SetPositionAndRotation(record.position, record.rotation);
        if (!record.alwaysOn) {
            object->SetActive(night);
        }
        // A lamp's halos keep the pose they are placed at; a tinted one keeps its intensity.
        for (const Ref<LightHalo>& halo : object->GetComponentsInChildren<LightHalo>(true)) {
            halo->CachePose();
            if (record.kind == kTintedHaloKind) {
                // Read before the tint is replaced and written back after it, so that the record's
                // colour does not change how strong the halo is.
                const float intensity = halo->GetIntensity();
                halo->tint = record.haloColor;
                halo->SetIntensity(intensity);
            }
        }
        (record.alwaysOn ? set.steadyProps : set.switchedProps).push_back({object, record.kind});
    }
}

void PooledProps::SpawnEffectProps(PropSet& set, const std::vector<EffectPropRecord>& records) {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    if (!pool) {
        return;
    }
    for (const EffectPropRecord& record : records) {
        const Ref<GameObject> object = pool->Spawn(record.kind);
        if (!object) {
            continue;
        }
        // The parent comes first and the pose second, so the object ends at the record's pose
        // whatever the change of parent did to it.
        if (propParent) {
            object->GetTransform().SetParent(propParent);
        }
        object->GetTransform().SetPositionAndRotation(record.position, record.rotation);
        if (const Ref<Renderer> renderer = object->GetComponent<Renderer>(); renderer && renderer->GetMaterial()) {
            renderer->GetMaterial()->SetFloat(ShaderIds::particleParamId, 0);
        }
        if (const Ref<ParticleSystem> particles = object->GetComponent<ParticleSystem>()) {
            // Played even while effects are held, then paused, so that the Resume in PauseEffects
            // finds a system that has already been started.
            particles->Play();
            if (effectsPaused) {
                particles->Pause();
            }
        }
        // Each effect is listed twice: the set knows what to give back to the pool, and the flat
        // list lets CullNext step through the effects of all cells and owners in turn. Despawn
        // must take it out of both.
        set.effectProps.push_back({record.kind, object});
        culledProps.push_back({record.kind, object});
    }
}

// Returns the objects but leaves the set's own lists filled, so the caller has to erase the set
// afterwards; a second pass would release the same objects again.
void PooledProps::Despawn(PropSet& set) {
    const Ref<PrefabPool> prefabs = PrefabPool::GetInstance();
    const Ref<EffectPool> effects = EffectPool::GetInstance();
    for (auto* props : {&set.steadyProps, &set.switchedProps}) {
        for (PooledProp& prop : *props) {
            if (prefabs && prop.object) {
                prefabs->Release(prop.kind, *prop.object);
            }
        }
    }
    for (PropEntry& entry : set.effectProps) {
        // Taken off the cull list before the release, since CullNext would otherwise go on
        // switching an object that the pool may have handed to someone else.
        std::erase_if(culledProps, [&](const PropEntry& culled) { return culled.instance == entry.instance; });
        if (effects && entry.instance) {
            effects->Release(entry.kind, *entry.instance);
        }
    }
    // The list may have shrunk below the cursor: at cursor 5 with 8 entries, removing 3 leaves 5,
    // and the cursor goes back to 0. An empty list also gives 0.
    if (culledPropCursor >= static_cast<std::int32_t>(culledProps.size())) {
        culledPropCursor = 0;
    }
}

void PooledProps::DespawnCell(IntPoint cell) {
    const auto found = cellProps.find(cell);
    if (found == cellProps.end()) {
        return;
    }
    // The set lives inside the map entry, so it is emptied before the entry is erased.
    Despawn(found->second);
    cellProps.erase(found);
}

void PooledProps::DespawnOwned(const Object& owner) {
    const auto found = ownerProps.find(&owner);
    if (found == ownerProps.end()) {
        return;
    }
    Despawn(found->second);
    ownerProps.erase(found);
}

void PooledProps::PauseEffects(bool paused) {
    // Kept for SpawnEffectProps too, so that effects placed during the hold start out paused.
    effectsPaused = paused;
    const auto pause = [paused](PropSet& set) {
        for (const PropEntry& entry : set.effectProps) {
            const Ref<ParticleSystem> particles =
                entry.instance ? entry.instance->GetComponent<ParticleSystem>() : Ref<ParticleSystem>{};
            if (!particles) {
                continue;
            }
            if (paused) {
                particles->Pause();
            } else {
                particles->Resume();
            }
        }
    };
    for (auto& [cell, set] : cellProps) {
        pause(set);
    }
    for (auto& [owner, set] : ownerProps) {
        pause(set);
    }
}

void PooledProps::CullNext() {
    // Held out of the game, the props keep what they showed; a prop switched on again would play on.
    if (culledProps.empty() || effectsPaused) {
        return;
    }
    // The cursor moves before it is used and wraps at the end: with 3 entries and the cursor at 0
    // the visits go 1, 2, 0. With 120 effects each one is looked at every 120th call, so a prop
    // can show or hide a little late.
    culledPropCursor = (culledPropCursor + 1) % static_cast<std::int32_t>(culledProps.size());
    const PropEntry& entry = culledProps[static_cast<std::size_t>(culledPropCursor)];
    const Ref<Camera> camera = Camera::Main();
    if (!entry.instance || !camera) {
        return;
    }
    const Vector3 eye = camera->GetTransform().Position();
    const Vector3 offset = entry.instance->GetTransform().Position() - eye;
    const float limit = entry.kind == kFarEffectKind ? kFarCullSqrDistance : kNearCullSqrDistance;
    // An effect 200 m ahead has a squared distance of 40,000: the far-seen kind shows (below
    // 90,000), any other is hidden (above 12,100). A dot product of zero or less means that it
    // lies beside or behind the camera, which hides it at any distance.
    entry.instance->SetActive(offset.SqrMagnitude() < limit &&
                              Vector3::Dot(offset, camera->GetTransform().Forward()) > 0);
}

} // namespace sitework
