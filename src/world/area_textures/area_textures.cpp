// Each cell's stored picture is a gzip file among the streaming assets, decoded on the job pool and put into a slice
// of the array that the ground's shader samples round the grid's focus.
#include "world/area_textures/area_textures.h"

#include "data/config/game_settings.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "world/area_textures/area_baker.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"
#include "world/streaming/area_texture_array.h"
#include "world/streaming/grid_streamer.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/tile_file_load_job.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace sitework {

namespace {

/// The stored alpha of a cell without a picture: neither shadow nor light.
constexpr Color32 kNeutral{0, 0, 0, 127};

struct AreaTextureState {
    std::unique_ptr<AreaTextureArray> textures;
    std::unordered_map<IntPoint, std::int32_t> pendingLoads;
    std::unordered_map<IntPoint, std::vector<Action>> readyCallbacks;
    std::shared_ptr<Texture2DArray> fallback;
};
EngineStatic<AreaTextureState> areaState;

std::int64_t CellKey(IntPoint cell) {
    return (static_cast<std::int64_t>(cell.x) << 32) | static_cast<std::uint32_t>(cell.y);
}

IntPoint CellOfKey(std::int64_t key) {
    return {static_cast<std::int32_t>(key >> 32), static_cast<std::int32_t>(key & 0xFFFFFFFF)};
}

AreaTextureArray& Textures() {
    AreaTextureState& state = *areaState;
    if (!state.textures) {
        const int size = AreaTextures::Size();
        state.textures = std::make_unique<AreaTextureArray>(size);
        // The matrix names slice 0 for every cell that has none yet: it reads plain until a cell takes it.
        const std::vector<Color32> neutral(static_cast<std::size_t>(size) * size, kNeutral);
        for (int slice = 0; slice < AreaTextureArray::kSlices; ++slice) {
            state.textures->Texture()->SetPixels32(neutral, slice);
        }
        state.textures->Apply();
        state.textures->UpdateMatrix();
    }
    return *state.textures;
}

/// The array's matrix follows the grid's focus, so that the shader finds each cell's slice.
void FollowFocus(AreaTextureArray& textures) {
    if (const Ref<GridStreamingManager> grid = GridStreamingManager::Instance()) {
        if (const GridStreamer* streamer = grid->GetGridStreamer()) {
            textures.SetFocus(streamer->GetFocusCell());
        }
    }
    textures.UpdateMatrix();
    Shader::Globals().SetTexture(ShaderIds::areaTextureId, textures.Texture());
}

void OnLoaded(WorkerJob& finished) {
    auto& job = static_cast<TileFileLoadJob&>(finished);
    const IntPoint cell = CellOfKey(job.tileKey);
    AreaTextureState& state = *areaState;
    state.pendingLoads.erase(cell);
    AreaTextureArray& textures = Textures();
    const std::size_t expected = static_cast<std::size_t>(textures.Size()) * textures.Size() * sizeof(Color32);
    // A file that went missing, was cut short or is damaged leaves the cell without a picture: uploading the buffer
    // as it stands would show the previous cell's.
    if (job.result.failed || static_cast<std::size_t>(job.result.byteCount) != expected ||
        job.result.buffer.size() < expected) {
        Log::Warning("the area file {} holds {} bytes, not the {} of a {} px picture; the cell is left without one",
                     job.Argument<std::string>(), job.result.byteCount, expected, textures.Size());
        return;
    }
    std::vector<Color32> pixels(expected / sizeof(Color32));
    std::memcpy(pixels.data(), job.result.buffer.data(), expected);
    FollowFocus(textures);
    if (textures.Assign(cell, std::move(pixels)) == AreaTextureArray::kNoSlot) {
        return;
    }
    textures.Apply();
    FollowFocus(textures);
    if (const auto ready = state.readyCallbacks.find(cell); ready != state.readyCallbacks.end()) {
        const std::vector<Action> actions = ready->second;
        for (const Action& action : actions) {
            action();
        }
    }
    // The stored picture of the job's own cell predates the job: its site is baked again over it.
    if (const std::optional<BakeWorkArea> area = AreaBaker::CurrentWorkArea(); area && area->cell == cell) {
        if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
            environment->QueueAreaBake(cell);
        }
    }
}

