/// How a kind of file becomes an asset. A loader reports a bad file by throwing. For source files only.
///
///     SITEWORK_REGISTER(AssetLoader::ForYaml<Material>(".material.yaml", &ReadMaterial));
///     SITEWORK_REGISTER(AssetLoader::ForFile<Texture2D>(".png", &ReadPng));
///     SITEWORK_DATA_ASSET(FleetData, ".fleet.yaml");
#pragma once

#include "engine_api/resources/field_table.h"

#include <filesystem>
#include <functional>

namespace sitework {

struct AssetLoader {
    using YamlReader = std::function<std::shared_ptr<Asset>(const ContentNode& document)>;
    using FileReader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file)>;

    const std::type_info* type = nullptr;
    std::string_view suffix;
    YamlReader readYaml;
    FileReader readFile;
    bool isCollection = false;

    /// The first YAML loader of a type also reads assets that are written in place in a field.
    template <class T>
    static bool ForYaml(std::string_view suffix, YamlReader read) {
        return Register({&typeid(T), suffix, std::move(read)});
    }

    /// A file that maps names to assets: entry "back" of "ui/common<suffix>" has the path "ui/common/back".
    template <class T>
    static bool ForYamlCollection(std::string_view suffix, YamlReader readEntry) {
        return Register({&typeid(T), suffix, std::move(readEntry), {}, true});
    }

    template <class T>
    static bool ForFile(std::string_view suffix, FileReader read) {
        return Register({&typeid(T), suffix, {}, std::move(read)});
    }

    /// Tells the content check of a kind of file that is no asset (an include, an input of the baker).
    static bool ForOtherFile(std::string_view suffix) { return Register({nullptr, suffix}); }

    template <class T>
    static std::shared_ptr<Asset> ReadFields(const ContentNode& document) {
        auto asset = std::make_shared<T>();
        ReadInto(*asset, document);
        return asset;
    }

    static bool Register(AssetLoader loader);
};

/// An asset that is nothing but its content fields.
#define SITEWORK_DATA_ASSET(Class, suffix)                                                                             \
    SITEWORK_REGISTER(::sitework::AssetLoader::ForYaml<Class>(suffix, &::sitework::AssetLoader::ReadFields<Class>))

} // namespace sitework
