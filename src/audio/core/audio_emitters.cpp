// The audio manager's placed sounds of the streamed cells: an emitter for each record of a cell's content, started
// when the cell comes into the streaming window and stopped when it leaves.
#include "audio/ambience/ambient_sound_emitter.h"
#include "audio/core/audio_manager.h"
#include "data/world/ambient_emitter_settings.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

// A cell that already has emitters or a load under way is left alone, so a repeated call cannot
// double its sounds.
void AudioManager::OnCellLoaded(IntPoint cell, CellEmitterLoad load) {
    if (cellEmitters.contains(cell) || pendingCells.contains(cell)) {
        return;
    }
    const std::uint32_t ticket = ++nextTicket;
    // Entered before the coroutine starts, since that gives up when it does not find its ticket
    // here.
    pendingCells[cell] = ticket;
    StartCoroutine(LoadCellEmitters(cell, ticket, std::move(load)));
}

Routine AudioManager::LoadCellEmitters(IntPoint cell, std::uint32_t ticket, CellEmitterLoad load) {
    co_await load.operation;
    // The ticket tells two loads of one cell apart: if a cell leaves during load 5 and returns as
    // load 6, load 5 finds 6 here and ends, leaving the entry for load 6.
    const auto pending = pendingCells.find(cell);
    // The cell left the window while its content was on its way: its sounds are not wanted now.
    if (pending == pendingCells.end() || pending->second != ticket) {
        co_return;
    }
    pendingCells.erase(pending);
    const std::vector<AmbientEmitterSettings> records = load.records ? load.records() : decltype(records){};
    if (records.empty() || !sourcePool || cellEmitters.contains(cell)) {
        co_return;
    }
    std::vector<Ref<AmbientSoundEmitter>>& list = cellEmitters[cell];
    for (const AmbientEmitterSettings& settings : records) {
        const Ref<AmbientSoundEmitter> emitter = GetPooledEmitter(settings);
        list.push_back(emitter);
        activeEmitters.push_back(emitter);
    }
}

void AudioManager::OnCellUnloaded(IntPoint cell) {
    pendingCells.erase(cell);
    const auto found = cellEmitters.find(cell);
    if (found == cellEmitters.end()) {
        return;
    }
    // The list is taken out of the map before anything is stopped, because Stop calls back into
    // the manager.
    const std::vector<Ref<AmbientSoundEmitter>> stopped = std::move(found->second);
    cellEmitters.erase(found);
    for (const Ref<AmbientSoundEmitter>& emitter : stopped) {
        std::erase(activeEmitters, emitter);
        if (emitter) {
            emitter->Stop();
        }
    }
}

// The ticket counter is not reset, so a load still under way cannot match a cell asked for again
// afterwards.
void AudioManager::ClearCellEmitters() {
    pendingCells.clear();
    for (auto& [cell, emitters] : cellEmitters) {
        for (const Ref<AmbientSoundEmitter>& emitter : emitters) {
            if (emitter) {
                emitter->Stop();
            }
        }
    }
    cellEmitters.clear();
    activeEmitters.clear();
    nextRangeCheck = 0;
}

Ref<AmbientSoundEmitter> AudioManager::GetPooledEmitter(const AmbientEmitterSettings& settings) {
    if (!sourcePool) {
        throw std::logic_error("a sound emitter is asked for before the audio manager is set up");
    }
    return sourcePool->GetEmitter(settings);
}

void AudioManager::ReleaseEmitter(Ref<AmbientSoundEmitter> emitter) {
    if (sourcePool) {
        sourcePool->ReleaseEmitter(std::move(emitter));
    }
}

const std::vector<Ref<AmbientSoundEmitter>>* AudioManager::GetCellEmitters(IntPoint cell) const {
    const auto found = cellEmitters.find(cell);
    return found != cellEmitters.end() ? &found->second : nullptr;
}

// One emitter is checked per call, in turn: with 120 emitters, each learns of a camera move only
// every 120 calls. A newly begun emitter counts as out of range until its turn comes.
void AudioManager::UpdateEmitterRange(const Vector3& camera) {
    if (activeEmitters.empty()) {
        return;
    }
    // The list may have shrunk since the last call: index 7 with 5 emitters left becomes 2. The
    // empty list has to return earlier, as a remainder by zero is undefined.
    nextRangeCheck %= activeEmitters.size();
    if (const Ref<AmbientSoundEmitter>& emitter = activeEmitters[nextRangeCheck]) {
        emitter->UpdateRange(camera);
    }
    ++nextRangeCheck;
}

} // namespace sitework
