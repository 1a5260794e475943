/// A running engine with the game's texts and a company of its own: the first save slot, selected, in a player's
/// folder that lasts as long as the test, and no game flags set. Machines, cargo and places all play on the selected
/// slot's profile.
#pragma once

#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "foundation/io/file_store.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

namespace sitework::test {

class CompanyTest : public EngineTest {
protected:
    CompanyTest() {
        LocalizationManager::LoadTexts(true);
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        GameFlags::Set(0);
        SaveSlotManager::SelectSlot(1);
    }

    TemporaryDirectory folder;
};

} // namespace sitework::test
