// The world step: turns the short description of a town in content/world/ into each cell's content asset, its
// scenery meshes, its far mesh and the asset table, composed from the world models.
#include "baker/area_pictures.h"
#include "baker/bake_steps.h"
#include "baker/town_builder.h"
#include "baker/town_layout.h"
#include "baker/town_places.h"
#include "data/datafile/section_data_file.h"
#include "data/mesh_format/mesh_value_converter.h"
#include "engine/core/engine.h"
#include "engine/rendering/models/mesh_builder.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/content_node.h"
#include "foundation/physics/physics_layer.h"
#include "world/area_textures/area_textures.h"
#include "world/instancing/instanced_cell_record.h"
#include "world/instancing/instanced_prop_cell_data.h"
#include "world/streaming/area_texture_array.h"
#include "world/streaming/asset_list_document.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/ground_covers.h"
#include "world/streaming/world_detail_streamer.h"
#include "world/streaming/world_tile_asset.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework::baker {
namespace {

constexpr float kCellSize = kTownCellSize;
/// Render kinds of the town: detailed ground stands in for the far mesh, everything else is plain scenery.
constexpr int kSceneryKind = 0;
constexpr int kGroundKind = 1;

/// The town's boxes stand on the buildings' layer, which the working arms meet; the small ones go to the small-prop
/// layer as they are streamed in.
std::vector<ColliderProxyRecord> AsBuildings(std::vector<ColliderProxyRecord> records) {
    for (ColliderProxyRecord& record : records) {
        record.layer = PhysicsLayer::Building;
    }
    return records;
}

/// Ground clutter types (content/world/ground_detail.detail.yaml).
constexpr int kGrassDetail = 1;
constexpr int kStoneDetail = 2;

/// The data file of one mesh, as the game streams it.
Bytes MeshDocument(const engine::MeshBuilder& builder) {
    Mesh mesh;
    builder.WriteTo(mesh);
    SectionDataFile document;
    document.Section().Add(mesh);
    return document.ToBytes();
}

/// What the bake of one town writes with: the files it is made from, the town's name, and the asset table that lists
/// the files it writes.
struct TownFiles {
    BakeContext& context;
    Paths sources;
    std::string town;
    AssetListDocument list;

