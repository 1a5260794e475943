/// A tree of groups, each with a level in decibels, through which sources play. Read from a `.mixer.yaml` file.
#pragma once

#include "engine_api/resources/asset.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class AudioMixer;
class ContentNode;

/// Names one group of a mixer. Content writes the mixer's path and the group's name: "audio/game/Machines".
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;

    explicit operator bool() const { return mixer != nullptr; }
    std::string_view Name() const;
    /// The factor of this group and all above it; 1 for no group.
    float Gain() const;

    bool operator==(const AudioMixerGroup&) const = default;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::shared_ptr<const AudioMixer> mixer, std::size_t index)
        : mixer(std::move(mixer)), index(index) {}

    std::shared_ptr<const AudioMixer> mixer;
    std::size_t index = 0;
};

void ReadContent(AudioMixerGroup& value, const ContentNode& node);

/// A level for every group of one mixer.
struct AudioMixerSnapshot {
    std::string name;
    std::vector<float> levels;
};

class AudioMixer final : public Asset, public std::enable_shared_from_this<AudioMixer> {
public:
    struct WeightedSnapshot {
        const AudioMixerSnapshot& snapshot;
        float weight;
    };

    /// Starts at its first snapshot.
    explicit AudioMixer(const ContentNode& document);

    /// Unset when there is none of that name.
    AudioMixerGroup FindGroup(std::string_view name) const;
    /// Lives as long as the mixer; null when there is none of that name.
    const AudioMixerSnapshot* FindSnapshot(std::string_view name) const;

    /// The level of the group that exposes `parameter`; 0 when none does.
    float GetFloat(std::string_view parameter) const;
    /// From now on snapshots leave that level alone. False when no group exposes `parameter`.
    bool SetFloat(std::string_view parameter, float decibels);

    /// Sets the levels, at once, to the weighted mean of some of this mixer's snapshots.
    void BlendSnapshots(std::initializer_list<WeightedSnapshot> blend);

private:
    friend class AudioMixerGroup;

    struct Group {
        std::string name;
        std::string parameter;
        /// Always earlier in the list.
        std::optional<std::size_t> parent;
        float level = 0;
        bool setByGame = false;
        float gain = 1;
    };

    void ReadGroups(const ContentNode& node, std::optional<std::size_t> parent);
    AudioMixerSnapshot ReadSnapshot(const ContentNode& node) const;
    std::optional<std::size_t> IndexOf(std::string Group::* key, std::string_view value) const;
    void RefreshGains();

    std::vector<Group> groups;
    std::vector<AudioMixerSnapshot> snapshots;
};

} // namespace sitework
