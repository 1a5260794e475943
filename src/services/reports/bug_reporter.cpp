// The bug-report form's connection to the issue tracker: a session, the project's lists, and issues with attachments.
#include "services/reports/bug_reporter.h"

#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/base64.h"
#include "services/reports/soap_message.h"
#include "services/service_settings.h"
#include "services/web/i_web_transport.h"
#include "services/web/media_type_table.h"
#include "services/web/web_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace sitework {

namespace {

/// The configuration options read: one when the session connects, then the three enumerations of the form.
constexpr std::string_view kConnectOption = "status_enum_string";
// The order is a contract: the position here is the index into `ReporterState::enumerations` and
// the argument of `GetEnumerationList`, so 0 is priority, 1 severity and 2 reproducibility.
constexpr std::string_view kEnumerationOptions[] = {"priority_enum_string", "severity_enum_string",
                                                    "reproducibility_enum_string"};

/// Whom a report may be handed to: the form shows the first list, the tracker gets the account at the same place.
constexpr std::string_view kHandlerNames[BugReporter::kFixedOptionCount] = {
    "",        "Programming", "Physics", "Machines", "Interface", "Art",    "Sound",
    "Music",   "Design",      "Levels",  "Missions", "Economy",   "Texts",  "Saves",
    "Network", "Performance", "Testing", "Build",    "Producer",  "Support"};
// Must stay in step with `kHandlerNames`: place 6 is "Sound" there and "sound" here. Place 0 is
// empty in both and means nobody, which `IssueNode` sends as a nil handler. When a place is added,
// both lists and `kFixedOptionCount` change together, since a list that is too short would be
// filled up with empty entries.
constexpr std::string_view kHandlerAccounts[BugReporter::kFixedOptionCount] = {
    "",        "programming", "physics", "machines", "interface", "art",    "sound",
    "music",   "design",      "levels",  "missions", "economy",   "texts",  "saves",
    "network", "performance", "testing", "build",    "producer",  "support"};

/// The session: where and as whom. The password goes into the calls and nowhere else.
struct Session {
    // The full address of the service as `EndpointAddress` makes it, not the address as it was
    // entered.
    std::string endpoint;
    std::string user;
    std::string password;
};

// Everything that the form and the calls share. `Connect` sets the session first, because its own
// calls need it, and `connected` only once the project is found. The lists outlive `Disconnect`
// and are replaced by the next successful load.
struct ReporterState {
    bool connected = false;
    // -1 while no project is chosen.
    int projectId = -1;
    std::optional<TrackerRef> project;
    std::optional<Session> session;
    // Keyed by field name. `std::less<>` lets `MakeCustomFieldValue` look a name up by
    // `string_view` without building a string.
    std::map<std::string, TrackerRef, std::less<>> customFields;
    std::vector<std::string> categories;
    std::vector<std::string> enumerations[3];
    std::vector<std::string> fixedLists[2];
};
EngineStatic<ReporterState> state;

// The way to the state for all functions here, because it fills the two fixed lists on first use.
// An empty first list serves as the sign that this has not happened yet, and both are filled in
// the same loop so that their places match.
ReporterState& State() {
    ReporterState& s = *state;
    if (s.fixedLists[0].empty()) {
        for (std::size_t i = 0; i < BugReporter::kFixedOptionCount; ++i) {
            s.fixedLists[0].emplace_back(kHandlerNames[i]);
            s.fixedLists[1].emplace_back(kHandlerAccounts[i]);
        }
    }
    return s;
}

// Turns a call without a connection into an exception before anything is sent. The reference
// points into the shared state and ends with `Disconnect` or a new `Connect`, so it must not be
// kept beyond the current operation.
const Session& RequireSession() {
    const ReporterState& s = State();
    if (!s.session) {
        throw WebRequestError("not connected to the issue tracker");
    }
    return *s.session;
}

/// Sends one call and returns the response element's `return` part (the response itself when it has none).
SoapNode Call(const Session& session, SoapNode operation) {
    // The credentials go in front of the operation's own arguments, so callers add only the
    // latter, in the order in which they are to appear in the message.
    std::vector<SoapNode> parts;
    parts.emplace_back("username", session.user);
    parts.emplace_back("password", session.password);
    for (SoapNode& part : operation.children) {
        parts.push_back(std::move(part));
    }
    operation.children = std::move(parts);

    WebRequest request;
    request.method = WebMethod::Post;
    request.url = session.endpoint;
    request.body = WriteSoapCall(BugReporter::kNamespace, operation);
    request.contentType = "text/xml; charset=utf-8";
    request.headers.push_back("SOAPAction: \"\"");
    request.timeoutMs = BugReporter::kTimeoutMs;
    // 16 shifted left by 20 bits is 16,777,216 bytes, or 16 MiB, as the limit for an answer.
    request.maxBytes = 16ull << 20;
    request.trustedCertificate = ServiceSettings::TrustedCertificate();
    // The call waits for the response, so each operation of the reporter holds its thread for up
    // to the timeout.
    const WebResponse response = WebClient::Perform(request);
    if (!response.Succeeded()) {
        // A SOAP service answers a fault with a server error; its fault string says more than the status.
        if (response.failure == WebFailure::Status && !response.body.empty()) {
            // The result is dropped on purpose: the call is made for the exception that a fault
            // raises. If the body holds no fault, the general error below is thrown instead.
            ReadSoapAnswer(response.body);
        }
        throw WebRequestError(
            fmt::format("the issue tracker could not be reached ({}: {})", ToString(response.failure), response.error));
    }
    SoapNode answer = ReadSoapAnswer(response.body);
    for (SoapNode& child : answer.children) {
        if (child.name == "return") {
            // The explicit move is needed because `child` is a reference into `answer`; without it
            // the whole subtree would be copied.
            return std::move(child);
        }
    }
    return answer;
}

SoapNode RefNode(std::string name, const TrackerRef& ref) {
    SoapNode node(std::move(name));
    // An id of 0 counts as unknown and is left out, so the reference goes by name alone. That
    // suits the enumeration values, since `EnumerationNames` keeps only their names.
    if (ref.id != 0) {
        node.Add("id", std::to_string(ref.id));
    }
    node.Add("name", ref.name);
    return node;
}

// A missing element gives a default reference, so `ReadIssue` need not check which parts the
// tracker sent.
TrackerRef ReadRef(const SoapNode* node) {
    if (node == nullptr) {
        return {};
    }
    return {node->ChildInt("id"), std::string(node->ChildText("name"))};
}

// Builds the issue as `mc_issue_add` takes it. The issue's own id is not written, because the
// tracker's answer supplies it. The reporter and the handler go by name only.
SoapNode IssueNode(const TrackerIssue& issue) {
    SoapNode node("issue");
    node.Add(RefNode("project", issue.project));
    node.Add("category", issue.category);
    node.Add(RefNode("priority", issue.priority));
    node.Add(RefNode("severity", issue.severity));
    node.Add(RefNode("reproducibility", issue.reproducibility));
    node.Add("reporter").Add("name", issue.reporter.name);
    // The reference points into the parent's list of children, which may move when another child
    // is added, so the handler is finished before the next `node.Add`.
    SoapNode& handler = node.Add("handler");
    if (!issue.handler.name.empty()) {
        handler.Add("name", issue.handler.name);
    } else {
        handler.nil = true;
    }
    node.Add("summary", issue.summary);
    node.Add("description", issue.description);
    node.Add("steps_to_reproduce", issue.stepsToReproduce);
    node.Add("additional_information", issue.additionalInformation);
    node.Add("date_submitted", issue.dateSubmitted);
    node.Add("os", issue.os);
    if (!issue.platform.empty()) {
        node.Add("platform", issue.platform);
    }
    // Added after the issue's other parts, so nothing more is added to `node` while `fields` is in
    // use. Each item is likewise completed before the next one is added.
    SoapNode& fields = node.Add("custom_fields");
    for (const TrackerCustomFieldValue& value : issue.customFields) {
        SoapNode& item = fields.Add("item");
        item.Add(RefNode("field", value.field));
        item.Add("value", value.value);
    }
    return node;
}

// The counterpart of `IssueNode` for search results. It also reads the id but leaves
// `customFields` empty.
TrackerIssue ReadIssue(const SoapNode& node) {
    TrackerIssue issue;
    issue.id = node.ChildInt("id");
    issue.project = ReadRef(node.Child("project"));
    issue.category = node.ChildText("category");
    issue.priority = ReadRef(node.Child("priority"));
    issue.severity = ReadRef(node.Child("severity"));
    issue.reproducibility = ReadRef(node.Child("reproducibility"));
    if (const SoapNode* reporter = node.Child("reporter")) {
        issue.reporter.name = reporter->ChildText("name");
    }
    if (const SoapNode* handler = node.Child("handler")) {
        issue.handler.name = handler->ChildText("name");
    }
    issue.summary = node.ChildText("summary");
    issue.description = node.ChildText("description");
    issue.stepsToReproduce = node.ChildText("steps_to_reproduce");
    issue.additionalInformation = node.ChildText("additional_information");
    issue.dateSubmitted = node.ChildText("date_submitted");
    issue.os = node.ChildText("os");
    issue.platform = node.ChildText("platform");
    return issue;
}

std::string ReadOption(const Session& session, std::string_view option) {
    SoapNode call("mc_config_get_string");
    call.Add("config_var", std::string(option));
    return Call(session, std::move(call)).text;
}

} // namespace

