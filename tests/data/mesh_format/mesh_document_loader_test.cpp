/*
 * Writes a document with one mesh into a temporary folder and loads it back by its relative name
 * through the file store.
 */
#include "data/datafile/section_data_file.h"
#include "data/mesh_format/mesh_document_loader.h"
#include "data/mesh_format/mesh_value_converter.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/system/engine_static.h"
#include "foundation/io/file_store.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

TEST(MeshDocumentLoader, ReadsTheFirstMeshOfADocument) {
    const test::TemporaryDirectory folder;
    // All roots are the same folder, so it does not matter which of them the loader searches.
    FileStore::Init({folder.Path(), folder.Path(), folder.Path()});
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles(std::vector{0, 1, 2});
    SectionDataFile document;
    document.Create(folder.Path() / "rock.mesh");
    document.Section().Add(mesh);
    document.Write();

    const std::optional<MeshData> data = MeshDocumentLoader::Load("rock.mesh");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->triangles, (std::vector{0, 1, 2}));
    // A missing file is an ordinary outcome, reported as an empty optional and not as an
    // exception.
    EXPECT_EQ(MeshDocumentLoader::Load("missing.mesh"), std::nullopt);
    ResetEngineStatics();
}

} // namespace

} // namespace sitework
