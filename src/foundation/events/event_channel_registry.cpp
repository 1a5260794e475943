// The game's event channels, one for each kind of game event, built once in this order when the program starts.
#include "foundation/events/event_channel_registry.h"

namespace sitework {

// One file, so that they are built in this order.
EventChannel<InGameChangedArgs> EventChannelRegistry::InGameChanged("InGameChanged");
// Static objects of one source file are built from top to bottom, and each channel appends itself
// to the directory as it is built. This order is therefore also the one in which ClearAll visits
// them, so a line moved here moves there too. The text is only a label for messages.
EventChannel<PausedChangedArgs> EventChannelRegistry::PausedChanged("PausedChanged");
EventChannel<BusyChangedArgs> EventChannelRegistry::BusyChanged("BusyChanged");
EventChannel<LevelChangedArgs> EventChannelRegistry::LevelChanged("LevelChanged");
EventChannel<SiteStageChangedArgs> EventChannelRegistry::SiteStageChanged("SiteStageChanged");
EventChannel<EvoStageChangedArgs> EventChannelRegistry::EvoStageChanged("EvoStageChanged");
EventChannel<MachineStateChangedArgs> EventChannelRegistry::MachineStateChanged("MachineStateChanged");
EventChannel<CurrentMachineChangedArgs> EventChannelRegistry::CurrentMachineChanged("CurrentMachineChanged");
// Coupling and release share this channel; a listener must read the coupled flag to tell them
// apart.
EventChannel<MachineCoupledArgs> EventChannelRegistry::MachineCoupled("MachineCoupled");
EventChannel<MachineLoadChangedArgs> EventChannelRegistry::MachineLoadChanged("MachineLoadChanged");
// The payload adds no field, so a listener learns only the sender.
EventChannel<SceneToolEventArgs> EventChannelRegistry::SceneToolEvent("SceneToolEvent");
EventChannel<MachineLocationChangedArgs> EventChannelRegistry::MachineLocationChanged("MachineLocationChanged");
EventChannel<LocationUnlockedArgs> EventChannelRegistry::LocationUnlocked("LocationUnlocked");
EventChannel<NavigationTargetChangedArgs> EventChannelRegistry::NavigationTargetChanged("NavigationTargetChanged");
EventChannel<CargoLocationChangedArgs> EventChannelRegistry::CargoLocationChanged("CargoLocationChanged");
EventChannel<HookLoadChangedArgs> EventChannelRegistry::HookLoadChanged("HookLoadChanged");
EventChannel<MissionStateChangedArgs> EventChannelRegistry::MissionStateChanged("MissionStateChanged");
EventChannel<StageStateChangedArgs> EventChannelRegistry::StageStateChanged("StageStateChanged");
EventChannel<ObjectiveStateChangedArgs> EventChannelRegistry::ObjectiveStateChanged("ObjectiveStateChanged");
// The payload holds no offers, only the sender, so a listener has to look them up itself.
EventChannel<MissionOffersChangedArgs> EventChannelRegistry::MissionOffersChanged("MissionOffersChanged");
EventChannel<LanguageChangedArgs> EventChannelRegistry::LanguageChanged("LanguageChanged");
EventChannel<CloudCheckResultArgs> EventChannelRegistry::CloudCheckResult("CloudCheckResult");
EventChannel<CloudRestoreOfferArgs> EventChannelRegistry::CloudRestoreOffer("CloudRestoreOffer");
EventChannel<CloudUploadChangedArgs> EventChannelRegistry::CloudUploadChanged("CloudUploadChanged");
EventChannel<CloudDownloadDoneArgs> EventChannelRegistry::CloudDownloadDone("CloudDownloadDone");
// Screens are told apart by number: ScreenEvent::DialogOpened arrives as code 10.
EventChannel<InterfaceEventArgs> EventChannelRegistry::InterfaceEvent("InterfaceEvent");
// The kind comes last in each constructor that takes arguments: (5, 2) gives value 5 and kind 2
// with code left at 99, while (5, 2, 1) gives code 5, extra 2 and kind 1.
EventChannel<GameplayActionArgs> EventChannelRegistry::GameplayAction("GameplayAction");
EventChannel<LongPressGestureArgs> EventChannelRegistry::LongPressGesture("LongPressGesture");
// The flag isCurrentType is worked out as the payload is built: machine type 3 against controlled
// type 3 gives true, against 4 false.
EventChannel<SiteAreaChangedArgs> EventChannelRegistry::SiteAreaChanged("SiteAreaChanged");
EventChannel<AchievementTierReachedArgs> EventChannelRegistry::AchievementTierReached("AchievementTierReached");
EventChannel<AssetStreamEventArgs> EventChannelRegistry::AssetStreamEvent("AssetStreamEvent");

} // namespace sitework
