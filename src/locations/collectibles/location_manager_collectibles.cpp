// The hidden collectibles of the location manager: their places, the pool of shown objects, the reward of a find
// and the found flags in the save.
#include "career/achievements/achievement_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/datafile/data_file_section.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/save_section_checks.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/log.h"
#include "locations/collectibles/collectible.h"
#include "locations/core/location_manager.h"
#include "texts/locations.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::Collectibles, &SaveSectionChecks::First<std::vector<bool>>));

namespace {} // namespace

// The windows include both end days: 27 March to 21 April, 26 October to 5 November, and 20
// December to 6 January, with months counted from 1. They do not overlap, so the order of the
// tests does not matter. 6 January still gives the winter model and 7 January the default one. The
// answer refers to a member of the manager, not to a copy.
const std::string& LocationManager::ChooseCollectiblePrefab(int month, int day) const {
    if ((month == 3 && day > 26) || (month == 4 && day < 22)) {
        return springCollectiblePrefab;
    }
    if ((month == 10 && day > 25) || (month == 11 && day < 6)) {
        return autumnCollectiblePrefab;
    }
    // This window crosses the turn of the year, so it is tested as the tail of one month or the
    // head of the next.
    if ((month == 12 && day >= 20) || (month == 1 && day <= 6)) {
        return winterCollectiblePrefab;
    }
    return defaultCollectiblePrefab;
}

void LocationManager::PrepareCollectibles(const CalendarTime& today) {
    // Pooled objects were made from the model chosen before. ShowCollectible takes from the pool
    // before it instantiates, so leaving them would bring the old model back.
    for (const Ref<Collectible>& idle : collectiblePool) {
        if (idle) {
            Destroy(Ref<Object>(&idle->GetGameObject()));
        }
    }
    const std::string& model = ChooseCollectiblePrefab(today.month, today.day);
    // An empty name leaves the prefab null, and ShowCollectible then makes no new objects.
    activeCollectiblePrefab = model.empty() ? Ref<GameObject>() : Resources::LoadPrefab(model);
    // Compared by text, so a seasonal field that holds the default's name also turns the facing
    // on.
    collectiblesFaceCamera = model == defaultCollectiblePrefab;
    collectiblePool = {};
    shownCollectibles = {};
}

// Frees the place and returns the object to the pool, but leaves shownCollectibles alone: each
// caller takes the object out of that list itself. An object with an index out of range is logged
// and neither pooled nor switched off.
void LocationManager::PutBack(Collectible& collectible) {
    const int index = collectible.GetIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= collectibleSpots.size()) {
        Log::Error(collectible, "a collectible stands at place {}, which does not exist", index);
        return;
    }
    // With the mark cleared, UpdateCollectibles sees a change the next time the place is in view
    // and shows it again, unless it has been collected.
    collectibleSpots[static_cast<std::size_t>(index)].visible = false;
    collectiblePool.emplace_back(&collectible);
    collectible.SetActive(false, -1);
}

void LocationManager::ShowCollectible(const Vector3& position, int index) {
    Ref<Collectible> collectible;
    // Entries whose object is gone are dropped on the way. A pool of null, A, B gives A and keeps
    // B.
    while (!collectiblePool.empty() && !collectible) {
        collectible = collectiblePool.front();
        collectiblePool.pop_front();
    }
    if (collectible) {
        collectible->GetTransform().SetPosition(position);
    } else {
        // The caller has already marked the place visible, so without a model it is not tried
        // again until it has gone out of view.
        if (!activeCollectiblePrefab) {
            return;
        }
        const Ref<GameObject> made = Instantiate(activeCollectiblePrefab, &GetTransform());
        made->GetTransform().SetPositionAndRotation(position, Quaternion::Identity());
        collectible = made->GetComponent<Collectible>();
        if (!collectible) {
            Log::Error(*made, "the collectible's model has no collectible");
            Destroy(Ref<Object>(made.Get()));
            return;
        }
        // Only a new object needs this; one from the pool had it when it was made.
        collectible->Init();
    }
    // The index is the only link from the object back to its place: PutBack, CollectItem and the
    // search in UpdateCollectibles all go by it.
    collectible->SetActive(true, index);
    shownCollectibles.push_back(collectible);
}

