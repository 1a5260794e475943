/// A plot of diggable ground laid into the scene: world tiles at the given indices, each read from its saved file or
/// its built-in default, else flat at the base height, created when the game starts and removed when it is left. Its
/// ground is written with the game's save alone.
#pragma once

#include "foundation/containers/int_point.h"
#include "foundation/core/manager.h"

#include <cstdint>
#include <vector>

namespace sitework {

/// One tile of the plot, by its index on the 25 m grid.
struct GroundPlotTile {
    std::int32_t x = 0;
    std::int32_t z = 0;

    static void DescribeFields(FieldTable<GroundPlotTile>& fields);
};

class GroundPlot final : public Manager<GroundPlot> {
public:
    std::vector<GroundPlotTile> tiles;
    /// The ground type of a tile that has no file.
    std::uint8_t groundType = 1;
    /// The height, in metres, of a tile that has no file, and the reference of its stored heights.
    float baseHeight = 0;
    /// Start flat rather than from the built-in default files.
    bool noDefault = false;

    static void DescribeFields(FieldTable<GroundPlot>& fields);

    /// Lays the plot's tiles, once for each game entered. A loaded game lays them before its job sites and its job
    /// are restored, so that a job on the plot finds this ground and works it, rather than ground that the plot's
    /// activation would then replace.
    void Lay();

protected:
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    bool laid = false;
};

} // namespace sitework
