// The copies that each camera's pass draws, kept on the device from one frame to the next: only what changed is sent.
#include "engine/rendering/gpu/kept_instances.h"

#include "engine/rendering/draw_list.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

namespace sitework::engine {

namespace {

/// The fewest copies that a pass's block has room for.
constexpr std::uint32_t kSmallestBlock = 256;

/// Changed ranges this many copies apart or closer go to the device as one, the copies between them too: a copy on
/// the device costs more than the bytes.
constexpr std::uint32_t kJoinedGap = 32;

std::uint64_t Mix(std::uint64_t key, std::uint64_t value) {
    // The finaliser of SplitMix64 over the sum: a change in any bit of either moves about half of the key's.
    std::uint64_t mixed = key + 0x9E3779B97F4A7C15ull + value;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return mixed ^ (mixed >> 31);
}

/// What tells a batch from the others of its pass from one frame to the next, its mesh aside: its list, and what it
/// draws with.
std::uint64_t LooseKeyOf(std::size_t list, const DrawItem& item) {
    std::uint64_t key = Mix(list, reinterpret_cast<std::uintptr_t>(item.material));
    key = Mix(key, reinterpret_cast<std::uintptr_t>(item.properties));
    return Mix(key, static_cast<std::uint64_t>(item.subMesh) << 1 | (item.receiveShadows ? 1 : 0));
}

bool SameCopy(const InstanceData& a, const InstanceData& b) {
    return std::memcmp(&a, &b, sizeof(InstanceData)) == 0;
}

} // namespace

KeptInstances::KeptInstances(StreamBuffer& stream) : stream(stream) {
    glGenBuffers(1, &buffer);
}

KeptInstances::~KeptInstances() {
    glDeleteBuffers(1, &buffer);
}

void KeptInstances::Grow(std::size_t grown, std::uint32_t count) {
    blocks[grown].capacity = std::max({kSmallestBlock, 2 * count, blocks[grown].capacity});
    std::uint32_t base = 0;
    for (Block& block : blocks) {
        block.base = base;
        block.holds = false;
        base += block.capacity;
    }
    atOnceBase = base;
    atOnceHeld.fill(0);
    base += kAtOnce;
    mirror.resize(base);
    // Fresh storage: the draws already sent keep the old one as long as they need it.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(base * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
    GpuDevice::CountChange();
}

void KeptInstances::PlaceAll(std::span<Run> placed) const {
    std::uint32_t next = 0;
    for (Run& run : placed) {
        run.first = next;
        next += run.count;
    }
}

bool KeptInstances::PlaceNew(std::span<Run> placed, std::span<const std::uint8_t> kept, std::uint32_t capacity) {
    taken.clear();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (kept[i] != 0) {
            taken.push_back({placed[i].first, placed[i].first + placed[i].count});
        }
    }
    std::ranges::sort(taken, {}, &ElementRange::first);
    room.Reset(taken);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (kept[i] != 0) {
            continue;
        }
        // The first gap between the places taken, or after the last, that has room.
        const std::optional<std::size_t> first = room.Take(placed[i].count, capacity);
        if (!first) {
            return false;
        }
        placed[i].first = static_cast<std::uint32_t>(*first);
    }
    return true;
}

void KeptInstances::Send(std::vector<ElementRange>& ranges, StreamBuffer& through) {
    if (ranges.empty()) {
        return;
    }
    std::ranges::sort(ranges, {}, &ElementRange::first);
    std::size_t joined = 0;
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first <= ranges[joined].end + kJoinedGap) {
            ranges[joined].Join(ranges[i]);
        } else {
            ranges[++joined] = ranges[i];
        }
    }
    ranges.resize(joined + 1);
    staged.clear();
    for (const ElementRange& range : ranges) {
        const auto bytes = std::as_bytes(std::span(mirror).subspan(range.first, range.Count()));
        staged.insert(staged.end(), bytes.begin(), bytes.end());
    }
    // One write for the pass, copied on the device into the places, after the draws already sent that read them.
    std::size_t at = through.Write(std::span<const std::byte>(staged));
    for (const ElementRange& range : ranges) {
        const std::size_t bytes = range.Count() * sizeof(InstanceData);
        through.CopyOut(at, buffer, range.first * sizeof(InstanceData), bytes);
        at += bytes;
    }
}

void KeptInstances::Follow() {
    if (device == GpuDevice::Current()) {
        return;
    }
    // What was kept on another device says nothing of this one.
    device = GpuDevice::Current();
    for (Block& block : blocks) {
        block.holds = false;
    }
    atOnceHeld.fill(0);
}

