// The job sites as plots on the map, combined into a few meshes of at most 60,000 vertices.
#include "world/map_view/map_site_plots.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/system/engine_static.h"

#include <fmt/format.h>

namespace sitework {

namespace {
// Turns the map's job sites into combined meshes, and holds the two functions through which other
// code supplies the sites and the stage scenery. Setting a source replaces the one before; until
// one is set, its getter returns an empty list. `Build` uses neither source: it works on the plots
// and the loader it is handed.
EngineStatic<MapSitePlots::Source> source;
EngineStatic<MapSitePlots::StageObjectSource> stageObjectSource;
} // namespace

void MapSitePlots::SetSource(Source value) {
    *source = std::move(value);
}

std::vector<MapSitePlot> MapSitePlots::Plots() {
    return *source ? (*source)() : std::vector<MapSitePlot>();
}

void MapSitePlots::SetStageObjectSource(StageObjectSource value) {
    *stageObjectSource = std::move(value);
}

std::vector<Ref<GameObject>> MapSitePlots::StageObjects() {
    return *stageObjectSource ? (*stageObjectSource)() : std::vector<Ref<GameObject>>();
}

std::string MapSitePlots::ModelPath(const MapSitePlot& plot) {
    return plot.state == MapSiteState::Completed ? fmt::format("{}/result_{}", kModelFolder, plot.resultModelName)
                                                 : fmt::format("{}/site_{}", kModelFolder, plot.modelName);
}

// The order of the sides counts: a 20 by 30 plot asks for `plot_20x30`, never `plot_30x20`.
std::string MapSitePlots::GenericPath(const MapSitePlot& plot) {
    return fmt::format("{}/plot_{}x{}", kModelFolder, plot.size.x, plot.size.y);
}

std::vector<std::shared_ptr<Mesh>> MapSitePlots::Build(const std::vector<MapSitePlot>& plots, const MeshLoader& load) {
    // Starts with one empty chunk so that `chunks.back()` is valid for the first plot.
    std::vector<std::vector<CombineInstance>> chunks(1);
    int vertices = 0;
    for (const MapSitePlot& plot : plots) {
        if (plot.state == MapSiteState::Active || (plot.state == MapSiteState::Held && !plot.showWhenHeld)) {
            continue;
        }
        std::shared_ptr<const Mesh> mesh = load(ModelPath(plot));
        bool generic = false;
        if (!mesh) {
            mesh = load(GenericPath(plot));
            generic = true;
        }
        if (!mesh) {
            continue;
        }
        // A chunk may be filled exactly: with 50,000 vertices in it, a mesh of 10,000 still fits,
        // while one of 10,001 opens the next chunk and the count starts again from zero. Plots
        // keep their order, and earlier chunks are not revisited.
        if (vertices + mesh->VertexCount() > kChunkVertices) {
            chunks.emplace_back();
            vertices = 0;
        }
        // A plain plot and a finished result lie as the site does; a site's own model is drawn unturned, as made.
        const bool turned = generic || plot.state == MapSiteState::Completed;
        chunks.back().push_back(
            {mesh, Matrix4x4::TRS(plot.position, turned ? plot.rotation : Quaternion::Identity(), Vector3::One())});
        vertices += mesh->VertexCount();
    }
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (const std::vector<CombineInstance>& chunk : chunks) {
        // The first chunk is still empty when no plot was drawn, or when the first mesh alone
        // exceeds `kChunkVertices` and opened a second.
        if (chunk.empty()) {
            continue;
        }
        auto combined = std::make_shared<Mesh>();
        combined->CombineMeshes(chunk, true, true);
        meshes.push_back(std::move(combined));
    }
    return meshes;
}

} // namespace sitework
