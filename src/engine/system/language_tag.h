/// Reads the player's language from the locale.
#pragma once

#include "engine_api/system/application.h"

#include <string>
#include <string_view>

namespace sitework::engine {

/// "pt_BR.UTF-8" gives "pt-BR"; a locale that names no language gives "en".
std::string LanguageTagOfLocale(std::string_view locale);

/// The tag of the locale that the environment sets for messages.
std::string EnvironmentLanguageTag();

SystemLanguage LanguageOfTag(std::string_view tag);

} // namespace sitework::engine
