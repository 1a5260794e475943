// The hidden collectibles at run time: their places, the hats standing at them and the pool of idle ones, the reward
// of a find and the found flags in the save.
#include "locations/collectibles/hidden_collectibles.h"

#include "career/achievements/achievement_manager.h"
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/datafile/data_file_section.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/save_section_checks.h"
#include "engine_api/objects/destroy_game_objects.h"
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

// Shared by the whole game rather than held per object. It may be empty, so `Collect` tests it
// before calling.
EngineStatic<Action> HiddenCollectibles::autoSaveRequest;

// Seasonal ranges, both ends included: 27 March to 21 April, 26 October to 5 November, and 20
// December to 6 January, which crosses the year's end and so needs two tests. On 22 April the
// default model is back. The result refers to the manager's own string.
const std::string& HiddenCollectibles::ChoosePrefab(int month, int day) const {
    if ((month == 3 && day > 26) || (month == 4 && day < 22)) {
        return manager.springCollectiblePrefab;
    }
    if ((month == 10 && day > 25) || (month == 11 && day < 6)) {
        return manager.autumnCollectiblePrefab;
    }
    if ((month == 12 && day >= 20) || (month == 1 && day <= 6)) {
        return manager.winterCollectiblePrefab;
    }
    return manager.defaultCollectiblePrefab;
}

// Gets ready for a new game by dropping the old hats and choosing the model for the date. Nothing
// is stood here: clearing `laidOut` leaves that to the next `Update`.
void HiddenCollectibles::Prepare(const CalendarTime& today) {
    DestroyGameObjects(collectiblePool);
    // Those of the last game's model still standing go too: the new game stands its own.
    DestroyGameObjects(standing);
    const std::string& model = ChoosePrefab(today.month, today.day);
    // A season without a model gives an empty prefab, and `Stand` then leaves the places bare.
    activeCollectiblePrefab = model.empty() ? Ref<GameObject>() : Resources::LoadPrefab(model);
    // Only the default model is kept turned to the camera; seasonal ones spin all the way round.
    manager.collectiblesFaceCamera = model == manager.defaultCollectiblePrefab;
    shownCollectibles = {};
    laidOut = false;
}

// Takes a hat out of the world and into the pool. It leaves `shownCollectibles` alone because
// `Update` calls it while walking that list, so each caller removes the hat from there itself.
void HiddenCollectibles::PutBack(Collectible& collectible) {
    const int index = collectible.GetIndex();
    // A pooled hat has index -1 and stops here, so it cannot enter the pool twice.
    if (index < 0 || static_cast<std::size_t>(index) >= manager.collectibleSpots.size()) {
        Log::Error(collectible, "a collectible stands at place {}, which does not exist", index);
        return;
    }
    const auto place = static_cast<std::size_t>(index);
    // Marks the place as not visible, so that a hat stood here later counts as a change and gets
    // shown.
    manager.collectibleSpots[place].visible = false;
    if (place < standing.size() && standing[place].Get() == &collectible) {
        standing[place] = {};
    }
    collectiblePool.emplace_back(&collectible);
    // Resets the index to -1, so it has to come after everything above that needs the place.
    collectible.SetActive(false, -1);
}

// Brings the hats in line with the found flags and leaves places that already match alone, so it
// can run again after a save has been loaded.
void HiddenCollectibles::StandAtPlaces() {
    // Set even if no hat can be made, so that a missing model is not tried again every frame.
    laidOut = true;
    standing.resize(manager.collectibleSpots.size());
    for (std::size_t index = 0; index < manager.collectibleSpots.size(); ++index) {
        const Ref<Collectible> hat = standing[index];
        if (!manager.collectibleSpots[index].collected) {
            if (!hat) {
                Stand(index);
            }
        } else if (hat && !hat->IsCollecting()) {
            // A hat spinning away goes back by itself once its spin is over.
            std::erase(shownCollectibles, hat);
            PutBack(*hat);
        }
    }
}

