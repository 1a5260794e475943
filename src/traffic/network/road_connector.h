/// Road pieces put together at run time join their lanes to those of the pieces they touch. A piece's `RoadConnector`
/// lists its lane ends: entry points, where traffic comes in, and exit points, where it leaves. When the piece comes
/// into play it registers its points with the scene's `RoadConnectorRegistry`, links each of its exits to every
/// registered entry close by and every registered exit close by to each of its entries; when it leaves play it takes
/// those links away again and unregisters its points. The order in which pieces arrive does not matter.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "foundation/core/manager.h"

#include <vector>

namespace sitework {

class TrafficLaneNode;

/// A lane end of a road piece, on the object of its lane node.
class RoadConnectorPoint final : public ManagedBehaviour {
public:
    bool enabledFlag = true;
    /// Only connectable points are registered, and only connectable exits make links.
    bool connectable = true;

    static void DescribeFields(FieldTable<RoadConnectorPoint>& fields);

    /// The lane node of the point's object, looked up once it is there.
    Ref<TrafficLaneNode> GetLaneNode();

private:
    Ref<TrafficLaneNode> laneNode;
};

class RoadConnectorRegistry final : public Manager<RoadConnectorRegistry> {
public:
    std::vector<Ref<RoadConnectorPoint>> spareList;
    std::vector<Ref<RoadConnectorPoint>> openEntries;
    std::vector<Ref<RoadConnectorPoint>> openExits;

    static void DescribeFields(FieldTable<RoadConnectorRegistry>& fields);

protected:
    Routine OnInitialize() override;
};

class RoadConnector final : public ManagedBehaviour {
public:
    std::vector<Ref<RoadConnectorPoint>> entryPoints;
    std::vector<Ref<RoadConnectorPoint>> exitPoints;
    /// Points link when they are closer than this.
    float linkRadius = 1.0f;

    static void DescribeFields(FieldTable<RoadConnector>& fields);

    /// Waits for the registry, then registers and links the piece's points.
    Routine Connect();
    /// Takes the piece's links away and unregisters its points.
    void Disconnect();
    bool IsConnected() const { return connected; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool Near(const RoadConnectorPoint& a, const RoadConnectorPoint& b) const;
    bool connected = false;
};

} // namespace sitework
