// The stand-in that a machine's body carries among the traffic: a traffic vehicle that stands where the machine is.
#include "traffic/vehicles/traffic_obstacle_vehicle.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void TrafficObstacleVehicle::DescribeFields(FieldTable<TrafficObstacleVehicle>& fields) {
    fields.Inherit<TrafficVehicle>();
}
SITEWORK_COMPONENT(TrafficObstacleVehicle);

} // namespace sitework
