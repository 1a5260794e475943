/*
 * Checks which model MapSitePlots::Build loads for each site and how it combines the loaded
 * meshes. The load callbacks return meshes whose vertex counts tell the models apart, and null for
 * a model that doesn't exist. Vertex totals and the list of requested paths then show what was
 * chosen, what was skipped and in which order.
 */
#include "engine_api/rendering/mesh.h"
#include "world/map_view/map_site_plots.h"

#include <gtest/gtest.h>

#include <map>

namespace sitework {
namespace {

/// A flat square of `vertices` points about the origin, one metre across.
std::shared_ptr<const Mesh> Square(int vertices) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> points(static_cast<std::size_t>(vertices), Vector3{0.5f, 0, 0});
    // Only the first point differs from the others, which lets a test follow it through a site's
    // rotation and position.
    points[0] = {-0.5f, 0, 0};
    mesh->SetVertices(points);
    std::vector<int> triangles;
    for (int i = 0; i + 2 < vertices; i += 3) {
        triangles.insert(triangles.end(), {i, i + 1, i + 2});
    }
    mesh->SetTriangles(triangles, 0);
    return mesh;
}

// The size leads to the path plot_25x25 and the result name to result_shed; the site's own name is
// tried as site_ followed by that name.
MapSitePlot Plot(std::string name, MapSiteState state, Vector3 at = {}) {
    MapSitePlot plot;
    plot.position = at;
    plot.rotation = Quaternion::Euler({0, 90, 0});
    plot.size = {25, 25};
    plot.state = state;
    plot.modelName = std::move(name);
    plot.resultModelName = "shed";
    return plot;
}

TEST(MapSitePlotsTest, SitesAtWorkOrHeldAreLeftOutAndEachFindsItsOwnModelOrThePlainPlot) {
    std::vector<std::string> asked;
    const std::map<std::string, int> meshes{
        {"models/map/site_Own", 3}, {"models/map/plot_25x25", 6}, {"models/map/result_shed", 9}};
    const auto load = [&](const std::string& path) -> std::shared_ptr<const Mesh> {
        asked.push_back(path);
        const auto found = meshes.find(path);
        return found == meshes.end() ? nullptr : Square(found->second);
    };
    MapSitePlot shown = Plot("Held", MapSiteState::Held);
    shown.showWhenHeld = true;
    const std::vector<MapSitePlot> plots{Plot("Own", MapSiteState::Free),
                                         Plot("Plain", MapSiteState::Free),
                                         Plot("Busy", MapSiteState::Active),
                                         Plot("Hidden", MapSiteState::Held),
                                         shown,
                                         Plot("Done", MapSiteState::Completed)};
    const auto combined = MapSitePlots::Build(plots, load);
    ASSERT_EQ(combined.size(), 1u);
    // Own gives 3 vertices, Plain and the shown Held site 6 each from the plain plot, and Done 9:
    // 24 in all.
    EXPECT_EQ(combined[0]->VertexCount(), 3 + 6 + 6 + 9);
    // Busy and Hidden are never asked for, so they are dropped before loading. A completed site
    // goes straight to its result model without trying site_Done, and the plain plot is requested
    // again for each site that falls back to it.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"models/map/site_Own", "models/map/site_Plain", "models/map/plot_25x25",
                                        "models/map/site_Held", "models/map/plot_25x25", "models/map/result_shed"}));
}

TEST(MapSitePlotsTest, APlainPlotLiesAsItsSiteAndTheMeshesAreSplitAtSixtyThousandVertices) {
    const auto load = [](const std::string& path) -> std::shared_ptr<const Mesh> {
        return path.ends_with("plot_25x25") ? Square(21000) : nullptr;
    };
    std::vector<MapSitePlot> plots;
    for (int i = 0; i < 5; ++i) {
        plots.push_back(Plot("Plain", MapSiteState::Free, {100.0f * static_cast<float>(i), 32, 0}));
    }
    const auto combined = MapSitePlots::Build(plots, load);
    // Two plots make 42,000 vertices; a third would make 63,000 and pass the limit, so it starts a
    // new mesh.
    ASSERT_EQ(combined.size(), 3u) << "two plots of 21,000 vertices a mesh, then the fifth alone";
    EXPECT_EQ(combined[0]->VertexCount(), 42000);
    EXPECT_EQ(combined[2]->VertexCount(), 21000);
    // The plain plot's first point, half a metre along its own x, turned a quarter about y with its site.
    const Vector3 first = combined[0]->Vertices()[0];
    EXPECT_NEAR(first.x, 0.0f, 1e-4f);
    EXPECT_NEAR(first.y, 32.0f, 1e-4f);
    // The absolute value leaves open which way the quarter turn goes.
    EXPECT_NEAR(std::abs(first.z), 0.5f, 1e-4f);
}

} // namespace
} // namespace sitework
