// Lays the lanes of a town's roads: two lanes to each road, one each way on its right-hand side, points every few
// metres, and at every place where roads meet the curves from each lane that arrives to the lanes that leave.
#include "traffic/network/lane_network_builder.h"

#include "engine_api/math/mathf.h"
#include "foundation/io/bytes.h"
#include "traffic/network/road_section.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace sitework {
namespace {

/// Points this close are one crossing.
constexpr float kSameCrossing = 1;
/// A lane starts this far beyond the edge of the widest road it meets.
constexpr float kCrossingMargin = 2;
/// Where a road ends at the edge of the town its lanes stop this far before the end and turn round: room for the
/// longest van of the traffic, put on the road anywhere in the turn or just before it, to swing round well short of
/// the barrier across the road's end and the wall behind it, which stand less than 2 m inside the end.
constexpr float kTurnRoomAtEnd = 12;
/// The zone of an approach to a crossing without lights: this many metres of the lane before it.
constexpr float kJunctionZoneLength = 10;
/// Directions closer than this (cosine) are straight on.
constexpr float kStraight = 0.7f;

// One road's side of a crossing. LayRoad fills it with the ends of the two lanes there, and
// JoinCrossing links them to those of the other arms.
struct Arm {
    /// Out of the crossing, along the road.
    Vector2 out;
    // The last node of the lane that comes in, and below it the first node of the lane that goes
    // out, both as indices into the network's nodes.
    int arriving = WaypointNode::kNone;
    int leaving = WaypointNode::kNone;
    // Half the road's width, the share of one direction.
    float laneWidth = 0;
};

// A place where roads meet. FindCrossings sets everything but the arms, which LayRoad adds as it
// lays each stretch that ends here.
struct Crossing {
    Vector2 at;
    // How far from the centre the lanes stop, set by the widest road that meets here.
    float radius = 0;
    bool signalled = false;
    /// Without lights, with approaches that take turns by their priority.
    bool junction = false;
    // Unit direction of the road that goes first; it has a meaning only when `junction` is set.
    Vector2 major;
    std::vector<Arm> arms;

    // Finds the arm that points this way, or adds it. A cosine above 0.99 allows about 8 degrees
    // of difference. The reference holds only until the next arm is added, so callers use it at
    // once.
    Arm& ArmToward(Vector2 direction) {
        for (Arm& arm : arms) {
            if (Vector2::Dot(arm.out, direction) > 0.99f) {
                return arm;
            }
        }
        return arms.emplace_back(Arm{direction});
    }
};

// A place on a road where its lanes are interrupted: `t` runs from 0 at the road's start to 1 at
// its end, and a crossing of -1 means an open end where traffic turns round.
struct Stop {
    float t = 0;
    int crossing = -1;
};

Vector2 RightOf(Vector2 direction) {
    // A quarter turn clockwise: heading (0, 1) gives (1, 0).
    return {direction.y, -direction.x};
}

// Builds one network from one plan and is then spent, since Build moves the result out. Nodes
// refer to each other by index, so links stay good while the node list grows.
class Builder {
public:
    Builder(const LaneNetworkPlan& plan, const std::function<float(float, float)>& height)
        : plan(plan), height(height) {}

    // The order matters. Lanes can be cut only when all crossings and their final radii are known,
    // and a crossing can be joined only when every road has added its arms to it. The turns at
    // open ends use the lane ends that LayRoad collected.
    LaneNetwork Build() {
        FindCrossings();
        for (std::size_t r = 0; r < plan.roads.size(); ++r) {
            LayRoad(static_cast<int>(r));
        }
        for (Crossing& crossing : crossings) {
            JoinCrossing(crossing);
        }
        for (const auto& [arriving, leaving] : turnArounds) {
            TurnRound(arriving, leaving);
        }
        PlaceCameras();
        return std::move(network);
    }

private:
    // The plan is flat: its y becomes the world's z, and the height comes from the ground function
    // plus the plan's lift.
    Vector3 At(Vector2 p) const { return {p.x, height(p.x, p.y) + plan.lift, p.y}; }

