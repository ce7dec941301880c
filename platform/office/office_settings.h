#pragma once
// Where the program finds LibreOffice and how it reaches it.
#include <QString>

namespace qrv {
struct MachineSettings;
}

namespace qrv::office {

struct OfficeSettings {
    // The office's start program: a path, or a name looked up on PATH and
    // in the usual install folders. Empty: never start one, only connect.
    QString program = QStringLiteral("soffice");
    // The pipe the office listens on; empty gives one name per user.
    QString pipe;
    // The module that makes the office calls; empty: the one built with
    // the program.
    QString module;
    // How long an office just started may take to open its pipe.
    int connectTimeoutMs = 30000;

    static OfficeSettings fromMachine(const MachineSettings &m);
    QString pipeName() const;
    QString modulePath() const;
};

// The settings in force: read once from the machine settings file (its
// defaults when there is none), unless a caller set others.
OfficeSettings officeSettings();
void setOfficeSettings(const OfficeSettings &s);

} // namespace qrv::office