bool BugReporter::IsConnected() {
    return State().connected;
}

// An address that already ends in the service's file is taken as it is. Otherwise the path is
// appended with exactly one slash ensured before it, so "tracker" and "tracker/" give the same
// endpoint. An empty address would become a bare path, and `Connect` turns it away beforehand.
std::string BugReporter::EndpointAddress(std::string_view address) {
    std::string endpoint(address);
    if (endpoint.ends_with(kEndpointFile)) {
        return endpoint;
    }
    if (!endpoint.ends_with('/')) {
        endpoint += '/';
    }
    return endpoint + std::string(kEndpointPath);
}

// Takes the names out of a list of "number:name" entries: "10:low,20:normal" gives "low" and
// "normal". An entry without a colon is kept whole, one with nothing after the colon is dropped,
// and only the first colon splits, so a name may contain others.
std::vector<std::string> BugReporter::EnumerationNames(std::string_view enumeration) {
    std::vector<std::string> names;
    while (!enumeration.empty()) {
        const std::size_t comma = enumeration.find(',');
        std::string_view entry = enumeration.substr(0, comma);
        if (const std::size_t colon = entry.find(':'); colon != std::string_view::npos) {
            entry = entry.substr(colon + 1);
        }
        if (!entry.empty()) {
            names.emplace_back(entry);
        }
        // Without a further comma the rest becomes empty, which ends the loop.
        enumeration = comma == std::string_view::npos ? std::string_view() : enumeration.substr(comma + 1);
    }
    return names;
}

