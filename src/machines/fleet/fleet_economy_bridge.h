/// Joins the fleet and the economy both ways while the fleet lives: the economy prices machines from the fleet's
/// records, and the machines charge their transport and read their wear and repair rates through the economy.
#pragma once

#include <memory>

namespace sitework {

class FleetManager;

class FleetEconomyBridge {
public:
    /// Connects at once; the destructor disconnects.
    explicit FleetEconomyBridge(FleetManager& fleet);
    ~FleetEconomyBridge();
    FleetEconomyBridge(const FleetEconomyBridge&) = delete;
    FleetEconomyBridge& operator=(const FleetEconomyBridge&) = delete;

private:
    class Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace sitework