    int AddNode(Vector2 p, WaypointKind kind, float speed, int laneId, int area) {
        WaypointNode node;
        node.position = At(p);
        node.kind = kind;
        node.speed = speed;
        node.laneId = laneId;
        // The road's area travels with the node; curves and turns take theirs from the lane they
        // continue.
        node.sourceValue = area;
        network.nodes.push_back(std::move(node));
        return static_cast<int>(network.nodes.size()) - 1;
    }

    void Link(int from, int to, bool branch) {
        // `next` holds the way on along the lane, `branches` the turnings off it.
        auto& links = branch ? network.nodes[static_cast<std::size_t>(from)].branches
                             : network.nodes[static_cast<std::size_t>(from)].next;
        links.push_back(to);
    }

    // Gives the first crossing within a metre, which keeps its own centre, or adds one. Three
    // roads through nearly the same point thus share one crossing.
    int CrossingAt(Vector2 p) {
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            if (Vector2::Distance(crossings[i].at, p) < kSameCrossing) {
                return static_cast<int>(i);
            }
        }
        crossings.push_back(Crossing{p});
        return static_cast<int>(crossings.size()) - 1;
    }

    void AddStop(int road, float t, int crossing) {
        std::vector<Stop>& list = stops[road];
        // When three roads meet in one point, the first is tested against both others and finds
        // the same crossing twice; it must be cut there only once.
        const bool known = std::any_of(list.begin(), list.end(), [&](const Stop& s) { return s.crossing == crossing; });
        if (!known) {
            list.push_back({t, crossing});
        }
    }

    void FindCrossings() {
        const auto& roads = plan.roads;
        for (std::size_t i = 0; i < roads.size(); ++i) {
            if ((roads[i].to - roads[i].from).Magnitude() < 1) {
                throw FormatError(fmt::format("Road {} of the lanes is shorter than a metre", i + 1));
            }
            for (std::size_t j = i + 1; j < roads.size(); ++j) {
                const Vector2 a = roads[i].from;
                const Vector2 da = roads[i].to - a;
                const Vector2 b = roads[j].from;
                const Vector2 db = roads[j].to - b;
                const float denominator = Vector2::Cross(da, db);
                // Parallel roads have no single meeting point, and the division below would fail.
                // They make no crossing with each other, even when they touch end to end.
                if (std::abs(denominator) < 1e-4f) {
                    continue;
                }
                // Solves a + da * ta = b + db * tb. A road from (0, 0) to (100, 0) and one from
                // (40, -50) to (40, 50) give a denominator of 10000, ta = 0.4 and tb = 0.5, so
                // they cross at (40, 0).
                const float ta = Vector2::Cross(b - a, db) / denominator;
                const float tb = Vector2::Cross(b - a, da) / denominator;
                // A share of the road's length, half a metre on a road of 500 m. It lets a road
                // that ends just on another count as meeting it despite rounding; the clamps below
                // bring the share back within 0 to 1.
                constexpr float kSlack = 1e-3f;
                if (ta < -kSlack || ta > 1 + kSlack || tb < -kSlack || tb > 1 + kSlack) {
                    continue;
                }
                const int crossing = CrossingAt(a + da * ta);
                AddStop(static_cast<int>(i), std::clamp(ta, 0.0f, 1.0f), crossing);
                AddStop(static_cast<int>(j), std::clamp(tb, 0.0f, 1.0f), crossing);
                Crossing& c = crossings[static_cast<std::size_t>(crossing)];
                // Only ever grows: roads 8 m and 12 m wide give 4 + 2 and 6 + 2, so the radius is
                // 8.
                c.radius =
                    std::max({c.radius, roads[i].width / 2 + kCrossingMargin, roads[j].width / 2 + kCrossingMargin});
            }
        }
        for (const LaneNetworkPlan::Signal& signal : plan.signals) {
            const auto found = std::find_if(crossings.begin(), crossings.end(), [&](const Crossing& c) {
                // The width of the plan's first road is the tolerance for every signal and
                // junction, whatever roads meet there. The first crossing near enough is taken.
                return Vector2::Distance(c.at, signal.at) < plan.roads.front().width;
            });
            if (found == crossings.end()) {
                throw FormatError(
                    fmt::format("The signal at ({}, {}) stands at no crossing of the lanes", signal.at.x, signal.at.y));
            }
            found->signalled = true;
        }
        // Comes after the signals, because a crossing that has lights is refused as a junction.
        for (const LaneNetworkPlan::Junction& junction : plan.junctions) {
            const auto found = std::find_if(crossings.begin(), crossings.end(), [&](const Crossing& c) {
                return Vector2::Distance(c.at, junction.at) < plan.roads.front().width;
            });
            if (found == crossings.end() || found->signalled) {
                throw FormatError(fmt::format("The junction at ({}, {}) stands at no crossing without lights",
                                              junction.at.x, junction.at.y));
            }
            found->junction = true;
            found->major = junction.major.Normalized();
        }
    }

