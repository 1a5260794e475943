/// The XML of one exchange with a SOAP 1.1 service in the remote-procedure style: a call is an envelope holding one
/// operation element with its named parts; an answer is read back into a small tree of elements, named without their
/// prefixes. Answers are untrusted: a document type declaration is refused (no entities are ever expanded), and the
/// depth and the number of elements are bounded.
///
///     SoapNode call("mc_issue_get");
///     call.Add("issue_id", "42");
///     const std::string xml = WriteSoapCall(kNamespace, call);
///     const SoapNode answer = ReadSoapAnswer(body); // the response element; throws SoapFault for a fault
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

/// The service answered with a fault; the message is its fault string.
class SoapFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SoapNode {
    /// The element's local name.
    std::string name;
    /// The character data of an element without children.
    std::string text;
    std::vector<SoapNode> children;
    /// Written as an empty element with `xsi:nil`, and read from one.
    bool nil = false;

    SoapNode() = default;
    explicit SoapNode(std::string elementName, std::string value = {})
        : name(std::move(elementName)), text(std::move(value)) {}

    /// Appends a child and returns it.
    SoapNode& Add(SoapNode child);
    SoapNode& Add(std::string elementName, std::string value = {});

    /// The first child of that name; nullptr when there is none.
    const SoapNode* Child(std::string_view elementName) const;
    /// The child's text; empty when there is no such child.
    std::string_view ChildText(std::string_view elementName) const;
    /// The child's text as a whole number; `fallback` when it is absent or not a number.
    int ChildInt(std::string_view elementName, int fallback = 0) const;
};

/// At most this deep, and at most this many elements, an answer may be.
inline constexpr int kSoapMaxDepth = 32;
inline constexpr std::size_t kSoapMaxElements = 200000;

/// The envelope of a call: `operation` becomes an element of `serviceNamespace`, its children the call's parts.
std::string WriteSoapCall(std::string_view serviceNamespace, const SoapNode& operation);

/// The first element of the answer's body. Throws `SoapFault` when the body holds a fault, and `std::runtime_error`
/// for a text that is not a well-formed SOAP envelope within the bounds.
SoapNode ReadSoapAnswer(std::string_view xml);

/// `&`, `<`, `>`, `"` and `'` as entities; characters XML cannot carry (controls other than tab and line breaks) are
/// left out.
std::string EscapeXml(std::string_view text);

} // namespace sitework
