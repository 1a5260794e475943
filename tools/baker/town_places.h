/// The prefab of a town's places, which the world step bakes once the town is built: its spots must keep off what
/// the town builds.
#pragma once

#include "engine_api/resources/content_node.h"
#include "world/streaming/collider_proxy_record.h"

#include <span>
#include <string>

namespace sitework::baker {

/// The prefab of the town's places for the location manager, in the words of the scene files, from the town's
/// description and its file name; no spot stands on one of the town's solid boxes `solids`.
std::string LocationsPrefab(const ContentNode& document, const std::string& sourceName,
                            std::span<const ColliderProxyRecord> solids);

} // namespace sitework::baker