    void Bake(const std::filesystem::path& relativePath, const Bytes& bytes) {
        context.Bake(relativePath, sources, [&bytes] { return bytes; });
    }
};

/// Bakes a mesh under the given file name and places it on the cell's tile as an effect of the given kind; a cell's own
/// renderers also go into its renderer set, on the list given.
void AddMeshEffect(TownFiles& files, const engine::MeshBuilder& part, const std::string& file, IntPoint cell, int kind,
                   WorldTileAsset& asset, std::vector<RendererPlacement>* renderers = nullptr) {
    const Bytes bytes = MeshDocument(part);
    Mesh mesh;
    part.WriteTo(mesh);
    EffectPlacement placement;
    placement.tileX = cell.x;
    placement.tileZ = cell.y;
    placement.position = mesh.GetBounds().center;
    placement.resourceId = AssetStreamer::NameHash(file);
    placement.assetId = kind;
    asset.effects->push_back(placement);
    if (renderers) {
        asset.renderSet->Add(*renderers, {.bounds = mesh.GetBounds(), .id = placement.resourceId});
    }
    files.list.meshes.Add(file);
    files.Bake(std::filesystem::path(AssetStreamer::kMeshFolder) / file, bytes);
}

/// The town of a description, built; the job sites of the town's scene, whose tiles the plots' covers are laid for,
/// join the sources.
TownBuilder BuildTown(const BakeContext& context, const ContentNode& description, Paths& sources) {
    Town read = ReadTown(description);
    if (const ContentNode* jobSites = description.Find("jobSites")) {
        const std::filesystem::path scene = context.ContentFolder() / jobSites->As<std::string>();
        sources.push_back(scene);
        CollectSiteTiles(ContentNode::ParseFile(scene)["objects"].Items(), Matrix4x4::Identity(), read.siteTiles);
    }
    TownBuilder builder(std::move(read));
    builder.Build();
    return builder;
}

/// The solid boxes of everything the town builds, in its cells and on the company's sites.
std::vector<ColliderProxyRecord> SolidBoxes(const TownBuilder& builder) {
    std::vector<ColliderProxyRecord> solids;
    for (const auto& [cell, build] : builder.cells) {
        solids.insert(solids.end(), build.colliders.begin(), build.colliders.end());
    }
    for (const auto& [key, site] : builder.companyBuilds) {
        solids.insert(solids.end(), site.colliders.begin(), site.colliders.end());
    }
    return solids;
}

/// A cell's content asset, with its meshes, props, colliders and sounds, and its far mesh.
void BakeCell(TownFiles& files, const TownBuilder& builder, IntPoint cell, CellBuild& build) {
    WorldTileAsset asset;
    asset.label = fmt::format("{} {} {}", files.town, cell.x, cell.y);
    asset.effects.emplace();
    asset.renderSet.emplace().tile = cell;
    auto addEffect = [&](const engine::MeshBuilder& part, std::string_view name, int kind,
                         std::vector<RendererPlacement>& renderers) {
        if (part.IsEmpty()) {
            return;
        }
        const std::string file =
            fmt::format("{}_{}_{}_{}{}", files.town, cell.x, cell.y, name, AssetStreamer::kMeshExtension);
        AddMeshEffect(files, part, file, cell, kind, asset, &renderers);
    };
    addEffect(build.ground, "ground", kGroundKind, asset.renderSet->ground);
    for (const GroundCover& cover : builder.covers) {
        if (cover.cell == cell) {
            AddMeshEffect(files, cover.mesh, GroundCovers::MeshName(cover.tile), cell, GroundCovers::kRenderKind,
                          asset);
        }
    }
    addEffect(build.buildings, "buildings", kSceneryKind, asset.renderSet->scenery);
    if (build.hasInstanced) {
        InstancedPropCellData& props = build.instanced;
        props.cellX = cell.x;
        props.cellZ = cell.y;
        if (!build.instancedFar.IsEmpty()) {
            props.cellMeshName = fmt::format("{}_{}_{}_props_far", files.town, cell.x, cell.y);
            files.Bake(std::filesystem::path(AssetStreamer::kMeshFolder) /
                           (props.cellMeshName + std::string(AssetStreamer::kMeshExtension)),
                       MeshDocument(build.instancedFar));
        }
        asset.instancedProps = props;
    }
    if (!build.grass.empty() || !build.stones.empty()) {
        InstancedCellRecord detail;
        detail.x = cell.x;
        detail.y = cell.y;
        detail.Set(kGrassDetail, build.grass);
        detail.Set(kStoneDetail, build.stones);
        asset.detailInstances = std::move(detail);
    }
    asset.colliderRecords = AsBuildings(build.colliders);
    if (!build.cameraBlocks.empty()) {
        asset.cameraBlocks = build.cameraBlocks;
    }
    asset.pooledProps = build.props;
    if (!build.effects.empty()) {
        asset.pooledEffects = build.effects;
    }
    if (!build.sounds.empty()) {
        asset.soundEmitters = build.sounds;
    }
    asset.ambience =
        builder.HoldsWorkSite(cell) ? AmbienceNames{"site_day", "site_night"} : AmbienceNames{"town_day", "town_night"};
    files.Bake(AssetStreamer::ContentPath(cell) + ".cell", asset.ToBytes());
    files.Bake(AssetStreamer::CellMeshPath(cell) + ".mesh", MeshDocument(build.far));
    files.list.cells.Add(cell.x);
    files.list.cells.Add(cell.y);
}

/// The buildings of a company site, and what of them the camera keeps out of, which the game shows in the cell that
/// stands for the site's number while the company owns it.
void BakeCompanySite(TownFiles& files, const std::string& kind, int number, const SiteBuild& site) {
    const Vector3 middle = site.colliders.empty() ? Vector3() : site.colliders.front().position;
    const IntPoint cell{static_cast<int>(std::floor(middle.x / kCellSize)),
                        static_cast<int>(std::floor(middle.z / kCellSize))};
    // The game shows a site's buildings by the number that its cell stands for, the one that the company buys.
    const auto& siteCells = WorldDetailStreamer::SiteCells();
    const auto listed =
        std::find_if(siteCells.begin(), siteCells.end(), [&cell](const auto& entry) { return entry.first == cell; });
    if (listed == siteCells.end() || listed->second != number) {
        throw std::runtime_error(fmt::format("the company's {} {} stands in cell {} {}, which the game does "
                                             "not show as the cell of site {}",
                                             kind, number, cell.x, cell.y, number));
    }
    WorldTileAsset asset;
    asset.label = fmt::format("{} {} {}", files.town, kind, number);
    asset.kind = WorldTileAsset::kSite;
    asset.effects.emplace();
    if (!site.buildings.IsEmpty()) {
        const std::string file = fmt::format("{}_{}_{}{}", files.town, kind, number, AssetStreamer::kMeshExtension);
        AddMeshEffect(files, site.buildings, file, cell, kSceneryKind, asset);
    }
    asset.colliderRecords = AsBuildings(site.colliders);
    if (!site.cameraBlocks.empty()) {
        asset.cameraBlocks = site.cameraBlocks;
    }
    const std::string path =
        kind == "workshop" ? WorldDetailStreamer::WorkshopPath(cell) : WorldDetailStreamer::GasStationPath(cell);
    files.Bake(path + ".cell", asset.ToBytes());
}

} // namespace

