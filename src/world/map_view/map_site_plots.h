/// The job sites as the map draws them: each a plot of its own model, or of the plain plot of its size, laid into a
/// few combined meshes of at most 60,000 vertices so that the map draws them in a handful of calls. The places come
/// through a port that the location registry fills (`MapSitePlots::SetSource`), so that the world's map reaches no
/// folder above it.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "foundation/containers/int_point.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Mesh;
template <class T>
class Ref;

/// The states of a job site that the map tells apart, in the registry's numbers.
enum class MapSiteState { Free = 0, Active = 1, Completed = 2, Held = 3 };

struct MapSitePlot {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    /// Metres along the site's own x and z.
    IntPoint size;
    MapSiteState state = MapSiteState::Free;
    /// A held site is drawn all the same.
    bool showWhenHeld = false;
    /// The plot's own model while it waits, and the one of the result built on it.
    std::string modelName;
    std::string resultModelName;
};

class MapSitePlots {
public:
    static constexpr int kChunkVertices = 60000;
    static constexpr std::string_view kModelFolder = "models/map";

    using Source = std::function<std::vector<MapSitePlot>()>;
    /// The scenery of the expansion stages not yet reached, which the map tints.
    using StageObjectSource = std::function<std::vector<Ref<GameObject>>()>;
    using MeshLoader = std::function<std::shared_ptr<const Mesh>(const std::string& path)>;

    static void SetSource(Source source);
    static std::vector<MapSitePlot> Plots();
    static void SetStageObjectSource(StageObjectSource source);
    static std::vector<Ref<GameObject>> StageObjects();

    /// The paths tried for a plot: its own model, then the plain plot of its size.
    static std::string ModelPath(const MapSitePlot& plot);
    static std::string GenericPath(const MapSitePlot& plot);

    /// The combined meshes, in world space. A plot that is at work, or held and not shown, is left out; so is one with
    /// neither mesh.
    static std::vector<std::shared_ptr<Mesh>> Build(const std::vector<MapSitePlot>& plots, const MeshLoader& load);
};

} // namespace sitework
