/// The cloud document store that the slots' cloud copies live in: a folder that the player picks in the options
/// (off until then). A folder that a sync tool mirrors between computers makes it a real cloud copy. Documents are
/// written whole and atomically; a write is confirmed, and a change that the sync tool brings is told, through the
/// store's notification, on the main thread in a later frame.
#pragma once

#include "foundation/io/bytes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

struct CloudDocument {
    std::string name;
    /// Whether the document is on this computer; a folder's always are.
    bool downloaded = true;
};

class CloudDocumentStore {
public:
    using Listener = std::function<void(const std::vector<CloudDocument>&)>;
    /// The folder that a cloud copy is switched on with when none was chosen.
    static constexpr std::string_view kDefaultFolder = "~/Sitework cloud";

    /// The player's folder, from the settings; a name that is not absolute lies in the data folder, and `~/` is
    /// the home folder.
    static std::filesystem::path Folder();
    /// Whether a folder is set and can be used (it is made when missing).
    static bool IsAvailable();
    /// Whether the player keeps a cloud folder at all, reachable or not.
    static bool IsSet();

    static bool Exists(std::string_view name);
    static bool IsDownloaded(std::string_view name);
    /// Accepted when the document was written; the notification follows.
    static bool Write(std::string_view name, ByteSpan bytes);
    static std::optional<Bytes> Read(std::string_view name);
    static void Delete(std::string_view name);

    /// The one listener of the notifications; a second call replaces it.
    static void SetListener(Listener listener);
    /// Tells of documents that changed in the folder since it last looked, other than by this store's own writes.
    /// Main thread.
    static void Poll();

private:
    static void Notify(std::vector<CloudDocument> documents);
};

} // namespace sitework