    /// Lays one lane from `a` to `b`; gives its first and its last node.
    std::pair<int, int> LayLane(Vector2 a, Vector2 b, float speed, int laneId, int area, bool slowAtEnd) {
        const float length = Vector2::Distance(a, b);
        // Rounded up, so that points never lie further apart than the spacing: 25 m at a spacing
        // of 10 gives 3 segments and 4 nodes, 8.33 m apart. At least one segment means at least
        // two nodes, which TurnRound relies on to read the lane's direction.
        const int segments = std::max(1, static_cast<int>(std::ceil(length / plan.spacing)));
        int first = WaypointNode::kNone;
        int previous = WaypointNode::kNone;
        for (int i = 0; i <= segments; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            const float left = length * (1 - t);
            // Slows the last metres before a crossing. Taking the smaller speed keeps a road that
            // is slower anyway from being sped up.
            const float nodeSpeed =
                slowAtEnd && left < plan.approachLength ? std::min(speed, plan.approachSpeed) : speed;
            const int node = AddNode(Vector2::LerpUnclamped(a, b, t), WaypointKind::Road, nodeSpeed, laneId, area);
            if (previous == WaypointNode::kNone) {
                first = node;
            } else {
                Link(previous, node, false);
            }
            previous = node;
        }
        return {first, previous};
    }

