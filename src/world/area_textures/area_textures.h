/// The area textures of the world cells: each cell's stored top-down picture (its baked shadows), loaded for the cells
/// round the grid's focus into the slices of one texture array that the ground's shader samples.
#pragma once

#include "engine_api/objects/delegate.h"
#include "foundation/containers/int_point.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sitework {

class Texture;
class Texture2DArray;

class AreaTextures {
public:
    AreaTextures() = delete;

    /// The side of a cell's picture: 512 at high detail, else 128.
    static int Size();
    /// The file of a cell among the streaming assets; the two sizes are separate sets.
    static std::string FileName(int x, int z);
    static std::string FileName(int x, int z, int size);
    static bool FileExists(IntPoint cell);
    /// Starts the cell's load when it has a file and the site has an environment; a resident or loading cell starts
    /// nothing.
    static void Request(IntPoint cell);
    /// Cancels the cell's load, if one runs, and frees its slice.
    static bool Release(IntPoint cell);
    /// After a change of the detail setting: every cell again, at the new size, from the other set.
    static void Reload();
    /// An empty array at the current size, following the grid's focus.
    static void Reset();
    /// Called once the cell's picture is in its slice; at once when it is there already. It stays registered.
    static void AddReadyCallback(IntPoint cell, Action action);
    static void RemoveReadyCallback(IntPoint cell, const Action& action);
    /// One neutral texel: what a cell without a picture shows.
    static std::shared_ptr<Texture> Fallback();
    static bool IsLoadPending(IntPoint cell);
    static std::size_t PendingLoadCount();
    static int SliceOf(IntPoint cell);
    /// The slices of the resident cells, as the shaders sample them.
    static std::shared_ptr<Texture2DArray> Array();
    /// Uploads the slices after a change of their pixels.
    static void Apply();
};

} // namespace sitework
