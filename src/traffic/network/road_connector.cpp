// Road pieces put together at run time join their lanes to those of the pieces they touch.
#include "traffic/network/road_connector.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "traffic/network/traffic_lane_node.h"

#include <algorithm>

namespace sitework {

// Links lanes by distance, through two lists of open lane ends that the pieces share in the
// registry. `Start` launches `Connect`, which waits for the registry, puts the piece's own points
// in the lists and then matches exits with entries. `OnDestroy` runs `Disconnect`, which repeats
// the same matching to undo the links and only then takes the points off the lists. A link is kept
// on the exit's lane node and leads to the entry's.
void RoadConnectorPoint::DescribeFields(FieldTable<RoadConnectorPoint>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("enabledFlag", &RoadConnectorPoint::enabledFlag);
    fields.Add("connectable", &RoadConnectorPoint::connectable);
}

// A failed lookup is not kept: while the object has no lane node, the next call searches again.
Ref<TrafficLaneNode> RoadConnectorPoint::GetLaneNode() {
    if (!laneNode) {
        laneNode = GetComponent<TrafficLaneNode>();
    }
    return laneNode;
}

void RoadConnectorRegistry::DescribeFields(FieldTable<RoadConnectorRegistry>& fields) {
    fields.Inherit<ManagerBase>();
}

Routine RoadConnectorRegistry::OnInitialize() {
    // The lists are there from the start: a piece that came into play in the registry's first frame keeps its points.
    co_return;
}

void RoadConnector::DescribeFields(FieldTable<RoadConnector>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("entryPoints", &RoadConnector::entryPoints);
    fields.Add("exitPoints", &RoadConnector::exitPoints);
    fields.Add("linkRadius", &RoadConnector::linkRadius);
}

void RoadConnector::Start() {
    ManagedBehaviour::Start();
    StartCoroutine(Connect());
}

void RoadConnector::OnDestroy() {
    Disconnect();
}

// Compares world positions as they are now, height included. The bound itself is outside: with a
// radius of 1, points 0.99 apart match and points 1.0 apart do not.
bool RoadConnector::Near(const RoadConnectorPoint& a, const RoadConnectorPoint& b) const {
    return Vector3::Distance(a.GetTransform().Position(), b.GetTransform().Position()) < linkRadius;
}

Routine RoadConnector::Connect() {
    // The registry may come into play after the piece, so this looks again once a frame.
    while (!RoadConnectorRegistry::Instance()) {
        co_await EndOfFrame();
    }
    RoadConnectorRegistry& registry = *RoadConnectorRegistry::Instance();
    // Both lists are filled before any matching, so a piece's own exit and entry also link when
    // they lie close enough.
    for (const Ref<RoadConnectorPoint>& entry : entryPoints) {
        if (entry && entry->connectable) {
            registry.openEntries.push_back(entry);
        }
    }
    // Empty exit slots are passed over as the entries' are.
    for (const Ref<RoadConnectorPoint>& exit : exitPoints) {
        if (exit && exit->connectable) {
            registry.openExits.push_back(exit);
        }
    }
    for (const Ref<RoadConnectorPoint>& exit : exitPoints) {
        if (!exit || !exit->connectable) {
            continue;
        }
        for (const Ref<RoadConnectorPoint>& entry : registry.openEntries) {
            if (entry && Near(*exit, *entry)) {
                exit->GetLaneNode()->AddNext(entry->GetLaneNode());
            }
        }
    }
    // Serves the pieces that came earlier, whose own matching ran before these entries existed. If
    // A arrives before B, A's exit is linked to B's entry here, and B's exit to A's entry in the
    // loop above.
    for (const Ref<RoadConnectorPoint>& entry : entryPoints) {
        if (!entry) {
            continue;
        }
        for (const Ref<RoadConnectorPoint>& exit : registry.openExits) {
            if (exit && Near(*exit, *entry)) {
                exit->GetLaneNode()->AddNext(entry->GetLaneNode());
            }
        }
    }
    // Set last, so `Disconnect` has nothing to undo for a piece still waiting for the registry.
    connected = true;
}

void RoadConnector::Disconnect() {
    const Ref<RoadConnectorRegistry> registry = RoadConnectorRegistry::Instance();
    if (!connected || !registry) {
        return;
    }
    connected = false;
    // Finds the links by distance again, as none are recorded, so the points and `linkRadius` must
    // be as they were in `Connect`. The lists must still hold this piece's points here.
    for (const Ref<RoadConnectorPoint>& exit : exitPoints) {
        if (!exit || !exit->connectable) {
            continue;
        }
        for (const Ref<RoadConnectorPoint>& entry : registry->openEntries) {
            if (entry && Near(*exit, *entry)) {
                exit->GetLaneNode()->RemoveNext(entry->GetLaneNode());
            }
        }
    }
    for (const Ref<RoadConnectorPoint>& entry : entryPoints) {
        if (!entry) {
            continue;
        }
        for (const Ref<RoadConnectorPoint>& exit : registry->openExits) {
            if (exit && Near(*exit, *entry)) {
                exit->GetLaneNode()->RemoveNext(entry->GetLaneNode());
            }
        }
    }
    const auto unregister = [](std::vector<Ref<RoadConnectorPoint>>& open,
                               const std::vector<Ref<RoadConnectorPoint>>& own) {
        // Empty references go too, whichever piece they came from.
        std::erase_if(open, [&own](const Ref<RoadConnectorPoint>& point) {
            return !point || std::find(own.begin(), own.end(), point) != own.end();
        });
    };
    unregister(registry->openEntries, entryPoints);
    unregister(registry->openExits, exitPoints);
}

SITEWORK_COMPONENT(RoadConnectorPoint);
SITEWORK_COMPONENT(RoadConnector);
SITEWORK_COMPONENT(RoadConnectorRegistry);

} // namespace sitework