void BakeWorld(BakeContext& context) {
    const Paths descriptions = context.FindSources(".world.yaml");
    if (descriptions.empty()) {
        return;
    }
    // The models are read through the resources, which need an engine; a headless one opens no window.
    engine::RunSettings settings;
    settings.dataDirectory = std::filesystem::temp_directory_path() / "sitework-baker";
    engine::Engine engine(settings);
    for (const auto& source : descriptions) {
        const std::string name = source.filename().string();
        TownFiles files{context, {source}, name.substr(0, name.find('.')), {}};
        for (const auto& model : context.FindSources(".model.yaml")) {
            files.sources.push_back(model);
        }
        const ContentNode description = ContentNode::ParseFile(source);
        TownBuilder builder = BuildTown(context, description, files.sources);
        // The places' spots are laid where nothing the town builds stands: a machine set down on one must not
        // stand in a building, among a silo's legs or on a pallet.
        const std::vector<ColliderProxyRecord> solids = SolidBoxes(builder);
        context.Bake(std::filesystem::path("world") / (files.town + "_locations.prefab.yaml"), files.sources, [&] {
            const std::string text = LocationsPrefab(description, name, solids);
            return Bytes(text.begin(), text.end());
        });
        for (auto& [cell, build] : builder.cells) {
            BakeCell(files, builder, cell, build);
        }
        // Every cell that the grid's focus can have round it has its picture, also the ring beyond the town, into
        // which the town's shadows may fall.
        for (int x = builder.FirstCell().x - 1; x <= builder.LastCell().x + 1; ++x) {
            for (int z = builder.FirstCell().y - 1; z <= builder.LastCell().y + 1; ++z) {
                for (const int size : {AreaTextureArray::kHighSize, AreaTextureArray::kLowSize}) {
                    const IntPoint cell{x, z};
                    context.Bake(AreaTextures::FileName(x, z, size), files.sources,
                                 [&builder, cell, size] { return AreaPicture(builder, cell, size); });
                }
            }
        }
        for (const auto& [key, site] : builder.companyBuilds) {
            BakeCompanySite(files, key.first, key.second, site);
        }
        context.Bake("world/textures/plain.png", files.sources, &PlainPicture);
        context.Bake(std::filesystem::path("world") / (files.town + "_minimap.icon.yaml"), files.sources,
                     [&description] {
                         const std::string text = MinimapPicture(ReadTown(description));
                         return Bytes(text.begin(), text.end());
                     });
        files.Bake(AssetStreamer::kAssetListFile, files.list.ToBytes());
    }
}

} // namespace sitework::baker
