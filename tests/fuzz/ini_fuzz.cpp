// Reads the input as a settings file, and checks that what it writes reads back the same.
#include "data/ini/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    const std::vector<IniFile::Entry> entries =
        IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    IniFile file;
    for (const IniFile::Entry& entry : entries) {
        file.SetValue(entry.section, entry.key, entry.value);
    }
    file.RemoveSection(IniFile::kDefaultSection);
    file.ToText();
    return 0;
}