// Spreads the work over frames: each call looks at a fixed number of places and goes on from where
// the last one stopped. Only a place whose visibility differs from its stored mark costs more than
// the test.
void LocationManager::UpdateCollectibles(const Vector3& camera, const Vector3& forward) {
    if (GameFlags::IsMapViewActive() != mapViewShown) {
        if (!mapViewShown) {
            // Opening the map puts the shown objects back at once instead of waiting for the
            // cursor to reach them. PutBack does not change the list, so it can be walked here and
            // cleared afterwards.
            for (const Ref<Collectible>& shown : shownCollectibles) {
                if (shown) {
                    PutBack(*shown);
                }
            }
            shownCollectibles.clear();
        }
        mapViewShown = GameFlags::IsMapViewActive();
    }
    // The modulo below needs at least one place.
    if (collectibleSpots.empty()) {
        return;
    }
    // Collected places use up a check too. With 100 places and 5 checks a full round would take 20
    // calls.
    for (int check = 0; check < kCollectibleChecksPerFrame; ++check) {
        collectibleCursor = (collectibleCursor + 1) % collectibleSpots.size();
        CollectibleSpot& spot = collectibleSpots[collectibleCursor];
        if (spot.collected) {
            continue;
        }
        const Vector3 offset = spot.position - camera;
        // In view means near and in the half space ahead of the camera, not inside its picture.
        // With forward (0, 0, 1) an offset of (3, 0, -2) gives -2 and is hidden; a place exactly
        // to the side gives 0 and is hidden too.
        const bool visible =
            offset.SqrMagnitude() < kCollectibleShowDistanceSquared && Vector3::Dot(offset, forward) > 0;
        // While the map is open no place turns visible, so that each shows again once the map is closed.
        if (visible == spot.visible || (visible && mapViewShown)) {
            continue;
        }
        spot.visible = visible;
        const int index = static_cast<int>(collectibleCursor);
        if (visible) {
            ShowCollectible(spot.position, index);
            continue;
        }
        const auto shown =
            std::find_if(shownCollectibles.begin(), shownCollectibles.end(),
                         [index](const Ref<Collectible>& object) { return object && object->GetIndex() == index; });
        // An object in the middle of being collected stays in the list; ReleaseCollectible takes
        // it out.
        if (shown != shownCollectibles.end() && !(*shown)->IsCollecting()) {
            // The reference is copied first, because the erase ends the life of the list entry
            // that the iterator points to.
            const Ref<Collectible> object = *shown;
            shownCollectibles.erase(shown);
            PutBack(*object);
        }
    }
}

// Pays for a place once: a bad index or a place already collected returns before any reward. The
// object itself stays shown until ReleaseCollectible.
void LocationManager::CollectItem(Collectible& collectible) {
    const int index = collectible.GetIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= collectibleSpots.size() ||
        collectibleSpots[static_cast<std::size_t>(index)].collected) {
        return;
    }
    // Set before the count below, so that the message includes this find.
    collectibleSpots[static_cast<std::size_t>(index)].collected = true;
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    profile.AddMoney(kCollectibleReward, LedgerKind::Income, LedgerCategory::Bonus);
    profile.AddRewardScore(kCollectibleReward);
    AchievementManager::Get().AddProgress(AchievementId::Collectibles, 1.0f);
    AchievementManager::Get().AddProgress(AchievementId::AllCollectibles, 1.0f);
    const auto found = std::count_if(collectibleSpots.begin(), collectibleSpots.end(),
                                     [](const CollectibleSpot& spot) { return spot.collected; });
    PopupManager::ShowToast(
        Localization::Format(text::kHardHatsFound, found, collectibleSpots.size()) + "\n" +
            Localization::Format(text::kHardHatReward,
                                 ValueTextFormatter::FormatNumber(kCollectibleReward, MoneyColor::None, true, true)),
        0, true, 2.0f);
}

// Taken by value, so the reference stays good through the erase even if the caller passes an entry
// of shownCollectibles.
void LocationManager::ReleaseCollectible(Ref<Collectible> collectible) {
    if (!collectible) {
        return;
    }
    std::erase(shownCollectibles, collectible);
    PutBack(*collectible);
}

void LocationManager::DrawShownCollectibles() const {
    for (const Ref<Collectible>& shown : shownCollectibles) {
        if (shown) {
            shown->DrawHighlight();
        }
    }
}

// Stores one flag for each place in the order of collectibleSpots and nothing that names the
// place. Reordering the places would hand old flags to other places.
void LocationManager::WriteCollectiblesSection(DataFileSection& section) const {
    std::vector<bool> found;
    found.reserve(collectibleSpots.size());
    for (const CollectibleSpot& spot : collectibleSpots) {
        found.push_back(spot.collected);
    }
    section.Add(found);
}

// Neither a missing section nor one that fails to decode stops the load; the flags then stay as
// they are.
void LocationManager::ReadCollectiblesSection() {
    // A save from before the places were hidden has none: every place is still to be found.
    try {
        if (const auto stored = SaveFileStore::ReadSectionValue<std::vector<bool>>(SaveSection::Collectibles)) {
            ApplyCollectedFlags(*stored);
        }
    } catch (const std::exception& error) {
        Log::Warning("the found hard hats could not be read from the save: {}", error.what());
    }
}

void LocationManager::ApplyCollectedFlags(const std::vector<bool>& stored) {
    // Flags are matched by position alone, so a different count rejects them all: 20 flags for 24
    // places change nothing.
    if (stored.empty() || stored.size() != collectibleSpots.size()) {
        Log::Warning("the save holds {} found flags for {} hidden places: they are left as they were", stored.size(),
                     collectibleSpots.size());
        return;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        collectibleSpots[i].collected = stored[i];
    }
}

} // namespace sitework