void KeptInstances::Place(std::span<const InstanceData> copies, std::span<const DrawList* const> lists) {
    Follow();
    const std::size_t index = pass++;
    streamed = index >= kPasses;
    if (streamed) {
        streamedFirst = static_cast<std::uint32_t>(stream.Write(copies) / sizeof(InstanceData));
        return;
    }
    const std::uint32_t total = CollectRuns(lists);
    if (total > blocks[index].capacity) {
        Grow(index, total);
    }
    Block& block = blocks[index];
    KeepHeldPlaces(block);
    if (!PlaceNew(runs, keptPlace, block.capacity)) {
        // The free room is in pieces too small: all go one after another again.
        keptPlace.assign(runs.size(), 0);
        PlaceAll(runs);
    }
    CopyIntoMirror(copies, block);
    Send(changed, stream);
    block.runs.assign(runs.begin(), runs.end());
    block.holds = true;
}

std::uint32_t KeptInstances::CollectRuns(std::span<const DrawList* const> lists) {
    // The pass's batches, each told apart by what it draws with and by how many like it came before it.
    runs.clear();
    for (std::size_t list = 0; list < lists.size(); ++list) {
        for (const DrawBatch& batch : lists[list]->Batches()) {
            const std::uint64_t loose = LooseKeyOf(list, *batch.item);
            runs.push_back({Mix(loose, reinterpret_cast<std::uintptr_t>(batch.item->mesh)), loose, 0,
                            batch.instanceCount, batch.firstInstance});
        }
    }
    // In the order in which they came among those alike: a stable sort would take memory of its own.
    std::ranges::sort(runs,
                      [](const Run& a, const Run& b) { return std::tie(a.key, a.from) < std::tie(b.key, b.from); });
    for (std::size_t i = 1, same = 0; i < runs.size(); ++i) {
        same = runs[i].key == runs[i - 1].key ? same + 1 : 0;
        if (same != 0) {
            runs[i].key = Mix(runs[i].key, same);
        }
    }
    std::uint32_t total = 0;
    for (const Run& run : runs) {
        total += run.count;
    }
    return total;
}

void KeptInstances::KeepHeldPlaces(Block& block) {
    // A batch of as many copies as the one that the block held for it keeps its place; one whose mesh is another
    // now (of two that take turns, each filled while the other shows) takes that of a batch left over with what else
    // it draws with. The others take free room.
    keptPlace.assign(runs.size(), 0);
    if (!block.holds) {
        return;
    }
    std::ranges::sort(block.runs, {}, &Run::key);
    heldTaken.assign(block.runs.size(), 0);
    const auto keep = [&](std::size_t run, std::size_t held) {
        heldTaken[held] = 1;
        keptPlace[run] = 1;
        runs[run].first = block.runs[held].first;
    };
    bool leftOver = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto held = std::ranges::lower_bound(block.runs, runs[i].key, {}, &Run::key);
        const auto at = static_cast<std::size_t>(held - block.runs.begin());
        if (held != block.runs.end() && held->key == runs[i].key && held->count == runs[i].count &&
            heldTaken[at] == 0) {
            keep(i, at);
        } else {
            leftOver = true;
        }
    }
    for (std::size_t i = 0; leftOver && i < runs.size(); ++i) {
        for (std::size_t at = 0; keptPlace[i] == 0 && at < block.runs.size(); ++at) {
            const Run& held = block.runs[at];
            if (heldTaken[at] == 0 && held.loose == runs[i].loose && held.count == runs[i].count) {
                keep(i, at);
            }
        }
    }
}

void KeptInstances::CopyIntoMirror(std::span<const InstanceData> copies, const Block& block) {
    // Into the mirror, noting what the device does not hold yet.
    changed.clear();
    placeOf.resize(copies.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const std::uint32_t place = block.base + run.first;
        placeOf[run.from] = place;
        if (keptPlace[i] == 0) {
            std::copy_n(copies.begin() + run.from, run.count, mirror.begin() + place);
            changed.push_back({place, place + run.count});
            continue;
        }
        for (std::uint32_t copy = 0; copy < run.count; ++copy) {
            const InstanceData& now = copies[run.from + copy];
            InstanceData& held = mirror[place + copy];
            if (SameCopy(now, held)) {
                continue;
            }
            held = now;
            if (!changed.empty() && changed.back().end == place + copy) {
                ++changed.back().end;
            } else {
                changed.push_back({place + copy, place + copy + 1});
            }
        }
    }
}

std::uint32_t KeptInstances::PlaceAtOnce(const InstanceData& copy, StreamBuffer& staging) {
    Follow();
    if (mirror.empty()) {
        Grow(0, 0); // the places drawn at once come with the first storage
    }
    const std::uint32_t slot = atOnce++ % kAtOnce;
    const std::uint32_t place = atOnceBase + slot;
    if (atOnceHeld[slot] != 0 && SameCopy(mirror[place], copy)) {
        return place;
    }
    atOnceHeld[slot] = 1;
    mirror[place] = copy;
    changed.clear();
    changed.push_back({place, place + 1});
    Send(changed, staging);
    return place;
}

} // namespace sitework::engine
