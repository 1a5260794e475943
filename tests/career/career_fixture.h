/// A running engine with a player's folder of its own, and the profile's events counted.
#pragma once

#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "foundation/io/file_store.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <vector>

namespace sitework::test {

class CareerTest : public EngineTest {
protected:
    CareerTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        GameFlags::Set(0);
    }

    std::filesystem::path PlayerFolder() const { return folder.Path() / "player"; }

    /// Selects slot 1 with a new company in it.
    GameState& SelectNewSlot() {
        SaveSlotManager::SelectSlot(1);
        return SaveSlotManager::GetCurrentGameState();
    }

private:
    TemporaryDirectory folder;
};

} // namespace sitework::test
