// A tree of groups, each with a level in decibels, through which sources play.
#include "engine_api/audio/audio_mixer.h"

#include "engine/audio/decibels.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/resources.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {
namespace {

// Reads a mixer document into a flat list of groups, parents ahead of their children, and keeps
// for each the linear gain multiplied down from its root. Levels come from the document, from
// blends of snapshots, or from the game by parameter, and one set by the game is left alone by
// later blends. Every change of level ends in RefreshGains, and group handles look up the result
// by mixer and index.
std::shared_ptr<Asset> ReadMixer(const ContentNode& document) {
    return std::make_shared<AudioMixer>(document);
}

} // namespace

std::string_view AudioMixerGroup::Name() const {
    return mixer ? mixer->groups[index].name : std::string_view();
}

float AudioMixerGroup::Gain() const {
    // Without a mixer the gain is 1, which leaves the level unchanged.
    return mixer ? mixer->groups[index].gain : 1.0f;
}

void ReadContent(AudioMixerGroup& value, const ContentNode& node) {
    value = {};
    if (node.IsEmpty()) {
        return;
    }
    const std::string_view path = node.Text();
    // The last slash parts mixer from group: "sound/main/engine" is group "engine" of mixer
    // "sound/main". A group name therefore can't contain a slash.
    const std::size_t slash = path.rfind('/');
    if (const auto mixer = Resources::Load<AudioMixer>(path.substr(0, slash))) {
        value = mixer->FindGroup(path.substr(slash + 1));
    }
    // Catches both a mixer that didn't load and a group it doesn't have.
    if (!value) {
        node.Fail(fmt::format("'{}' is not a mixer followed by one of its groups", path));
    }
}

AudioMixer::AudioMixer(const ContentNode& document) {
    document.ExpectKeys({"groups", "snapshots"});
    ReadGroups(document["groups"], std::nullopt);
    if (const ContentNode* list = document.Find("snapshots")) {
        for (const ContentNode& entry : list->Entries()) {
            snapshots.push_back(ReadSnapshot(entry));
        }
    }
    if (!snapshots.empty()) {
        // The first snapshot is the starting state and replaces the groups' own levels.
        BlendSnapshots({{snapshots.front(), 1}});
    }
    RefreshGains();
}

void AudioMixer::ReadGroups(const ContentNode& node, std::optional<std::size_t> parent) {
    for (const ContentNode& entry : node.Entries()) {
        entry.ExpectKeys({"level", "parameter", "groups"});
        Group group{entry.Key(), entry.Get<std::string>("parameter", ""), parent, entry.Get("level", 0.0f)};
        // Names are unique over the whole tree, not just among siblings. Groups without a
        // parameter don't clash, as IndexOf never finds an empty value.
        if (IndexOf(&Group::name, group.name) || IndexOf(&Group::parameter, group.parameter)) {
            entry.Fail("another group has this name or this parameter");
        }
        groups.push_back(std::move(group));
        if (const ContentNode* children = entry.Find("groups")) {
            // The group just added is last in the list, so its index is the parent. An index stays
            // good while the vector grows; a pointer wouldn't.
            ReadGroups(*children, groups.size() - 1);
        }
    }
}

AudioMixerSnapshot AudioMixer::ReadSnapshot(const ContentNode& node) const {
    AudioMixerSnapshot snapshot{node.Key(), {}};
    for (const Group& group : groups) {
        // Groups the snapshot doesn't mention keep the document's level, so the groups must have
        // been read first. Levels line up with groups by index.
        snapshot.levels.push_back(group.level);
    }
    for (const ContentNode& entry : node.Entries()) {
        const auto index = IndexOf(&Group::name, entry.Key());
        if (!index) {
            entry.Fail(fmt::format("the mixer has no group '{}'", entry.Key()));
        }
        snapshot.levels[*index] = entry.As<float>();
    }
    return snapshot;
}

std::optional<std::size_t> AudioMixer::IndexOf(std::string Group::* key, std::string_view value) const {
    const auto found = std::ranges::find(groups, value, key);
    if (value.empty() || found == groups.end()) {
        return std::nullopt;
    }
    return found - groups.begin();
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) const {
    const auto index = IndexOf(&Group::name, name);
    // Needs a mixer owned by a shared_ptr, as ReadMixer makes it, so this can't be called from the
    // constructor.
    return index ? AudioMixerGroup(shared_from_this(), *index) : AudioMixerGroup();
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    const auto found = std::ranges::find(snapshots, name, &AudioMixerSnapshot::name);
    return found == snapshots.end() ? nullptr : &*found;
}

float AudioMixer::GetFloat(std::string_view parameter) const {
    const auto index = IndexOf(&Group::parameter, parameter);
    // The group's own level, without its parents'. An unknown parameter also gives 0, which is a
    // valid level.
    return index ? groups[*index].level : 0.0f;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const auto index = IndexOf(&Group::parameter, parameter);
    if (index) {
        groups[*index].level = decibels;
        groups[*index].setByGame = true;
        RefreshGains();
    }
    return index.has_value();
}

void AudioMixer::BlendSnapshots(std::initializer_list<WeightedSnapshot> blend) {
    for (std::size_t index = 0; index < groups.size(); ++index) {
        float sum = 0;
        float totalWeight = 0;
        for (const auto& [snapshot, weight] : blend) {
            sum += snapshot.levels.at(index) * weight;
            totalWeight += weight;
        }
        if (!groups[index].setByGame && totalWeight > 0) {
            // A weighted mean in decibels, so weights needn't add up to 1: -10 at weight 1 and 0
            // at weight 3 give -2.5. A total weight of 0 changes nothing.
            groups[index].level = sum / totalWeight;
        }
    }
    RefreshGains();
}

void AudioMixer::RefreshGains() {
    for (Group& group : groups) {
        // One pass is enough because a parent always comes earlier in the list, so its gain is
        // already new.
        group.gain = engine::DecibelsToGain(group.level) * (group.parent ? groups[*group.parent].gain : 1.0f);
    }
}

SITEWORK_REGISTER(AssetLoader::ForYaml<AudioMixer>(".mixer.yaml", &ReadMixer));

} // namespace sitework