void Load(IntPoint cell) {
    AreaTextureArray& textures = Textures();
    AreaTextureState& state = *areaState;
    if (textures.FindSlot(cell) != AreaTextureArray::kNoSlot || state.pendingLoads.contains(cell)) {
        return;
    }
    auto job =
        std::make_shared<TileFileLoadJob>(AreaTextures::FileName(cell.x, cell.y), WorkerJob::Callback(&OnLoaded));
    job->tileKey = CellKey(cell);
    const Ref<WorkerThreadPool> pool = WorkerThreadPool::Instance();
    if (!pool) {
        // Without workers the file is read and unpacked here, at once.
        job->Execute();
        OnLoaded(*job);
        return;
    }
    state.pendingLoads[cell] = pool->QueueJob(std::move(job));
}

} // namespace

int AreaTextures::Size() {
    return GameSettings::GetHighQualityEnvironment() ? 512 : 128;
}

std::string AreaTextures::FileName(int x, int z, int size) {
    return fmt::format("world/areas/{}_{}_{}.area", size >= AreaTextureArray::kHighSize ? "high" : "low", x, z);
}

std::string AreaTextures::FileName(int x, int z) {
    return FileName(x, z, Size());
}

bool AreaTextures::FileExists(IntPoint cell) {
    return FileStore::Exists(FileName(cell.x, cell.y));
}

void AreaTextures::Request(IntPoint cell) {
    // The site's environment shades the ground with them: without one, nothing is loaded.
    if (FileExists(cell) && EnvironmentController::Instance()) {
        Load(cell);
    }
}

bool AreaTextures::Release(IntPoint cell) {
    AreaTextureState& state = *areaState;
    if (const auto pending = state.pendingLoads.find(cell); pending != state.pendingLoads.end()) {
        if (const Ref<WorkerThreadPool> pool = WorkerThreadPool::Instance()) {
            pool->CancelJob(pending->second);
        }
        state.pendingLoads.erase(pending);
    }
    // Without the array no cell holds a slice: making its nine slices only to free none of them cost a frame.
    if (!state.textures) {
        return false;
    }
    AreaTextureArray& textures = *state.textures;
    const bool released = textures.Release(cell);
    FollowFocus(textures);
    return released;
}

void AreaTextures::Reload() {
    AreaTextureState& state = *areaState;
    if (const Ref<WorkerThreadPool> pool = WorkerThreadPool::Instance()) {
        for (const auto& [cell, id] : state.pendingLoads) {
            pool->CancelJob(id);
        }
    }
    state.pendingLoads.clear();
    state.textures.reset();
    AreaTextureArray& textures = Textures();
    FollowFocus(textures);
    const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
    const GridStreamer* streamer = grid ? grid->GetGridStreamer() : nullptr;
    if (!streamer) {
        return;
    }
    const IntPoint focus = streamer->GetFocusCell();
    for (int x = focus.x - 1; x <= focus.x + 1; ++x) {
        for (int z = focus.y - 1; z <= focus.y + 1; ++z) {
            Request({x, z});
        }
    }
}

void AreaTextures::AddReadyCallback(IntPoint cell, Action action) {
    AreaTextureState& state = *areaState;
    state.readyCallbacks[cell].push_back(action);
    if (Textures().FindSlot(cell) != AreaTextureArray::kNoSlot) {
        action();
    }
}

void AreaTextures::RemoveReadyCallback(IntPoint cell, const Action& action) {
    AreaTextureState& state = *areaState;
    const auto ready = state.readyCallbacks.find(cell);
    if (ready == state.readyCallbacks.end()) {
        return;
    }
    std::erase(ready->second, action);
    if (ready->second.empty()) {
        state.readyCallbacks.erase(ready);
    }
}

std::shared_ptr<Texture> AreaTextures::Fallback() {
    AreaTextureState& state = *areaState;
    if (!state.fallback) {
        state.fallback = std::make_shared<Texture2DArray>(1, 1, 1, TextureFormat::RGBA32, false);
        state.fallback->SetPixels32(std::span(&kNeutral, 1), 0);
        state.fallback->Apply();
    }
    return state.fallback;
}

bool AreaTextures::IsLoadPending(IntPoint cell) {
    return areaState->pendingLoads.contains(cell);
}

std::size_t AreaTextures::PendingLoadCount() {
    return areaState->pendingLoads.size();
}

int AreaTextures::SliceOf(IntPoint cell) {
    return Textures().FindSlot(cell);
}

std::shared_ptr<Texture2DArray> AreaTextures::Array() {
    return Textures().Texture();
}

void AreaTextures::Apply() {
    Textures().Apply();
}

void AreaTextures::Reset() {
    areaState->textures.reset();
    FollowFocus(Textures());
}

} // namespace sitework