// Prefers a pooled hat and makes a new one only when the pool has none. Either way the hat ends up
// standing but hidden; `Show` draws it later.
void HiddenCollectibles::Stand(std::size_t index) {
    const Vector3& position = manager.collectibleSpots[index].position;
    Ref<Collectible> collectible;
    // Pooled references whose object is gone are thrown away until a live one turns up or the pool
    // is empty.
    while (!collectiblePool.empty() && !collectible) {
        collectible = collectiblePool.front();
        collectiblePool.pop_front();
    }
    if (collectible) {
        collectible->GetTransform().SetPosition(position);
    } else {
        if (!activeCollectiblePrefab) {
            return;
        }
        const Ref<GameObject> made = Instantiate(activeCollectiblePrefab, &manager.GetTransform());
        made->GetTransform().SetPositionAndRotation(position, Quaternion::Identity());
        collectible = made->GetComponent<Collectible>();
        if (!collectible) {
            Log::Error(*made, "the collectible's model has no collectible");
            Destroy(Ref<Object>(made.Get()));
            return;
        }
        // Must come before `SetActive`, which hides the hat through the renderers that `Init`
        // gathers. Pooled hats have been through it already.
        collectible->Init();
    }
    collectible->SetActive(true, static_cast<int>(index));
    standing[index] = collectible;
}

void HiddenCollectibles::Show(std::size_t index) {
    const Ref<Collectible> hat = index < standing.size() ? standing[index] : Ref<Collectible>();
    // Passing over a hat already shown keeps it from being listed twice in `shownCollectibles`.
    if (!hat || hat->IsShown()) {
        return;
    }
    hat->SetShown(true);
    shownCollectibles.push_back(hat);
}

// The hat goes on standing at its place with its collider; only drawing and picking end. Taking it
// off `shownCollectibles` is left to the caller.
void HiddenCollectibles::Hide(Collectible& collectible) {
    const int index = collectible.GetIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < manager.collectibleSpots.size()) {
        manager.collectibleSpots[static_cast<std::size_t>(index)].visible = false;
    }
    collectible.SetShown(false);
}

void HiddenCollectibles::Update(const Vector3& camera, const Vector3& forward) {
    if (!laidOut) {
        StandAtPlaces();
    }
    // Acts once on each change of the map view. Opening it clears the shown hats away; closing it
    // only updates the flag, and the checks below bring the hats back over the next frames.
    if (GameFlags::IsMapViewActive() != mapViewShown) {
        if (!mapViewShown) {
            for (const Ref<Collectible>& shown : shownCollectibles) {
                if (!shown) {
                    continue;
                }
                // One spinning away has been found: it leaves the world rather than wait out its spin unseen.
                if (shown->IsCollecting()) {
                    PutBack(*shown);
                } else {
                    Hide(*shown);
                }
            }
            shownCollectibles.clear();
        }
        mapViewShown = GameFlags::IsMapViewActive();
    }
    if (manager.collectibleSpots.empty()) {
        return;
    }
    for (int check = 0; check < kCollectibleChecksPerFrame; ++check) {
        // Goes round the places a few at a time: with 100 places and 10 checks each one is looked
        // at every tenth frame. The cursor moves before it is used, and the remainder also brings
        // it back into range if the list has become shorter.
        collectibleCursor = (collectibleCursor + 1) % manager.collectibleSpots.size();
        CollectibleSpot& spot = manager.collectibleSpots[collectibleCursor];
        // Skipping found places also leaves a hat that is spinning away in view when the camera
        // turns from it.
        if (spot.collected) {
            continue;
        }
        // Runs from the camera to the place. The place counts as visible within 170 m, the root of
        // 28900, and in the half of space ahead of the camera, not just inside the picture.
        const Vector3 offset = spot.position - camera;
        const bool visible =
            offset.SqrMagnitude() < kCollectibleShowDistanceSquared && Vector3::Dot(offset, forward) > 0;
        // While the map is open no place turns visible, so that each shows again once the map is closed.
        if (visible == spot.visible || (visible && mapViewShown)) {
            continue;
        }
        spot.visible = visible;
        const int index = static_cast<int>(collectibleCursor);
        if (visible) {
            Show(collectibleCursor);
            continue;
        }
        const auto shown =
            std::find_if(shownCollectibles.begin(), shownCollectibles.end(),
                         [index](const Ref<Collectible>& object) { return object && object->GetIndex() == index; });
        if (shown != shownCollectibles.end() && !(*shown)->IsCollecting()) {
            // A copy of the reference is needed, since `erase` makes the iterator invalid before
            // `Hide` uses the hat.
            const Ref<Collectible> object = *shown;
            shownCollectibles.erase(shown);
            Hide(*object);
        }
    }
}