// Returns an empty string on success and otherwise a message for the player. It makes seven calls
// one after another: the option, the projects, the categories, three enumerations and the custom
// fields. Missing settings are reported before the state is touched, so an existing session
// survives them; any later failure ends disconnected.
std::string BugReporter::Connect(std::string_view user, std::string_view password, std::string_view address,
                                 std::string_view projectName) {
    if (address.empty()) {
        Log::Error("The bug report form has no issue tracker address (setting services.tracker.address)");
        return "No issue tracker address is set.";
    }
    if (projectName.empty()) {
        Log::Error("The bug report form has no issue tracker project (setting services.tracker.project)");
        return "No issue tracker project is set.";
    }
    ReporterState& s = State();
    try {
        s.session = Session{EndpointAddress(address), std::string(user), std::string(password)};
        // The value is not used. The call is there to fail early: an exception at this point leads
        // to the `catch` before any project is looked for.
        ReadOption(*s.session, kConnectOption);
        const SoapNode projects = Call(*s.session, SoapNode("mc_projects_get_user_accessible"));
        const SoapNode* found = nullptr;
        for (const SoapNode& item : projects.children) {
            // The name must match exactly, including upper and lower case.
            if (item.ChildText("name") == projectName) {
                found = &item;
                break;
            }
        }
        if (found == nullptr) {
            Log::Error("The issue tracker has no project \"{}\" that this user may reach", projectName);
            Disconnect();
            return fmt::format("The project \"{}\" was not found, or you may not report to it.", projectName);
        }
        // A project without an id gets -1, the same value as no project.
        s.project = TrackerRef{found->ChildInt("id", -1), std::string(found->ChildText("name"))};
        s.projectId = s.project->id;
        s.connected = true;
        // Comes last because it needs both the session and the project id. If it throws, the
        // `catch` takes back `connected` as well.
        LoadCategories();
        return {};
    } catch (const std::exception& error) {
        Log::Error("Connecting to the issue tracker failed: {}", error.what());
        Disconnect();
        return error.what();
    }
}

// Purely local: nothing is sent to the tracker, and the password is dropped with the session.
// Categories, enumerations and custom fields stay, so a filled list is no sign of a connection;
// `IsConnected` is.
void BugReporter::Disconnect() {
    ReporterState& s = State();
    s.connected = false;
    s.projectId = -1;
    s.project.reset();
    s.session.reset();
}

void BugReporter::LoadCategories() {
    ReporterState& s = State();
    const Session& session = RequireSession();
    SoapNode call("mc_project_get_categories");
    call.Add("project_id", std::to_string(s.projectId));
    const SoapNode categories = Call(session, std::move(call));
    // Cleared only after the answer is there, so a failed call leaves the previous categories in
    // place.
    s.categories.clear();
    for (const SoapNode& item : categories.children) {
        s.categories.push_back(item.text);
    }
    for (std::size_t i = 0; i < std::size(kEnumerationOptions); ++i) {
        s.enumerations[i] = EnumerationNames(ReadOption(session, kEnumerationOptions[i]));
    }
    LoadCustomFields();
}

