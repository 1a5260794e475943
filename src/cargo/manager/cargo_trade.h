/// The buying, delivering, storing and selling of cargo with the money it moves: pieces bought at a place, at a pose
/// or into a load bed, the store of pieces kept as numbers, and the sale of the store and of tanks' content. Part of
/// the cargo manager, whose registry of pieces and store it works on.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sitework {

class CargoHolder;
class CargoInstance;
class CargoManager;
struct CargoDefinition;
enum class CargoDestination : std::int32_t;
struct SpawnResult;

class CargoTrade {
public:
    explicit CargoTrade(CargoManager& cargo) : cargo(cargo) {}
    CargoTrade(const CargoTrade&) = delete;
    CargoTrade& operator=(const CargoTrade&) = delete;

    SpawnResult SpawnCargo(const std::string& name, std::int32_t count, CargoDestination destination,
                           std::string locationName, Ref<CargoHolder> holder, const std::string& missionTag,
                           const std::string& stepId, const Vector3& position, Quaternion rotation, bool charge);
    void ChargeSpawnCost(const CargoDefinition& definition, std::int32_t count, CargoDestination destination,
                         bool toSpecialLocation);
    void AddToStore(std::string_view name, std::int32_t count);
    std::int32_t SellFromStore(const std::string& name, std::int32_t count);
    std::int32_t DeliverFromStore(const std::string& name, std::int32_t count, std::string locationName,
                                  CargoDestination destination, Ref<CargoHolder> holder, bool charge);
    void StorePiece(Ref<CargoInstance> instance);
    std::int32_t StoreAllOfName(std::string_view name);

private:
    void RequestAutoSave();

    CargoManager& cargo;
};

} // namespace sitework
