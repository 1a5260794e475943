/// Learns the device's language and hands it to the localization. Here the device's language is the first of the
/// locale's preferred languages, read when the component starts.
#pragma once

#include "engine_api/objects/behaviour.h"

#include <string>
#include <string_view>

namespace sitework {

class SystemLanguageIdentifier : public Behaviour {
public:
    /// Asks the device for its language; the reply arrives at `GetSystemLanguage`.
    void RequestSystemLanguage();
    /// The reply: records the language and lets the localization pick the culture. A stored language preference of
    /// the player stays in charge.
    void GetSystemLanguage(std::string_view language);

    /// The last language received; empty before the first reply.
    static const std::string& SystemLanguage();
    static bool SystemLanguageReceived();

    static void DescribeFields(FieldTable<SystemLanguageIdentifier>& fields);

protected:
    void Start() override { RequestSystemLanguage(); }
};

} // namespace sitework