// Pays for a find once: a place already marked found, or a hat without a valid place, ends here
// with no reward. The hat itself is not moved; it goes to the pool through `Release`.
void HiddenCollectibles::Collect(Collectible& collectible) {
    const int index = collectible.GetIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= manager.collectibleSpots.size() ||
        manager.collectibleSpots[static_cast<std::size_t>(index)].collected) {
        return;
    }
    // Set before the count and the autosave below, so that both include this find.
    manager.collectibleSpots[static_cast<std::size_t>(index)].collected = true;
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    profile.AddMoney(kCollectibleReward, LedgerKind::Income, LedgerCategory::Bonus);
    profile.AddRewardScore(kCollectibleReward);
    AchievementManager::Get().AddProgress(AchievementId::Collectibles, 1.0f);
    AchievementManager::Get().AddProgress(AchievementId::AllCollectibles, 1.0f);
    const auto found = std::count_if(manager.collectibleSpots.begin(), manager.collectibleSpots.end(),
                                     [](const CollectibleSpot& spot) { return spot.collected; });
    PopupManager::ShowToast(
        Localization::Format(text::kHardHatsFound, found, manager.collectibleSpots.size()) + "\n" +
            Localization::Format(text::kHardHatReward, ValueTextFormatter::FormatMoney(kCollectibleReward)),
        0, true, 2.0f);
    // Comes last, when flag, money, score and achievements are all in place for the save to take.
    if (*autoSaveRequest) {
        (*autoSaveRequest)();
    }
}

// Takes the reference by value, so that erasing from `shownCollectibles` cannot change the very
// reference it is comparing with.
void HiddenCollectibles::Release(Ref<Collectible> collectible) {
    if (!collectible) {
        return;
    }
    std::erase(shownCollectibles, collectible);
    PutBack(*collectible);
}

// Hats spinning away are still in the list, so their highlight is drawn until they are released.
void HiddenCollectibles::DrawShown() const {
    for (const Ref<Collectible>& shown : shownCollectibles) {
        if (shown) {
            shown->DrawHighlight();
        }
    }
}

// Stores one flag for each place in list order, with no other key. Changing the order of the
// places would therefore hand old finds to different places.
void HiddenCollectibles::WriteSection(DataFileSection& section) const {
    std::vector<bool> found;
    found.reserve(manager.collectibleSpots.size());
    for (const CollectibleSpot& spot : manager.collectibleSpots) {
        found.push_back(spot.collected);
    }
    section.Add(found);
}

void HiddenCollectibles::ReadSection() {
    // A save from before the places were hidden has none: every place is still to be found.
    try {
        if (const auto stored = SaveFileStore::ReadSectionValue<std::vector<bool>>(SaveSection::Collectibles)) {
            ApplyCollectedFlags(*stored);
        }
    } catch (const std::exception& error) {
        // A section that cannot be read costs only the found flags: the error is logged, they stay
        // as they are and loading goes on.
        Log::Warning("the found hard hats could not be read from the save: {}", error.what());
    }
}

void HiddenCollectibles::ApplyCollectedFlags(const std::vector<bool>& stored) {
    // Flags belong to places by position alone, so a list of another length cannot be matched up
    // and is refused whole. Three flags for four places change nothing.
    if (stored.empty() || stored.size() != manager.collectibleSpots.size()) {
        Log::Warning("the save holds {} found flags for {} hidden places: they are left as they were", stored.size(),
                     manager.collectibleSpots.size());
        return;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        manager.collectibleSpots[i].collected = stored[i];
    }
    // Hats already standing are matched to the loaded flags at once. Before the first layout there
    // is nothing to correct, as `Update` will lay them out from the same flags.
    if (laidOut) {
        StandAtPlaces();
    }
}

void HiddenCollectibles::PutBackShown() {
    for (const Ref<Collectible>& hat : standing) {
        if (hat) {
            // This empties the hat's slot in `standing` but leaves the list's length alone, so the
            // loop over it stays valid. The lists are cleared afterwards.
            PutBack(*hat);
        }
    }
    standing.clear();
    shownCollectibles.clear();
    laidOut = false;
}

} // namespace sitework
