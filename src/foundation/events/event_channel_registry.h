/// The game's event channels, one for each kind of game event, built once in this order when the program starts.
/// Listeners subscribe at priority 0, so they run in the order in which they subscribed.
#pragma once

#include "foundation/events/cloud_events.h"
#include "foundation/events/event_channel.h"
#include "foundation/events/game_state_events.h"
#include "foundation/events/interface_events.h"
#include "foundation/events/machine_events.h"
#include "foundation/events/mission_events.h"
#include "foundation/events/site_events.h"

namespace sitework {

class EventChannelRegistry {
public:
    EventChannelRegistry() = delete;

    /// Raised by every call of the in-game setter, whether or not the state changes.
    static EventChannel<InGameChangedArgs> InGameChanged;
    static EventChannel<PausedChangedArgs> PausedChanged;
    static EventChannel<BusyChangedArgs> BusyChanged;
    static EventChannel<LevelChangedArgs> LevelChanged;
    static EventChannel<SiteStageChangedArgs> SiteStageChanged;
    static EventChannel<EvoStageChangedArgs> EvoStageChanged;
    static EventChannel<MachineStateChangedArgs> MachineStateChanged;
    static EventChannel<CurrentMachineChangedArgs> CurrentMachineChanged;
    static EventChannel<MachineCoupledArgs> MachineCoupled;
    static EventChannel<MachineLoadChangedArgs> MachineLoadChanged;
    static EventChannel<SceneToolEventArgs> SceneToolEvent;
    static EventChannel<MachineLocationChangedArgs> MachineLocationChanged;
    static EventChannel<LocationUnlockedArgs> LocationUnlocked;
    static EventChannel<NavigationTargetChangedArgs> NavigationTargetChanged;
    static EventChannel<CargoLocationChangedArgs> CargoLocationChanged;
    static EventChannel<HookLoadChangedArgs> HookLoadChanged;
    static EventChannel<MissionStateChangedArgs> MissionStateChanged;
    static EventChannel<StageStateChangedArgs> StageStateChanged;
    static EventChannel<ObjectiveStateChangedArgs> ObjectiveStateChanged;
    static EventChannel<MissionOffersChangedArgs> MissionOffersChanged;
    static EventChannel<LanguageChangedArgs> LanguageChanged;
    static EventChannel<CloudCheckResultArgs> CloudCheckResult;
    static EventChannel<CloudRestoreOfferArgs> CloudRestoreOffer;
    static EventChannel<CloudUploadChangedArgs> CloudUploadChanged;
    static EventChannel<CloudDownloadDoneArgs> CloudDownloadDone;
    static EventChannel<InterfaceEventArgs> InterfaceEvent;
    static EventChannel<GameplayActionArgs> GameplayAction;
    static EventChannel<LongPressGestureArgs> LongPressGesture;
    static EventChannel<SiteAreaChangedArgs> SiteAreaChanged;
    static EventChannel<AchievementTierReachedArgs> AchievementTierReached;
    static EventChannel<AssetStreamEventArgs> AssetStreamEvent;
};

} // namespace sitework
