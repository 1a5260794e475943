/// The game scene loaded for the first slot as a game's start loads it, with the town's places and streamed
/// assets baked from the town and the game's own texts.
#pragma once

#include "career/save/save_slot_manager.h"
#include "data/localization/localization_manager.h"
#include "engine/system/build_info.h"
#include "engine_api/resources/scene_manager.h"
#include "foundation/io/file_store.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

namespace sitework::test {

class BakedGameSceneTest : public EngineTest {
protected:
    BakedGameSceneTest() : EngineTest(WithTheBakedTown()) {
        LocalizationManager::LoadTexts(true); // from the game's own folders, before the store moves to the test's
        // The places' unlocks read the selected slot's profile.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        SceneManager::LoadScene("scenes/game");
        RunFrames(3); // the managers' set-up
        TakeErrors(); // the world's streamed assets and the texts' document are not part of a test's content
        TakeWarnings();
    }

    static engine::RunSettings WithTheBakedTown() {
        engine::RunSettings baked;
        baked.extraContentDirectories.push_back(engine::build_info::BakedContentDirectory());
        return baked;
    }

    TemporaryDirectory folder;
};

} // namespace sitework::test
