/*
 * Checks how typed settings get into an INI file and back. The fixture points the static settings
 * store at a file in a temporary folder, the tests write values or whole objects through it, and
 * the raw file text shows what was kept. Object saving compares each described field with its
 * default, so the defaults listed in the description decide what reaches the file.
 */
#include "data/ini/ini_settings.h"
#include "engine_api/system/engine_static.h"
#include "foundation/io/whole_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

struct CameraSettings {
    float distance = 12.0f;
    bool invert = false;
    std::string name;
    std::vector<int> presets = {1, 2};

    static void DescribeIniSettings(IniSettingFields<CameraSettings>& fields) {
        fields.Add("Camera", "distance", &CameraSettings::distance, {12.0f});
        fields.Add("Camera", "invert", &CameraSettings::invert, {false});
        fields.Add("Camera", "name", &CameraSettings::name, {});
        fields.Add("Camera", "presets", &CameraSettings::presets, {1, 2});
    }
};

class IniSettingsTest : public testing::Test {
protected:
    // The base folder is declared before the path built from it, so both are ready when this body
    // runs.
    IniSettingsTest() { IniSettings::UseFile(path); }
    ~IniSettingsTest() override { ResetEngineStatics(); }

    std::string Stored() const { return std::string(AsText(ReadFile(path))); }

    test::TemporaryDirectory folder;
    std::filesystem::path path = folder.Path() / "settings.ini";
};

TEST_F(IniSettingsTest, StoresTypedValuesInTheInvariantForm) {
    IniSettings::SetFloat("A", "f", 1.5f);
    IniSettings::SetBool("A", "b", true);
    IniSettings::SetInt("A", "i", -3);
    IniSettings::SetString("A", "s", "kept");
    IniSettings::SetString("A", "s", "");
    IniSettings::Save();
    // The empty string written to s after "kept" changed nothing, so the old value is still in the
    // file.
    EXPECT_EQ(Stored(), "[A]\nf=1.5\nb=True\ni=-3\ns=kept\n\n");
    EXPECT_EQ(IniSettings::GetFloat("A", "f", 0), 1.5f);
    EXPECT_TRUE(IniSettings::GetBool("A", "b", false));
    EXPECT_EQ(IniSettings::GetInt("A", "missing", 7), 7);
    EXPECT_THROW(IniSettings::GetInt("A", "s", 0), FormatError);
    EXPECT_EQ(IniSettings::FloatText(1e-10f), "1e-10");
}

TEST_F(IniSettingsTest, ObjectsKeepOnlyWhatDiffersFromTheirDefaults) {
    CameraSettings settings;
    IniSettings::SaveObject(settings);
    // The file must exist even so, since file_size throws for a missing one.
    EXPECT_FALSE(std::filesystem::file_size(path)) << "nothing differed, nothing was saved";

    settings.distance = 20;
    settings.presets = {5, 6, 7};
    settings.name = "wide";
    IniSettings::SaveObject(settings);
    EXPECT_EQ(Stored(), "[Camera]\ndistance=20\nname=wide\npresets.Count=3\npresets.0=5\npresets.1=6\npresets.2=7\n\n");

    CameraSettings loaded;
    // Emptied first, so the three presets found below can only come from the file.
    loaded.presets.clear();
    IniSettings::LoadObject(loaded);
    EXPECT_EQ(loaded.distance, 20);
    EXPECT_EQ(loaded.presets, (std::vector{5, 6, 7}));
    EXPECT_EQ(loaded.name, "wide");

    settings.presets = {1, 2};
    IniSettings::SaveObject(settings);
    // Back at its default {1, 2}, the list loses its count line as well as its element lines.
    EXPECT_EQ(Stored(), "[Camera]\ndistance=20\nname=wide\n\n");

    IniSettings::SetInt("Camera", "presets.Count", 1'000'000'000);
    EXPECT_THROW(IniSettings::LoadObject(loaded), FormatError);
    // The last save removed presets.0 and presets.1, so a count of 2 now promises elements that
    // are not there.
    IniSettings::SetInt("Camera", "presets.Count", 2);
    EXPECT_THROW(IniSettings::LoadObject(loaded), FormatError) << "an element is missing";
}

static_assert(IniSettings::IsSupportedType<float> && !IniSettings::IsSupportedType<double>);

} // namespace

} // namespace sitework
