/// A button of the main menu that sends the newest crash report the game left behind: shown only when there is one
/// and the build has the online services. The report goes to the bug report outbox, which sends it where the
/// settings allow; the player sees one notice of the outcome, and a report that was sent is removed, so that the
/// button is gone at the next start. A failed or cancelled send keeps it.
#pragma once

#include "engine_api/objects/behaviour.h"

namespace sitework {

struct BugReportResult;
struct CrashReport;

class CrashReportSender : public Behaviour {
public:
    void SendLastReport();
    static void SendReport(const CrashReport& report);
    static void OnSendCompleted(const BugReportResult& result);

    static void DescribeFields(FieldTable<CrashReportSender>& fields);

protected:
    void Start() override;
};

} // namespace sitework
