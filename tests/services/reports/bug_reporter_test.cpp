/*
 * Tests the issue tracker client against a fake tracker on the loopback address, along with
 * address building, list parsing and the SOAP reader and writer on their own. The client keeps its
 * connection in static state: a test connects first, which also loads the project's lists, and
 * then adds issues or searches. The fake records the calls it receives, so a test can check both
 * what the client returned and what it sent. Connecting reports trouble as a text, while the later
 * calls throw.
 */
#include "foundation/io/base64.h"
#include "services/reports/bug_reporter.h"
#include "services/reports/fake_tracker.h"
#include "services/reports/soap_message.h"
#include "services/web/i_web_transport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <mutex>

namespace sitework {
namespace {

/// A test against the loopback tracker.
class BugReporterTest : public ::testing::Test {
protected:
    // The connection is static and would otherwise carry over into the next test. This body runs
    // before the members are destroyed, so the tracker is still up.
    ~BugReporterTest() override { BugReporter::Disconnect(); }

    // The defaults are the project and password that the fake accepts. The result is an error
    // text, empty on success.
    std::string Connect(std::string_view project = "Sitework", std::string_view password = "secret") {
        return BugReporter::Connect("tester", password, tracker.Address(), project);
    }
    SoapNode LastCall() { return tracker.LastCall(); }

    test::FakeTracker tracker;
};

TEST(BugReporterAddressTest, TheEndpointIsAppendedOnlyWhereItIsMissing) {
    const struct {
        std::string_view address, endpoint;
    } cases[] = {
        {"https://t.example/api/soap/mantisconnect.php", "https://t.example/api/soap/mantisconnect.php"},
        {"https://t.example/bugs/", "https://t.example/bugs/api/soap/mantisconnect.php"},
        {"https://t.example/bugs", "https://t.example/bugs/api/soap/mantisconnect.php"},
    };
    // "bugs/" and "bugs" must lead to the same endpoint: the slash is added where it is missing
    // and not doubled where it is there.
    for (const auto& c : cases) {
        EXPECT_EQ(BugReporter::EndpointAddress(c.address), c.endpoint) << c.address;
    }
    // Entries are split at commas and the name is what follows the colon. The empty entry and the
    // nameless 30 are dropped, which leaves two names of four entries.
    EXPECT_EQ(BugReporter::EnumerationNames("10:none,20:low,,30:"), (std::vector<std::string>{"none", "low"}));
}

TEST_F(BugReporterTest, ConnectingFindsTheProjectAndLoadsItsLists) {
    ASSERT_EQ(Connect(), "");
    EXPECT_TRUE(BugReporter::IsConnected());
    // The fake lists project 3, "Other", ahead of 7, "Sitework", so the id has to be found by name
    // and not by position.
    EXPECT_EQ(BugReporter::GetProjectId(), 7);
    EXPECT_EQ(BugReporter::GetOptionList(), (std::vector<std::string>{"General", "Machines", "Missions", "Interface"}));
    // List 0 holds the priorities, list 1 the severities and list 2 the names of the third setting
    // that the client asks for.
    EXPECT_EQ(BugReporter::GetEnumerationList(0), (std::vector<std::string>{"none", "low", "high"}));
    EXPECT_EQ(BugReporter::GetEnumerationList(1), (std::vector<std::string>{"feature", "minor", "crash"}));
    EXPECT_EQ(BugReporter::GetEnumerationList(2), (std::vector<std::string>{"always", "sometimes"}));
    // Stops here on a wrong size, before front() is called on a list that might be empty.
    ASSERT_EQ(BugReporter::GetFixedOptionList(0).size(), BugReporter::kFixedOptionCount);
    EXPECT_EQ(BugReporter::GetFixedOptionList(0).front(), "");
    EXPECT_EQ(BugReporter::GetFixedOptionList(1).front(), "");

    const auto machine = BugReporter::MakeCustomFieldValue("Machine", "Crane truck");
    ASSERT_TRUE(machine.has_value());
    EXPECT_EQ(machine->field.id, 4);
    EXPECT_EQ(machine->value, "Crane truck");
    // "Tile" is not among the fields the fake lists, Machine and Version, so there is no id to
    // attach the value to.
    EXPECT_FALSE(BugReporter::MakeCustomFieldValue("Tile", "1;2").has_value());
}

TEST_F(BugReporterTest, AFailedConnectionSaysWhyAndLeavesItUnconnected) {
    EXPECT_EQ(BugReporter::Connect("tester", "secret", "", "Sitework"), "No issue tracker address is set.");
    EXPECT_EQ(BugReporter::Connect("tester", "secret", tracker.Address(), ""), "No issue tracker project is set.");
    EXPECT_EQ(Connect("Elsewhere"), "The project \"Elsewhere\" was not found, or you may not report to it.");
    EXPECT_FALSE(BugReporter::IsConnected());
    // -1 stands for no project, so a failed attempt must not leave an id behind.
    EXPECT_EQ(BugReporter::GetProjectId(), -1);

    const std::string wrongPassword = Connect("Sitework", "guess");
    EXPECT_EQ(wrongPassword, "Access denied");
    EXPECT_EQ(wrongPassword.find("guess"), std::string::npos);
    EXPECT_FALSE(BugReporter::IsConnected());
    // AddIssue returns an id and has no room for an error text, so a missing connection is thrown.
    EXPECT_THROW(BugReporter::AddIssue({}), WebRequestError);
}

TEST_F(BugReporterTest, AnIssueGoesWithItsFieldsAndItsAttachmentsAsBase64) {
    ASSERT_EQ(Connect(), "");
    TrackerIssue issue;
    issue.project = {7, "Sitework"};
    issue.category = "Machines";
    issue.priority.name = "high";
    issue.reporter.name = "tester";
    // The angle brackets here and the ampersand below are XML markup characters; they come back
    // unchanged only if they are escaped on the way out.
    issue.summary = "Hook <stuck>";
    issue.description = "At the quarry & the yard";
    // The optional can be dereferenced because connecting has loaded the "Machine" field.
    issue.customFields.push_back(*BugReporter::MakeCustomFieldValue("Machine", "Crane truck"));
    EXPECT_EQ(BugReporter::AddIssue(issue), 812);

    // A named copy, since sentIssue points into it and must not outlive it.
    const SoapNode sent = LastCall();
    const SoapNode* sentIssue = sent.Child("issue");
    ASSERT_NE(sentIssue, nullptr);
    EXPECT_EQ(sent.ChildText("username"), "tester");
    EXPECT_EQ(sentIssue->Child("project")->ChildInt("id"), 7);
    EXPECT_EQ(sentIssue->ChildText("summary"), "Hook <stuck>");
    EXPECT_EQ(sentIssue->ChildText("description"), "At the quarry & the yard");
    EXPECT_EQ(sentIssue->Child("priority")->ChildText("name"), "high");
    // No handler was set on the issue; it is sent as an explicit nil element rather than left out.
    EXPECT_TRUE(sentIssue->Child("handler")->nil);
    EXPECT_EQ(sentIssue->Child("custom_fields")->children.at(0).ChildText("value"), "Crane truck");

    // Includes a zero byte and 0xFF, which could not travel as plain XML text and so need the
    // Base64 form.
    const Bytes picture{0xFF, 0xD8, 0x00, 0x01, 0x02};
    EXPECT_EQ(BugReporter::AddAttachment(812, "screenshot_0.jpg", "jpg", picture), 90);
    const SoapNode attached = LastCall();
    EXPECT_EQ(attached.ChildInt("issue_id"), 812);
    EXPECT_EQ(attached.ChildText("file_type"), "image/jpeg");
    EXPECT_EQ(DecodeBase64(attached.ChildText("content")), picture);

    // This summary makes the fake answer with a fault and status 500. The client must still read
    // the body, as the reason is in there.
    issue.summary = "fault";
    // A try block instead of EXPECT_THROW, because the fault's text is checked too.
    try {
        BugReporter::AddIssue(issue);
        FAIL() << "a fault must reach the caller";
    } catch (const SoapFault& fault) {
        EXPECT_STREQ(fault.what(), "Category is missing");
    }
}

TEST_F(BugReporterTest, ASearchFiltersByTheCustomFieldAndReadsTheIssues) {
    ASSERT_EQ(Connect(), "");
    TrackerFilter filter;
    filter.customFields.push_back({BugReporter::GetCustomFields().at("Machine"), {"Crane truck"}});
    const std::vector<TrackerIssue> found = BugReporter::SearchIssues(filter, 1, 10);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, 11);
    // The fake sends the ampersand as an entity, so this also shows that answers are unescaped.
    EXPECT_EQ(found[0].summary, "Hook & slings");

