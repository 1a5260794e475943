// A set of the 32 layers that game objects lie on.
#include "engine_api/physics/layer_mask.h"

#include "engine/system/build_info.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"

#include <fstream>
#include <map>
#include <sstream>

namespace sitework {
namespace {

// The bounds keep the result fit for the `1u <<` shift in `ReadContent`, which is defined only for
// 0 to 31.
int ReadLayer(const ContentNode& node) {
    return static_cast<int>(detail::ReadInteger(node, 0, kLayerCount - 1));
}

} // namespace

// Reads and parses the file anew on each call, so a caller in a hot path should keep the result. A
// file that cannot be opened gives the same empty answer as a name that is not in it.
std::optional<int> LayerMask::NameToLayer(std::string_view name) {
    const std::filesystem::path file = engine::build_info::ContentDirectory() / "constants" / "layers.yaml";
    std::ifstream stream(file);
    if (!stream) {
        return std::nullopt;
    }
    std::stringstream text;
    text << stream.rdbuf();
    const ContentNode document = ContentNode::Parse(text.str(), file.string());
    if (const ContentNode* entry = document.Find(name)) {
        return ReadLayer(*entry);
    }
    return std::nullopt;
}

void ReadContent(LayerMask& mask, const ContentNode& node) {
    const auto readList = [](const ContentNode& list) {
        LayerMask read;
        for (const ContentNode& item : list.Items()) {
            // Or-ing makes order and repeats irrelevant: [0, 2] and [2, 0, 2] both give 1 | 4 = 5.
            read.bits |= 1u << ReadLayer(item);
        }
        return read;
    };
    if (node.IsMap()) {
        const ContentNode* except = node.Find("except");
        // The dereference below relies on `Fail` not returning.
        if (!except) {
            node.Fail("a layer mask is a list of layers, {except: [...]} or All");
        }
        // The complement of the listed layers: {except: [2]} gives ~4 = 0xFFFFFFFB, the same bits
        // as -5 in the numeric form below.
        mask = ~readList(*except);
    } else if (node.IsList()) {
        mask = readList(node);
    } else if (node.Text() == "All") {
        mask = LayerMask::All();
    } else {
        // Also the signed form of a mask, such as -5 for all but layer 2.
        mask.bits =
            static_cast<std::uint32_t>(detail::ReadInteger(node, std::numeric_limits<std::int32_t>::min(), 0xFFFFFFFF));
    }
}

} // namespace sitework
