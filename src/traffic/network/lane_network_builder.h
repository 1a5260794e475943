/// Lays the lanes of a town's roads: two lanes to each road, one each way on its right-hand side, points every few
/// metres, and at every place where roads meet the curves from each lane that arrives to the lanes that leave. Where a
/// road ends at the edge of the town its lanes turn round into each other. The baker writes what this makes.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "traffic/network/waypoint_node.h"

#include <functional>
#include <vector>

namespace sitework {

/// The editable description of a town's lanes (`NAME.lanes.yaml`).
struct LaneNetworkPlan {
    struct Road {
        Vector2 from;
        Vector2 to;
        float width = 8;
        /// 0 to 3, as road sections name their speeds.
        int speedClass = 1;
        /// The traffic area of its lanes, 1 to 4.
        int area = 1;
    };
    /// Where roads meet and lights rule the traffic. At such a crossing no one turns left across the oncoming lane.
    struct Signal {
        Vector2 at;
    };
    /// Where roads meet without lights: the road along `major` has the right of way, and between the others traffic
    /// gives way to the right.
    struct Junction {
        Vector2 at;
        Vector2 major;
    };
    struct Camera {
        Vector2 at;
        /// km/h.
        float limit = 50;
    };

    std::vector<Road> roads;
    std::vector<Signal> signals;
    std::vector<Junction> junctions;
    std::vector<Camera> cameras;
    /// Metres between the points of a lane, and between the points of a curve.
    float spacing = 12;
    float curveSpacing = 3;
    /// The lane's middle off the road's centre line, as a share of the road's half width.
    float laneShare = 0.5f;
    /// Speed on the curves through a crossing (m/s), and on a lane's last points before one.
    float turnSpeed = 6;
    float approachSpeed = 9;
    float approachLength = 25;
    /// Height of the road's surface over the land.
    float lift = 0.12f;
};

/// A traffic light of the network: at the end of a lane that arrives at a signalled crossing, facing the traffic.
struct LaneSignalPlacement {
    Vector3 position;
    /// The direction in which the traffic it holds drives.
    Vector3 facing;
    /// The crossing's roads take turns: the lights of group 0 show red while those of group 1 show green.
    int group = 0;
};

/// One approach to a crossing without lights: a zone on the last metres of a lane that arrives there.
struct LaneJunctionPlacement {
    /// The zone's middle, and the way the traffic in it drives.
    Vector3 position;
    Vector3 facing;
    float width = 0;
    float length = 0;
    /// 2 along the major road, 1 on the others.
    int priority = 1;
    /// Indices into the network's approaches of the one opposite, the one on the left of a vehicle coming through
    /// this one and the one on its right; -1 for none.
    int opposite = -1;
    int left = -1;
    int right = -1;
};

struct LaneCameraPlacement {
    Vector3 position;
    /// Along the road.
    Vector3 along;
    float halfWidth = 0;
    float limit = 0;
};

struct LaneNetwork {
    std::vector<WaypointNode> nodes;
    std::vector<LaneSignalPlacement> signals;
    std::vector<LaneJunctionPlacement> junctions;
    std::vector<LaneCameraPlacement> cameras;
};

/// `height` gives the land's height at (x, z). Throws `FormatError` for a plan whose roads cannot be laid.
LaneNetwork BuildLaneNetwork(const LaneNetworkPlan& plan, const std::function<float(float x, float z)>& height);

} // namespace sitework