    const SoapNode sent = LastCall();
    EXPECT_EQ(sent.ChildInt("per_page"), 10);
    const SoapNode& field = sent.Child("filter")->Child("custom_fields")->children.at(0);
    EXPECT_EQ(field.Child("field")->ChildInt("id"), 4);
    EXPECT_EQ(field.Child("value")->children.at(0).text, "Crane truck");
}

TEST(SoapMessageTest, AnswersThatCouldExpandOrNestWithoutEndAreRefused) {
    // Entity b stands for eight times a, and a for eight letters, so four characters in the body
    // would grow to 64. Each further level would multiply that again.
    const std::string entities = "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaaaaaa\">"
                                 "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
                                 test::FakeTracker::Envelope("<r>&b;</r>");
    EXPECT_THROW(ReadSoapAnswer(entities), std::runtime_error);

    std::string deep;
    for (int i = 0; i < kSoapMaxDepth + 4; ++i) {
        deep += "<d>";
    }
    EXPECT_THROW(ReadSoapAnswer(test::FakeTracker::Envelope(deep)), std::runtime_error);
    EXPECT_THROW(ReadSoapAnswer("<not-closed>"), std::runtime_error);
    // An envelope with an empty body holds no operation to return, so it counts as an error and
    // not as an empty answer.
    EXPECT_THROW(ReadSoapAnswer(test::FakeTracker::Envelope("")), std::runtime_error);

    SoapNode call("op");
    // Character 1 is not allowed in XML 1.0, so the writer drops it. The brackets, ampersand and
    // quotes survive the round trip.
    call.Add("text", "a<b>&\"c\"\x01");
    const SoapNode read = ReadSoapAnswer(WriteSoapCall("urn:t", call));
    EXPECT_EQ(read.name, "op");
    EXPECT_EQ(read.ChildText("text"), "a<b>&\"c\"");
}

} // namespace
} // namespace sitework
