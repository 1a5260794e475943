// Answers the machines' questions about the company from the chosen slot's game state, and puts itself in as the
// machines' company when the program starts.
#include "career/profile/game_state.h"
#include "career/profile/machine_type_stats.h"
#include "career/save/save_slot_manager.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/machine_services.h"

namespace sitework {

namespace {

class SlotMachineCompany final : public IMachineCompany {
public:
    std::int32_t GetMoney() override { return Profile().GetMoney(); }
    std::int32_t GetLevel() override { return Profile().GetLevel(); }
    std::int32_t GetEvoStage() override { return Profile().GetEvoStage(); }
    std::int32_t GetGasStationCount() override { return Profile().GetData().GetGasStationCount(); }
    std::int32_t GetWorkshopCount() override { return Profile().GetData().GetWorkshopCount(); }

    bool IsTypeUsed(std::int32_t type) override { return Profile().GetMachineTypeStats(type).used; }
    void SetTypeUsed(std::int32_t type, bool used) override { Profile().GetMachineTypeStats(type).used = used; }
    void AddTypeDistance(std::int32_t type, float metres) override {
        Profile().GetMachineTypeStats(type).distance += metres;
    }
    void AddTypeOperatingTime(std::int32_t type, float seconds) override {
        Profile().GetMachineTypeStats(type).operatingTime += seconds;
    }
    void AddTypeTimeOwned(std::int32_t type, float seconds) override {
        Profile().GetMachineTypeStats(type).timeOwned += seconds;
    }

private:
    static GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
};

SlotMachineCompany company;
const bool installed = (MachineServices::SetCompany(company), true);

} // namespace

} // namespace sitework
