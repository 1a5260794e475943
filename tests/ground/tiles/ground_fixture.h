/// Ground tables and stacks for tests: a table whose files lie in a folder of the test's own, and the log lines that
/// the ground wrote.
#pragma once

#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/tiles/load_bed.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sitework::test {

class GroundTest : public testing::Test {
protected:
    GroundTest()
        : sink([this](LogType type, std::string_view message) {
              if (type == LogType::Error || type == LogType::Exception) {
                  errors.emplace_back(message);
              } else if (type == LogType::Warning) {
                  warnings.emplace_back(message);
              }
          }) {
        table.saveFolder = folder.Path() / "slot";
        table.defaultFolder = folder.Path() / "assets";
        table.random.Reinitialise(7);
    }

    ~GroundTest() override {
        EXPECT_TRUE(errors.empty()) << "first error: " << (errors.empty() ? std::string() : errors.front());
    }

    /// A flat world tile with no files.
    GroundTile& FlatTile(std::int32_t tileX, std::int32_t tileZ, float height = 0.0f) {
        return table.CreateTile(tileX, tileZ, 0, true, 1, false, height);
    }

    /// A stack of `cols` x `rows` cells of size 1 that lies in no table.
    static std::unique_ptr<GroundTile> FreeStack(std::int32_t cols, std::int32_t rows, std::uint8_t groundType = 1) {
        auto root = GroundTile::CreateTileObject();
        root->Init({.cells = {cols, rows},
                    .groundType = groundType,
                    .skipParentCopy = true,
                    .sizeX = static_cast<float>(cols),
                    .sizeZ = static_cast<float>(rows)});
        return root;
    }

    std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }
    std::vector<std::string> TakeWarnings() { return std::exchange(warnings, {}); }

    TemporaryDirectory folder;
    GroundTileTable table;

private:
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    LogSink sink;
};

/// A load bed standing at a fixed pose, with its walls given.
class TestLoadBed : public ILoadBed {
public:
    Vector3 LocalMin() const override { return min; }
    Vector3 LocalMax() const override { return max; }
    Vector3 WorldPosition() const override { return position; }
    Quaternion WorldRotation() const override { return rotation; }
    LoadBedWalls Walls() const override { return walls; }
    bool IsMaterialHeld() const override { return held; }
    float TiltDegrees() const override { return tilt; }
    float SlideFactor() const override { return 1.0f; }
    std::filesystem::path SavePath() const override { return savePath; }
    std::string DefaultDataName() const override { return "ground/bed.tile"; }
    std::string Describe() const override { return "test bed"; }

    Vector3 min{-1, 0, -2};
    Vector3 max{1, 0, 2};
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    LoadBedWalls walls{1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
    bool held = false;
    float tilt = 0.0f;
    std::filesystem::path savePath;
};

} // namespace sitework::test
