// The XML of one SOAP exchange: calls written as envelopes, answers read into small element trees with bounds.
#include "services/reports/soap_message.h"

#include <expat.h>
#include <fmt/format.h>

#include <charconv>
#include <memory>

namespace sitework {

namespace {

// Writes a call tree as envelope text and reads an answer back into the same kind of tree through
// expat's callbacks. For an answer, ReadSoapAnswer sets up the parser and a TreeBuilder, whose
// handlers grow the tree along a stack of open elements and stop the parse at a broken bound. Only
// after a successful parse is the tree searched for envelope, body and fault. Names read are cut
// to their local part, so lookups ignore namespaces; element names written go out as given,
// without escaping.
std::string_view LocalName(std::string_view qualified) {
    // Expat hands names as "namespace-uri|local" when namespaces are on; without them a prefix may remain.
    const std::size_t bar = qualified.find_last_of("|:");
    // For "urn:a|Body" the last match is the bar, not the colon inside the namespace, which leaves
    // "Body".
    return bar == std::string_view::npos ? qualified : qualified.substr(bar + 1);
}

void WriteNode(std::string& out, const SoapNode& node) {
    if (node.nil) {
        fmt::format_to(std::back_inserter(out), "<{} xsi:nil=\"true\"/>", node.name);
        return;
    }
    fmt::format_to(std::back_inserter(out), "<{}>", node.name);
    // Text is written only for an element without children, the same rule OnEnd applies when
    // reading.
    if (node.children.empty()) {
        out += EscapeXml(node.text);
    }
    for (const SoapNode& child : node.children) {
        WriteNode(out, child);
    }
    fmt::format_to(std::back_inserter(out), "</{}>", node.name);
}

/// Builds the tree while expat walks the text.
struct TreeBuilder {
    SoapNode root{"#document"};
    // The path from the root to the element being read. It starts with the root, so the first
    // element has a parent to join; as it points into this object, a builder must not be copied or
    // moved.
    std::vector<SoapNode*> open{&root};
    std::size_t elements = 0;
    std::string error;
    XML_Parser parser = nullptr;

    // Only the first reason is kept; the parser cannot be resumed after this stop.
    void Fail(std::string why) {
        if (error.empty()) {
            error = std::move(why);
        }
        XML_StopParser(parser, XML_FALSE);
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& self = *static_cast<TreeBuilder*>(data);
        // The stack counts the document root too: at size 32 the 32nd level is still accepted, at
        // 33 the next one fails.
        if (static_cast<int>(self.open.size()) > kSoapMaxDepth) {
            self.Fail("the answer is nested too deeply");
            return;
        }
        if (++self.elements > kSoapMaxElements) {
            self.Fail("the answer holds too many elements");
            return;
        }
        SoapNode& node = self.open.back()->Add(SoapNode(std::string(LocalName(name))));
        for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
            if (LocalName(attribute[0]) == "nil") {
                const std::string_view value = attribute[1];
                node.nil = value == "true" || value == "1";
            }
        }
        // The pointer stays good while the element is open: siblings, which could move it within
        // its parent's vector, are added only after OnEnd has taken it off the stack.
        self.open.push_back(&node);
    }

    static void OnEnd(void* data, const XML_Char*) {
        auto& self = *static_cast<TreeBuilder*>(data);
        SoapNode& node = *self.open.back();
        if (!node.children.empty()) {
            node.text.clear(); // the white space between child elements
        }
        self.open.pop_back();
    }

    static void OnText(void* data, const XML_Char* text, int length) {
        auto& self = *static_cast<TreeBuilder*>(data);
        // Expat may deliver one run of text in several calls, hence the appending.
        self.open.back()->text.append(text, static_cast<std::size_t>(length));
    }

    static void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<TreeBuilder*>(data)->Fail("the answer declares a document type");
    }
};

const SoapNode* FindByName(const SoapNode& node, std::string_view name) {
    for (const SoapNode& child : node.children) {
        if (child.name == name) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

// The reference lasts until the next child is added here, which may move the vector's elements.
SoapNode& SoapNode::Add(SoapNode child) {
    return children.emplace_back(std::move(child));
}

SoapNode& SoapNode::Add(std::string elementName, std::string value) {
    return Add(SoapNode(std::move(elementName), std::move(value)));
}

const SoapNode* SoapNode::Child(std::string_view elementName) const {
    return FindByName(*this, elementName);
}

std::string_view SoapNode::ChildText(std::string_view elementName) const {
    const SoapNode* child = Child(elementName);
    // A view into the child, valid only while that node lives unchanged.
    return child != nullptr ? std::string_view(child->text) : std::string_view();
}

int SoapNode::ChildInt(std::string_view elementName, int fallback) const {
    const std::string_view text = ChildText(elementName);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "42" gives 42, while "42x", " 42", an empty text
    // and a value too large for int give the fallback.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // The cast keeps UTF-8 text: where char is signed, bytes from 0x80 up would compare as
            // negative and be dropped.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                out += c;
            }
        }
    }
    return out;
}

std::string WriteSoapCall(std::string_view serviceNamespace, const SoapNode& operation) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                      "<SOAP-ENV:Body>";
    // Only the operation element carries the ns1 prefix; its parts go out unprefixed. Its own text
    // and nil flag are not written.
    fmt::format_to(std::back_inserter(out), "<ns1:{} xmlns:ns1=\"{}\">", operation.name, EscapeXml(serviceNamespace));
    for (const SoapNode& part : operation.children) {
        WriteNode(out, part);
    }
    fmt::format_to(std::back_inserter(out), "</ns1:{}></SOAP-ENV:Body></SOAP-ENV:Envelope>", operation.name);
    return out;
}

SoapNode ReadSoapAnswer(std::string_view xml) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS("UTF-8", '|'), &XML_ParserFree);
    if (!parser) {
        throw std::runtime_error("the XML reader could not be made");
    }
    TreeBuilder builder;
    builder.parser = parser.get();
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::OnStart, &TreeBuilder::OnEnd);
    XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::OnText);
    XML_SetStartDoctypeDeclHandler(parser.get(), &TreeBuilder::OnDoctype);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    const bool parsed = XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // Looked at before the parse result, since stopping the parser also makes the parse fail and
    // expat's message would hide the reason.
    if (!builder.error.empty()) {
        throw std::runtime_error(builder.error);
    }
    if (!parsed) {
        throw std::runtime_error(fmt::format("the answer is not XML ({}, line {})",
                                             XML_ErrorString(XML_GetErrorCode(parser.get())),
                                             XML_GetCurrentLineNumber(parser.get())));
    }
    const SoapNode* envelope = builder.root.Child("Envelope");
    const SoapNode* body = envelope != nullptr ? envelope->Child("Body") : nullptr;
    if (body == nullptr || body->children.empty()) {
        throw std::runtime_error("the answer is not a SOAP envelope with a body");
    }
    const SoapNode& first = body->children.front();
    if (first.name == "Fault") {
        const std::string_view message = first.ChildText("faultstring");
        throw SoapFault(message.empty() ? std::string("the service answered with a fault") : std::string(message));
    }
    // Returned as a copy, because the tree dies with the builder.
    return first;
}

} // namespace sitework
