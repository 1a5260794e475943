/// The running program: its folders, its version and what it may ask of the desktop.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sitework {

enum class SystemLanguage {
    Chinese = 6,
    Dutch = 9,
    English = 10,
    French = 14,
    German = 15,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
    Turkish = 37,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

/// How much of a frame background loading may take.
enum class LoadingPriority { Low, BelowNormal, Normal, High };

enum class NetworkReachability { NotReachable = 0, CarrierData = 1, LocalNetwork = 2 };

class Application {
public:
    /// The hand-written content. Read only.
    static std::filesystem::path DataPath();

    /// The baked files that are read as streams: texts, mission definitions, ground tiles. Read only.
    static std::filesystem::path StreamingAssetsPath();

    /// The player's folder, for saves and preferences. It exists unless it could not be made.
    static std::filesystem::path PersistentDataPath();

    /// For files that may be lost at any time.
    static std::filesystem::path TemporaryCachePath();

    static std::string_view Version();
    static constexpr std::string_view Platform() { return "Linux"; }
    static constexpr bool IsPlaying() { return true; }
    static constexpr bool IsEditor() { return false; }
    static bool IsDebugBuild();

    /// Whether the game runs without a window and a sound device.
    static bool IsHeadless();
    /// Whether the run must play the same every time (a seed, a replay or no window): its clock, its loads and its
    /// random draws then depend on the frames alone, never on the computer's time or on how fast a thread ran.
    static bool IsRepeatable();

    /// The player's language as a tag such as "en-GB", taken from the locale; "en" in a repeatable run.
    static std::string PreferredLanguage();
    static SystemLanguage GetSystemLanguage();

    /// Ends the program after this frame, with the quit message to every component.
    static void Quit();
    static bool IsQuitRequested();

    /// Shows a web or mail address in the player's own program for it. Does nothing if headless or repeatable.
    static void OpenURL(std::string_view url);

    /// Frames a second that a window is limited to; 0 or less leaves the limit to the display.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static LoadingPriority BackgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(LoadingPriority priority);

    /// Whether a network interface is up, which does not promise that any server answers.
    static NetworkReachability InternetReachability();
};

} // namespace sitework