void BugReporter::LoadCustomFields() {
    ReporterState& s = State();
    // Unlike the categories, the fields are cleared before the call, so after a failure none of an
    // earlier project's fields can be picked.
    s.customFields.clear();
    SoapNode call("mc_project_get_custom_fields");
    call.Add("project_id", std::to_string(s.projectId));
    const SoapNode fields = Call(RequireSession(), std::move(call));
    for (const SoapNode& item : fields.children) {
        TrackerRef field = ReadRef(item.Child("field"));
        if (!field.name.empty()) {
            // The key needs its own copy, because the field with its name is moved into the map.
            // If two fields share a name, the later one wins.
            std::string name = field.name;
            s.customFields.insert_or_assign(std::move(name), std::move(field));
        }
    }
}

// Pairs a value with the field's id and name as the tracker gave them. A name that the current
// project does not have gives `nullopt`, as does any name before the first connection. The value
// itself is not checked.
std::optional<TrackerCustomFieldValue> BugReporter::MakeCustomFieldValue(std::string_view fieldName,
                                                                         std::string_view value) {
    const auto& fields = State().customFields;
    const auto found = fields.find(fieldName);
    if (found == fields.end()) {
        return std::nullopt;
    }
    return TrackerCustomFieldValue{found->second, std::string(value)};
}

// Returns the new issue's id. Like the other calls below, it throws when there is no session or
// the call fails, and the caller has to catch that.
int BugReporter::AddIssue(const TrackerIssue& issue) {
    SoapNode call("mc_issue_add");
    call.Add(IssueNode(issue));
    const SoapNode answer = Call(RequireSession(), std::move(call));
    // The id may be the text of the answer itself, as in "42", or a child called "id"; both forms
    // are read. Text that is no number gives 0.
    return answer.children.empty() ? std::atoi(answer.text.c_str()) : answer.ChildInt("id");
}

// Fetches one page of the current project's issues per call, so a caller who wants all of them has
// to ask page by page.
std::vector<TrackerIssue> BugReporter::SearchIssues(const TrackerFilter& filter, int page, int perPage) {
    SoapNode call("mc_filter_search_issues");
    SoapNode& filterNode = call.Add("filter");
    // Without a connection this would be -1, but `RequireSession` throws before such a message is
    // sent.
    filterNode.Add("project_id").Add("item", std::to_string(State().projectId));
    SoapNode& fields = filterNode.Add("custom_fields");
    for (const TrackerFilterCustomField& field : filter.customFields) {
        SoapNode& item = fields.Add("item");
        item.Add(RefNode("field", field.field));
        SoapNode& values = item.Add("value");
        for (const std::string& value : field.values) {
            values.Add("item", value);
        }
    }
    // `filterNode` and `fields` point into `call`, whose children may move with this addition, so
    // the filter has to be complete by now.
    call.Add("page_number", std::to_string(page));
    call.Add("per_page", std::to_string(perPage));
    const SoapNode answer = Call(RequireSession(), std::move(call));
    std::vector<TrackerIssue> issues;
    for (const SoapNode& item : answer.children) {
        issues.push_back(ReadIssue(item));
    }
    return issues;
}

int BugReporter::AddAttachment(int issueId, std::string_view fileName, std::string_view fileType, ByteSpan bytes) {
    SoapNode call("mc_issue_attachment_add");
    call.Add("issue_id", std::to_string(issueId));
    call.Add("name", std::string(fileName));
    // Both "png" and ".png" become ".png", the form in which the media type is looked up.
    const std::string extension = fileType.starts_with('.') ? std::string(fileType) : "." + std::string(fileType);
    call.Add("file_type", std::string(MediaTypeTable::GetMediaType(extension)));
    // Base64 turns every 3 bytes into 4 characters, so a 3 MB file adds about 4 MB to the message,
    // which is built in memory as a whole.
    call.Add("content", EncodeBase64(bytes));
    const SoapNode answer = Call(RequireSession(), std::move(call));
    return std::atoi(answer.text.c_str());
}

const std::map<std::string, TrackerRef, std::less<>>& BugReporter::GetCustomFields() {
    return State().customFields;
}

// Returns the project's categories. The reference stays tied to the shared state, so its contents
// change with the next `LoadCategories`.
const std::vector<std::string>& BugReporter::GetOptionList() {
    return State().categories;
}

const std::vector<std::string>& BugReporter::GetEnumerationList(int index) {
    // An index out of range is moved to the nearest list instead of failing: -1 gives the
    // priorities and 7 the reproducibilities.
    return State().enumerations[std::clamp(index, 0, 2)];
}

// 0 or less gives the names to show and 1 or more the accounts; the place chosen in the first list
// is the place to read in the second.
const std::vector<std::string>& BugReporter::GetFixedOptionList(int index) {
    return State().fixedLists[std::clamp(index, 0, 1)];
}

int BugReporter::GetProjectId() {
    return State().projectId;
}

} // namespace sitework