    // Cuts the road at its stops and lays a lane each way on every stretch between them, then
    // hands the four lane ends to the crossings or to the list of turns.
    void LayRoad(int r) {
        const LaneNetworkPlan::Road& road = plan.roads[static_cast<std::size_t>(r)];
        // A copy, so the open ends added below stay out of the shared list. A road that meets no
        // other starts with an empty one.
        std::vector<Stop> list = stops[r];
        const auto hasT = [&](float t) {
            return std::any_of(list.begin(), list.end(), [&](const Stop& s) { return std::abs(s.t - t) < 1e-3f; });
        };
        // A road without a crossing at its start or end gets an open end there, so every road has
        // at least two stops and one stretch.
        if (!hasT(0)) {
            list.push_back({0, -1});
        }
        if (!hasT(1)) {
            list.push_back({1, -1});
        }
        // Stops were added in the order in which other roads were tested, not along the road.
        std::sort(list.begin(), list.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
        const Vector2 direction = (road.to - road.from).Normalized();
        const float length = Vector2::Distance(road.from, road.to);
        const float speed = RoadSection::GetSpeedForClass(road.speedClass);
        // Distance of each lane from the middle of the road: a width of 8 and a lane share of 0.5
        // put it 2 m to the side.
        const Vector2 offset = RightOf(direction) * (road.width / 2 * plan.laneShare);
        // Road 0 has lanes 1 and 2, road 1 has 3 and 4. The numbers are the same on all stretches
        // of a road.
        const int forwardLane = r * 2 + 1;
        const int backwardLane = r * 2 + 2;
        for (std::size_t s = 0; s + 1 < list.size(); ++s) {
            const Stop& from = list[s];
            const Stop& to = list[s + 1];
            const float clearFrom =
                from.crossing >= 0 ? crossings[static_cast<std::size_t>(from.crossing)].radius : kTurnRoomAtEnd;
            const float clearTo =
                to.crossing >= 0 ? crossings[static_cast<std::size_t>(to.crossing)].radius : kTurnRoomAtEnd;
            const Vector2 a = road.from + direction * (length * from.t + clearFrom);
            const Vector2 b = road.from + direction * (length * to.t - clearTo);
            // Measured along the road, so it turns negative when the two clearances overlap. A 20
            // m road open at both ends loses 12 m at each, which leaves -4, and is refused.
            if (Vector2::Dot(b - a, direction) < plan.spacing / 2) {
                throw FormatError(fmt::format("Road {} of the lanes has crossings too close together", r + 1));
            }
            const auto [forwardFirst, forwardLast] =
                LayLane(a + offset, b + offset, speed, forwardLane, road.area, to.crossing >= 0);
            // Laid from `b` to `a`, so its first node lies at the `to` end and it slows for the
            // crossing at the `from` end. The minus puts it on the right-hand side for its own
            // direction.
            const auto [backwardFirst, backwardLast] =
                LayLane(b - offset, a - offset, speed, backwardLane, road.area, from.crossing >= 0);
            if (to.crossing >= 0) {
                // Arms point out of their crossing. At the far end of the stretch that is back
                // against the road's direction, and there the forward lane arrives while the
                // backward one leaves.
                Arm& arm = crossings[static_cast<std::size_t>(to.crossing)].ArmToward(direction * -1.0f);
                arm.arriving = forwardLast;
                arm.leaving = backwardFirst;
                arm.laneWidth = road.width / 2;
            } else {
                // No crossing here: the lane that ends is paired with the one that starts beside
                // it, and Build joins them once the crossings are done.
                turnArounds.emplace_back(forwardLast, backwardFirst);
            }
            if (from.crossing >= 0) {
                Arm& arm = crossings[static_cast<std::size_t>(from.crossing)].ArmToward(direction);
                arm.arriving = backwardLast;
                arm.leaving = forwardFirst;
                arm.laneWidth = road.width / 2;
            } else {
                turnArounds.emplace_back(backwardLast, forwardFirst);
            }
        }
    }

    Vector2 Flat(int node) const { return network.nodes[static_cast<std::size_t>(node)].position.XZ(); }

    /// The points of a curve from node `a` to node `b`, their ends left out, linked from `a` on to `b`.
    void Curve(int a, int b, Vector2 control, float speed, int laneId, bool branch) {
        const Vector2 p0 = Flat(a);
        const Vector2 p2 = Flat(b);
        // The way by the control point is longer than the curve itself, so the points come out
        // somewhat closer than the curve spacing.
        const float length = Vector2::Distance(p0, control) + Vector2::Distance(control, p2);
        // With a single segment there are no points between, and `a` is linked straight to `b`.
        const int segments = std::max(1, static_cast<int>(std::round(length / plan.curveSpacing)));
        const int area = network.nodes[static_cast<std::size_t>(a)].sourceValue;
        int previous = a;
        bool firstLink = true;
        for (int i = 1; i < segments; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            // A quadratic Bézier curve: halfway the weights are 1/4, 1/2 and 1/4, and it leaves
            // `p0` and reaches `p2` in line with the control point.
            const Vector2 p = p0 * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + p2 * (t * t);
            const int node = AddNode(p, WaypointKind::Connector, speed, laneId, area);
            // Only the link that leaves `a` can be a branch; once on the curve there is one way
            // on.
            Link(previous, node, firstLink && branch);
            firstLink = false;
            previous = node;
        }
        Link(previous, b, firstLink && branch);
    }

    // Links every lane that arrives to the lanes it may leave by, and places the zone or the light
    // of each approach.
    void JoinCrossing(Crossing& crossing) {
        // Two arms are no real crossing but one road going round a corner: no turn is a branch
        // there, no junction zone is placed, and left turns stay open even with lights.
        const bool bend = crossing.arms.size() <= 2;
        const std::size_t firstApproach = network.junctions.size();
        for (const Arm& from : crossing.arms) {
            if (from.arriving < 0) {
                continue;
            }
            // Arms point outward, so traffic that arrives drives the opposite way.
            const Vector2 heading = from.out * -1.0f;
            const WaypointNode& end = network.nodes[static_cast<std::size_t>(from.arriving)];
            for (const Arm& to : crossing.arms) {
                if (&to == &from || to.leaving < 0) {
                    continue;
                }
                const float along = Vector2::Dot(heading, to.out);
                // The leaving road points back within about 45 degrees of where the car came from;
                // so sharp a turn is not laid.
                if (along < -kStraight) {
                    continue;
                }
                const bool straight = along > kStraight;
                // Heading (0, 1) toward (-1, 0) gives a cross product of 1, a left turn; toward
                // (1, 0) it gives -1, a right turn.
                const bool left = !straight && Vector2::Cross(heading, to.out) > 0;
                // At a crossing with lights no left turn is laid.
                if (crossing.signalled && left && !bend) {
                    continue;
                }
                const int leavingLane = network.nodes[static_cast<std::size_t>(to.leaving)].laneId;
                const Vector2 p0 = Flat(from.arriving);
                const Vector2 p2 = Flat(to.leaving);
                // For the way straight on, the midpoint as control makes the curve a straight
                // line.
                Vector2 control = (p0 + p2) * 0.5f;
                if (!straight) {
                    // Where the arriving lane's line meets the leaving lane's line.
                    const float denominator = Vector2::Cross(heading, to.out);
                    // Lane end (2, -6) heading (0, 1) and lane start (6, -2) going (1, 0) give s =
                    // -4 / -1 = 4 and the control point (2, -2). The denominator cannot be near
                    // zero, as directions close to parallel were sorted out above.
                    const float s = Vector2::Cross(p2 - p0, to.out) / denominator;
                    control = p0 + heading * s;
                }
                // The only way on from a bend is its one turn: it counts as the lane going on.
                const bool branch = !straight && !bend;
                Curve(from.arriving, to.leaving, control, straight ? end.speed : plan.turnSpeed,
                      straight || bend ? end.laneId : leavingLane, branch);
            }
            if (crossing.junction && !bend) {
                // The zone covers the lane's last metres up to where it enters the crossing.
                LaneJunctionPlacement approach;
                approach.width = from.laneWidth;
                approach.length = kJunctionZoneLength;
                // The position is the middle of the zone, so half its length back from the lane's
                // end makes it stop exactly there.
                approach.position = At(Flat(from.arriving) - heading * (kJunctionZoneLength / 2));
                approach.facing = Vector3(heading.x, 0, heading.y);
                // The absolute value gives both directions of the major road priority 2: with
                // major (1, 0), headings (1, 0) and (-1, 0) get 2, and (0, 1) gets 1.
                approach.priority = std::abs(Vector2::Dot(heading, crossing.major)) > kStraight ? 2 : 1;
                network.junctions.push_back(approach);
            }
            if (crossing.signalled) {
                LaneSignalPlacement light;
                // The light stands 1.5 m beyond the lane's last node, inside the crossing.
                light.position = At(Flat(from.arriving) + heading * 1.5f);
                light.facing = Vector3(heading.x, 0, heading.y);
                // Approaches mainly along x form group 0, those along z group 1, so opposite
                // directions share a group.
                light.group = std::abs(heading.x) > std::abs(heading.y) ? 0 : 1;
                network.signals.push_back(light);
            }
        }
        // Runs once all approaches of this crossing are in the list, since each looks for the
        // others. They lie together from `firstApproach` to the end.
        LinkApproaches(firstApproach);
    }

    /// The approaches of one crossing from `first` on: which lies opposite, and which on either hand.
    void LinkApproaches(std::size_t first) {
        // Looks for the approach whose traffic drives within about 45 degrees of this heading; -1
        // means that no road comes from that side, as at a crossing of three arms.
        const auto find = [&](Vector3 heading) {
            for (std::size_t i = first; i < network.junctions.size(); ++i) {
                if (Vector3::Dot(network.junctions[i].facing, heading) > kStraight) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        for (std::size_t i = first; i < network.junctions.size(); ++i) {
            LaneJunctionPlacement& approach = network.junctions[i];
            const Vector3 heading = approach.facing;
            const Vector3 right(heading.z, 0, -heading.x);
            approach.opposite = find(heading * -1.0f);
            // Traffic from the left drives toward this approach's right, and from the right toward its left.
            approach.left = find(right);
            approach.right = find(right * -1.0f);
        }
    }

    // Joins the two lanes at an open end by a half circle that bulges on in the driving direction.
    void TurnRound(int arriving, int leaving) {
        const Vector2 p0 = Flat(arriving);
        const Vector2 p2 = Flat(leaving);
        const WaypointNode& end = network.nodes[static_cast<std::size_t>(arriving)];
        // A lane's nodes are laid one after another: the one before its last is its last but one.
        const Vector2 heading = (p0 - Flat(arriving - 1)).Normalized();
        const Vector2 middle = (p0 + p2) * 0.5f;
        const float radius = Vector2::Distance(p0, p2) / 2;
        const Vector2 across = (p2 - p0).Normalized();
        const int segments = 8;
        int previous = arriving;
        for (int i = 1; i < segments; ++i) {
            // Seven points, 22.5 degrees apart. Near angle 0 the point lies at `p0`; at 90 degrees
            // it is the middle moved ahead by the radius, so lanes 4 m apart turn within 2 m
            // beyond the lane's end.
            const float angle = Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vector2 p = middle - across * (radius * std::cos(angle)) + heading * (radius * std::sin(angle));
            const int node = AddNode(p, WaypointKind::Connector, plan.turnSpeed, end.laneId, end.sourceValue);
            Link(previous, node, false);
            previous = node;
        }
        // Plain links all the way: the turn is the only way on from this lane.
        Link(previous, leaving, false);
    }

    // Moves each camera to the nearest point on the middle line of the nearest road and turns it
    // along that road.
    void PlaceCameras() {
        for (const LaneNetworkPlan::Camera& camera : plan.cameras) {
            const LaneNetworkPlan::Road* nearest = nullptr;
            float best = Mathf::kInfinity;
            Vector2 onRoad;
            for (const LaneNetworkPlan::Road& road : plan.roads) {
                const Vector2 d = road.to - road.from;
                // The clamp keeps the point on the road, so past its end the distance to the end
                // counts. The divisor is not zero, because FindCrossings has refused roads shorter
                // than a metre.
                const float t = std::clamp(Vector2::Dot(camera.at - road.from, d) / d.SqrMagnitude(), 0.0f, 1.0f);
                const Vector2 p = road.from + d * t;
                if (Vector2::Distance(p, camera.at) < best) {
                    best = Vector2::Distance(p, camera.at);
                    nearest = &road;
                    onRoad = p;
                }
            }
            // A whole road width from the middle line is allowed, so a camera may stand beside the
            // road: up to 8 m away for a width of 8.
            if (!nearest || best > nearest->width) {
                throw FormatError(
                    fmt::format("The speed camera at ({}, {}) stands on no road", camera.at.x, camera.at.y));
            }
            const Vector2 along = (nearest->to - nearest->from).Normalized();
            // The third value is half the road's width plus a metre, 5 for a road 8 m wide.
            network.cameras.push_back({At(onRoad), Vector3(along.x, 0, along.y), nearest->width / 2 + 1, camera.limit});
        }
    }

    // Plan and height function are held by reference and must outlive the builder.
    const LaneNetworkPlan& plan;
    const std::function<float(float, float)>& height;
    LaneNetwork network;
    std::vector<Crossing> crossings;
    // The stops of each road by its index, unsorted until LayRoad sorts its copy.
    std::map<int, std::vector<Stop>> stops;
    // The last node of a lane at an open end, and the first node of the lane back.
    std::vector<std::pair<int, int>> turnArounds;
};

} // namespace

// Gives a whole network or throws FormatError; a plan that does not fit yields no partial result.
LaneNetwork BuildLaneNetwork(const LaneNetworkPlan& plan, const std::function<float(float x, float z)>& height) {
    // FindCrossings reads the first road's width as its tolerance, so there has to be one.
    if (plan.roads.empty()) {
        throw FormatError("The lanes have no road");
    }
    // Both spacings are divisors when lanes and curves are cut into segments, so zero or negative
    // values must not get through.
    if (plan.spacing < 1 || plan.curveSpacing < 0.5f) {
        throw FormatError("The points of the lanes must lie at least a metre apart, and those of curves half a metre");
    }
    return Builder(plan, height).Build();
}

} // namespace sitework
