/// The interface's icons. The interface's icon table gives each its sprite; the HUD, the menus and the lists ask
/// for them by these names. The numbers are those that content and older tables wrote, and stay as they are.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class IconId : std::int32_t {
    /// No icon.
    None = 0,
    /// The pointer hint's pin over a place, in its fourth style.
    HintPinPlace = 19,
    ChecklistDone = 48,
    ChecklistOpen = 49,
    // The places of the travel list, by kind.
    PlaceDealer = 56,
    PlaceDepot = 57,
    PlaceSite = 64,
    PlaceSupplier = 70,
    PlaceStageYard = 71,
    /// A place of a kind with no icon of its own.
    PlaceOther = 73,
    PlaceFuelStation = 79,
    PlaceCompanySilo = 80,
    PlaceWorkshop = 81,
    /// The pointer hint's pin in its second style.
    HintPinAlert = 86,
    /// The pointer hint's pin in its first and third styles.
    HintPin = 87,
    /// Opens a career window from its tile.
    OpenWindow = 92,
    ObjectiveOpen = 96,
    /// Follows a link from its tile.
    FollowLink = 98,
    /// A link tile's page of the game's social account.
    SocialLink = 105,
    /// A link tile that asks before it leaves the game.
    AskedLink = 106,
    /// Done: an objective, a stage, and the heading of a job's stages.
    Completed = 100,
    Failed = 102,
    /// Unlocks a place's stage; on the map it also marks the dealer.
    Unlock = 133,
    MapDepot = 134,
    /// A rented machine in a list.
    Rented = 140,
    SiteView = 141,
    Mill = 143,
    ToolToggle = 144,
    /// A machine's outlet; also a piece of cargo's attachment.
    Outlet = 145,
    Hook = 146,
    MissionButton = 147,
    Coupling = 149,
    MissionMachine = 150,
    Unload = 151,
    Store = 154,
    DriveMode = 155,
    SellLoad = 156,
    /// Opens a place's menu; on the map it opens the page of a place.
    Open = 157,
    /// A dispenser's fill; also a marker's progress and a machine's refill.
    Dispense = 159,
    LinkedAction = 160,
    AllCargo = 161,
    MissionNeeds = 162,
    StageNeeds = 163,
    /// A parking zone; also strapping a piece of cargo down.
    Zone = 164,
    LocationMachine = 165,
    MapSupplier = 167,
    Lights = 168,
    /// Picks up a collectible; on the map it also marks a stage's area.
    PickUp = 169,
    /// A stage yard on the map; also the map's button for a place.
    MapStageYard = 170,
    Load = 171,
    /// Shows what a place offers; also a machine's indicators.
    View = 172,
    MapMission = 173,
    CargoInfo = 174,
    /// The map's open area; also the map's navigation button.
    MapOpenArea = 176,
    Spread = 177,
    NotHeld = 179,
    Pave = 180,
    Dismiss = 181,
    Buy = 182,
    /// Sends a machine back; also renting one.
    SendBack = 183,
    /// Repairs a machine; also the marker over a machine that wears.
    Repair = 184,
    SetUpright = 185,
    Recover = 186,
    Reposition = 187,
    Beacons = 188,
    HeadingView = 189,
    /// The orbiting camera view; also a machine's work mode and a menu entry's default.
    Joystick = 190,
    FarOrbitView = 191,
    ChaseView = 192,
    AttachedView = 193,
    /// A fuel station on the map; also refuelling a machine.
    MapFuelStation = 196,
    Scrap = 197,
    /// Takes the wheel of a machine; also switching to one.
    Drive = 198,
    /// A machine's blade; also stowing its tool.
    Blade = 201,
    SpotCheck = 203,
    /// A machine on a job; on the map it also marks the company silo.
    OnMission = 204,
    MapMachine = 206,
    DepotShowroom = 207,
    DepotRequest = 208,
    ToDepot = 209,
    MapWorkshop = 210,
    /// The default of a machine's entry that moves its parts to their other position; it has no picture.
    PartToggle = 213,
    // The minimap's places, by kind.
    MinimapOther = 212,
    MinimapDealer = 214,
    MinimapDepot = 215,
    MinimapSupplier = 216,
    MinimapStageYard = 217,
    MinimapFuelStation = 219,
    MinimapCompanySilo = 220,
    MinimapWorkshop = 221,
    // The badges of a machine's card.
    BadgeRented = 227,
    BadgeAtDepot = 228,
    BadgeOwned = 230,
    BadgeLowCondition = 231,
    BadgeInHand = 235,
    BadgeOnMission = 236,
    SecondLink = 238,
    FirstLink = 240,
    CargoAttach = 245,
    HookAttach = 246,
    // The achievements' medals: by tier, and one for an achievement of a single tier.
    MedalFirstTier = 248,
    MedalSecondTier = 249,
    MedalThirdTier = 250,
    MedalSingle = 251,
    // The perks, in the tree's order.
    PerkRewards = 260,
    PerkTrade = 261,
    PerkCapacity = 262,
    PerkKnowHow = 263,
    PerkUpkeep = 264,
    // Cargo by type.
    CargoBricks = 308,
    CargoBlocks = 309,
    CargoSacks = 310,
    CargoOil = 311,
    CargoPipes = 312,
    CargoBeams = 313,
    CargoOther = 318,
    // The arrows of the on-screen arm sticks: what a push that way does to the part on that axis, in pairs (the
    // pairs' table is the stick's own).
    StickJibOut = 354,
    StickJibIn = 355,
    StickBoomDown = 362,
    StickArmIn = 363,
    StickArmOut = 364,
    StickBoomUp = 365,
    StickTiltBack = 368,
    StickTiltForward = 369,
    StickSwingRight = 370,
    StickForksUp = 371,
    StickForksDown = 372,
    StickSwingLeft = 373,
    StickBucketCurl = 374,
    StickBucketDump = 375,
    // What machines do for a job, by their feature bit; the bits with no picture of their own show the gear.
    FeatureLevels = 380,
    FeatureMills = 381,
    FeatureRolls = 382,
    Feature32768 = 383,
    FeatureOther = 384,
    FeatureDigs = 385,
    Feature131072 = 386,
    FeatureLoadsLoose = 387,
    FeatureCarriesCargo = 388,
    FeatureSpreads = 389,
    FeaturePaves = 390,
    FeaturePours = 391,
    FeatureSurveys = 393,
    Feature256 = 394,
    Feature512 = 395,
    FeatureLoadsCargo = 396,
    Feature65536 = 397,
    FeatureFills = 398,
    // A value list's kinds: 2, 4, 8 and any other.
    ValueKindOther = 399,
    ValueKind2 = 400,
    ValueKind4 = 401,
    ValueKind8 = 402,
    // Machines by type. The types' icons run from 404 to 443; those the table gives a picture have a name here, the
    // rest the type table writes as numbers.
    MachinePaver = 407,
    MachineFlatbed = 408,
    MachineExcavator = 409,
    MachineWheelLoader = 410,
    MachineLowLoader = 411,
    MachineDozer = 412,
    MachineRoller = 413,
    MachineTipper = 414,
    MachineCraneTruck = 415,
    MachineMobileCrane = 416,
    MachineMixer = 417,
    MachineToolLoader = 418,
    MachineTowerCrane = 427,
    MachineMill = 429,
    MachineForklift = 437,
    MachineUnknown = 443,
    /// The hint over a machine's jointed part.
    JointHint = 444,
    /// Straps a load down on its bed, or lets it loose: a picture of its own, where the table shares the parking
    /// zone's number for it.
    Straps = 445,
};
SITEWORK_ENUM_NAMES(IconId, None, HintPinPlace, ChecklistDone, ChecklistOpen, PlaceDealer, PlaceDepot, PlaceSite,
                    PlaceSupplier, PlaceStageYard, PlaceOther, PlaceFuelStation, PlaceCompanySilo, PlaceWorkshop,
                    HintPinAlert, HintPin, OpenWindow, ObjectiveOpen, FollowLink, SocialLink, AskedLink, Completed,
                    Failed, Unlock, MapDepot, Rented, SiteView, Mill, ToolToggle, Outlet, Hook, MissionButton, Coupling,
                    MissionMachine, Unload, Store, DriveMode, SellLoad, Open, Dispense, LinkedAction, AllCargo,
                    MissionNeeds, StageNeeds, Zone, LocationMachine, MapSupplier, Lights, PickUp, MapStageYard, Load,
                    View, MapMission, CargoInfo, MapOpenArea, Spread, NotHeld, Pave, Dismiss, Buy, SendBack, Repair,
                    SetUpright, Recover, Reposition, Beacons, HeadingView, Joystick, FarOrbitView, ChaseView,
                    AttachedView, MapFuelStation, Scrap, Drive, Blade, SpotCheck, OnMission, MapMachine, DepotShowroom,
                    DepotRequest, ToDepot, MapWorkshop, PartToggle, MinimapOther, MinimapDealer, MinimapDepot,
                    MinimapSupplier, MinimapStageYard, MinimapFuelStation, MinimapCompanySilo, MinimapWorkshop,
                    BadgeRented, BadgeAtDepot, BadgeOwned, BadgeLowCondition, BadgeInHand, BadgeOnMission, SecondLink,
                    FirstLink, CargoAttach, HookAttach, MedalFirstTier, MedalSecondTier, MedalThirdTier, MedalSingle,
                    PerkRewards, PerkTrade, PerkCapacity, PerkKnowHow, PerkUpkeep, CargoBricks, CargoBlocks, CargoSacks,
                    CargoOil, CargoPipes, CargoBeams, CargoOther, StickJibOut, StickJibIn, StickBoomDown, StickArmIn,
                    StickArmOut, StickBoomUp, StickTiltBack, StickTiltForward, StickSwingRight, StickForksUp,
                    StickForksDown, StickSwingLeft, StickBucketCurl, StickBucketDump, FeatureLevels, FeatureMills,
                    FeatureRolls, Feature32768, FeatureOther, FeatureDigs, Feature131072, FeatureLoadsLoose,
                    FeatureCarriesCargo, FeatureSpreads, FeaturePaves, FeaturePours, FeatureSurveys, Feature256,
                    Feature512, FeatureLoadsCargo, Feature65536, FeatureFills, ValueKindOther, ValueKind2, ValueKind4,
                    ValueKind8, MachinePaver, MachineFlatbed, MachineExcavator, MachineWheelLoader, MachineLowLoader,
                    MachineDozer, MachineRoller, MachineTipper, MachineCraneTruck, MachineMobileCrane, MachineMixer,
                    MachineToolLoader, MachineTowerCrane, MachineMill, MachineForklift, MachineUnknown, JointHint,
                    Straps);

} // namespace sitework
