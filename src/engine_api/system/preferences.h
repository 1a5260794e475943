/// Small named values that outlast the program. They are written at the end of any frame that changed them.
#pragma once

#include <string>
#include <string_view>

namespace sitework {

/// A key holds one value of one type; reading it as another type gives the fallback. Main thread only.
class Preferences {
public:
    static bool HasKey(std::string_view key);

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static void DeleteKey(std::string_view key);

    /// Writes pending changes now. On failure it warns, leaves the old file whole and returns false.
    static bool Save();
};

} // namespace sitework
