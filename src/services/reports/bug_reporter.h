/// The connection of the developer bug-report form to an issue tracker that speaks the tracker's published SOAP
/// interface: a session for a user on a tracker address, the project found by name, the project's categories, three
/// of the tracker's configured enumerations and its custom fields for the form's choice lists; then issues added,
/// searched and given attachments. Every call waits for its answer on the calling thread (the main thread), at most
/// `kTimeoutMs`, and goes over verified HTTPS only. The password is handed to the session alone: it is written to no
/// log line and no returned text.
///
///     if (const std::string error = BugReporter::Connect(user, password, address, "Sitework"); !error.empty()) {...}
///     const int id = BugReporter::AddIssue(issue);
///     BugReporter::AddAttachment(id, "screenshot_0.jpg", "jpg", jpegBytes);
#pragma once

#include "foundation/io/bytes.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

/// A reference to a tracker object: a project, a custom field, an enumeration value.
struct TrackerRef {
    int id = 0;
    std::string name;
};

struct TrackerAccount {
    std::string name;
};

struct TrackerCustomFieldValue {
    TrackerRef field;
    std::string value;
};

/// An issue as the tracker's interface defines it, with the fields the form fills.
struct TrackerIssue {
    int id = 0;
    TrackerRef project;
    std::string category;
    TrackerRef priority;
    TrackerRef severity;
    TrackerRef reproducibility;
    TrackerAccount reporter;
    TrackerAccount handler;
    std::string summary;
    std::string description;
    std::string stepsToReproduce;
    std::string additionalInformation;
    /// ISO 8601, local time with its offset.
    std::string dateSubmitted;
    std::string os;
    std::string platform;
    std::vector<TrackerCustomFieldValue> customFields;
};

/// Matches issues whose custom field holds one of the values.
struct TrackerFilterCustomField {
    TrackerRef field;
    std::vector<std::string> values;
};

struct TrackerFilter {
    std::vector<TrackerFilterCustomField> customFields;
};

class BugReporter {
public:
    static constexpr int kTimeoutMs = 7000;
    /// The file name the tracker's interface is served under, and its path below the tracker's address.
    static constexpr std::string_view kEndpointFile = "mantisconnect.php";
    static constexpr std::string_view kEndpointPath = "api/soap/mantisconnect.php";
    /// The namespace of the interface's operations and types.
    static constexpr std::string_view kNamespace = "http://futureware.biz/mantisconnect";
    /// Entries in each of the two fixed option lists; the first is empty.
    static constexpr std::size_t kFixedOptionCount = 20;

    static bool IsConnected();
    /// Opens the session and loads the lists. Returns an error text, empty on success; on failure the state is not
    /// connected.
    static std::string Connect(std::string_view user, std::string_view password, std::string_view address,
                               std::string_view projectName);
    static void Disconnect();

    static void LoadCategories();
    static void LoadCustomFields();
    /// A value for a custom field of the project; none when the project defines no field of that name.
    static std::optional<TrackerCustomFieldValue> MakeCustomFieldValue(std::string_view fieldName,
                                                                       std::string_view value);
    /// The new issue's id. These and the search throw `SoapFault` or `WebRequestError` as the tracker fails.
    static int AddIssue(const TrackerIssue& issue);
    static std::vector<TrackerIssue> SearchIssues(const TrackerFilter& filter, int page, int perPage);
    /// `fileType` is the file's extension; it goes as a media type. Returns the attachment's id.
    static int AddAttachment(int issueId, std::string_view fileName, std::string_view fileType, ByteSpan bytes);

    static const std::map<std::string, TrackerRef, std::less<>>& GetCustomFields();
    /// Option list 1: the project's categories.
    static const std::vector<std::string>& GetOptionList();
    /// Option lists 2 to 4: the names of the tracker's priority, severity and reproducibility values.
    static const std::vector<std::string>& GetEnumerationList(int index);
    /// Option lists 5 and 6: the form's people to hand an issue to, and their accounts at the same places.
    static const std::vector<std::string>& GetFixedOptionList(int index);
    static int GetProjectId();

    /// The address of the interface for a tracker's address (the endpoint appended unless it is already there).
    static std::string EndpointAddress(std::string_view address);
    /// The value names of a configured enumeration such as "10:low,20:normal".
    static std::vector<std::string> EnumerationNames(std::string_view enumeration);
};

} // namespace sitework
