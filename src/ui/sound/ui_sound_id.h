/// The sounds of the interface. The audio manager's prefab gives each its clip.
#pragma once

#include "engine_api/resources/enum_names.h"

namespace sitework {

enum class UISoundId {
    None = 0,
    Click = 1,
    WindowOpen = 2,
    WindowClose = 3,
    MoneyGained = 7,
    MoneySpent = 8,
    LevelUp = 9,
    Achievement = 10,
    MissionStarted = 11,
    MissionStageDone = 12,
    MissionCompleted = 13,
    LocationDiscovered = 14,
    MissionFailed = 15,
    /// The map is left, or a skip through the night ends.
    ViewLeft = 16,
    /// The map is entered, or a skip through the night begins.
    ViewEntered = 17,
    Highlight = 18,
    TrafficCamera = 19,
    Toast = 20,
    Dialog = 21,
    Objective = 22,
    Message = 23,
    Hint = 24,
    TargetSet = 25,
    Repair = 26,
    ContextMenu = 29,
    CollectibleTouched = 31,
    CollectibleTaken = 32,
    Fine = 33,
    MachineRecovered = 34,
    SiteStageUnlocked = 35,
};
SITEWORK_ENUM_NAMES(UISoundId, None, Click, WindowOpen, WindowClose, MoneyGained, MoneySpent, LevelUp, Achievement,
                    MissionStarted, MissionStageDone, MissionCompleted, LocationDiscovered, MissionFailed, ViewLeft,
                    ViewEntered, Highlight, TrafficCamera, Toast, Dialog, Objective, Message, Hint, TargetSet, Repair,
                    ContextMenu, CollectibleTouched, CollectibleTaken, Fine, MachineRecovered, SiteStageUnlocked);

} // namespace sitework
