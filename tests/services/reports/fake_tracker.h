/// An issue tracker on the loopback address that speaks the tracker's SOAP interface for one project, "Sitework",
/// with the user "tester" and the password "secret", and keeps every call it was sent.
#pragma once

#include "services/reports/soap_message.h"
#include "services/service_settings.h"
#include "services/web/loopback_server.h"

#include <fmt/format.h>

#include <mutex>
#include <vector>

namespace sitework::test {

// A test gives Address() to the client. The handler then parses a request, stores it and builds a
// canned reply from the operation's name. Storing comes before replying, so once the client has
// its answer, LastCall() already returns that call.
class FakeTracker {
public:
    FakeTracker() {
        server.Routes().Post("/tracker/api/soap/mantisconnect.php",
                             [this](const httplib::Request& asked, httplib::Response& answer) {
                                 // Parsed before the lock is taken; a body that cannot be read
                                 // throws here and is not recorded.
                                 const SoapNode call = ReadSoapAnswer(asked.body);
                                 const std::lock_guard lock(mutex);
                                 calls.push_back(call);
                                 // Reply also receives the answer, because a fault has to set the
                                 // HTTP status besides returning a body.
                                 answer.set_content(Reply(call, answer), "text/xml");
                             });
        server.Start();
        // Lets the web client accept the certificate that this server presents.
        ServiceSettings::Set(ServiceSettings::kTrustedCertificateKey, LoopbackServer::Certificate().string());
    }

    // The base address without the endpoint: the client has to append
    // "/api/soap/mantisconnect.php" to reach the route above.
    std::string Address() const { return server.Url("/tracker"); }

    std::vector<SoapNode> Calls() {
        const std::lock_guard lock(mutex);
        // Hands out a copy, so the caller can walk the list without the lock while the server adds
        // to it.
        return calls;
    }
    SoapNode LastCall() {
        const std::lock_guard lock(mutex);
        // Needs at least one recorded call, since back() on an empty vector is undefined.
        return calls.back();
    }
    /// The calls of one operation, in order.
    std::vector<SoapNode> CallsOf(std::string_view operation) {
        std::vector<SoapNode> found;
        // Works on the copy from Calls(), which takes the lock itself. Holding the mutex here as
        // well would deadlock, as it is not recursive.
        for (const SoapNode& call : Calls()) {
            if (call.name == operation) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Inserts the inner text as it is, unescaped, which lets tests wrap broken XML too.
    static std::string Envelope(std::string_view inner) {
        return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
               "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" +
               std::string(inner) + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    }

private:
    static std::string Answer(std::string_view operation, std::string_view value) {
        // The operation's name is used for both tags: "mc_issue_add" gives "mc_issue_addResponse".
        // The value is raw XML, so markup characters in its text must come already escaped.
        return Envelope(fmt::format("<ns1:{0}Response xmlns:ns1=\"urn:t\"><return>{1}</return></ns1:{0}Response>",
                                    operation, value));
    }

    static std::string Fault(httplib::Response& answer, std::string_view message) {
        // SOAP over HTTP carries faults with status 500, so the client finds the reason in the
        // body of a failed request.
        answer.status = 500;
        return Envelope(fmt::format("<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>{}</faultstring>"
                                    "</SOAP-ENV:Fault>",
                                    message));
    }

    std::string Reply(const SoapNode& call, httplib::Response& answer) {
        // Checked ahead of the operation, so a wrong password is refused for whichever call comes
        // first.
        if (call.ChildText("password") != "secret") {
            return Fault(answer, "Access denied");
        }
        const std::string& op = call.name;
        if (op == "mc_config_get_string") {
            const std::string_view option = call.ChildText("config_var");
            // Options other than the two named here get the third list.
            return Answer(op, option == "priority_enum_string"   ? "10:none,20:low,30:high"
                              : option == "severity_enum_string" ? "10:feature,50:minor,80:crash"
                                                                 : "10:always,70:sometimes");
        }
        if (op == "mc_projects_get_user_accessible") {
            // Two projects, with the wanted one second, so a client that takes the first would be
            // found out.
            return Answer(op, "<item><id>3</id><name>Other</name></item><item><id>7</id><name>Sitework</name></item>");
        }
        if (op == "mc_project_get_categories") {
            return Answer(op, "<item>General</item><item>Machines</item><item>Missions</item><item>Interface</item>");
        }
        if (op == "mc_project_get_custom_fields") {
            return Answer(op, "<item><field><id>4</id><name>Machine</name></field></item>"
                              "<item><field><id>5</id><name>Version</name></field></item>");
        }
        if (op == "mc_issue_add") {
            // A summary of "fault" is the tests' switch for a refused issue; it needs an "issue"
            // child in the call.
            if (call.Child("issue")->ChildText("summary") == "fault") {
                return Fault(answer, "Category is missing");
            }
            return Answer(op, "812");
        }
        if (op == "mc_issue_attachment_add") {
            return Answer(op, "90");
        }
        if (op == "mc_filter_search_issues") {
            // The same two issues come back whatever the filter says, so tests check the filter in
            // the recorded call.
            return Answer(op, "<item><id>11</id><summary>Hook &amp; slings</summary></item>"
                              "<item><id>12</id><summary>Boom</summary></item>");
        }
        // An operation not handled above gets a fault, so a misspelt name does not pass as an
        // empty result.
        return Fault(answer, "unknown");
    }

    LoopbackServer server;
    std::mutex mutex;
    // Appended to on server threads and read by the test, so access goes through the mutex.
    std::vector<SoapNode> calls;
};

} // namespace sitework::test
