#pragma once
// Machine settings: everything the program needs that is neither per user
// nor in the database: the federation's default server, the database
// account, the keys, the access code, the federation's web hosts and the
// office that shows spreadsheets.
// They are read from a configuration file outside the program (see
// configFilePath()); no value is built into the code.
#include <QString>
#include <QStringList>
#include <optional>

namespace qrv {

struct MachineSettings {
    // [database]
    QString defaultServer;          // the federation's central server
    QString otherServers;           // other servers holding the same data (the other nodes of a
                                    // cluster), tried in order when the first cannot be reached:
                                    // "host[:port], host[:port]..."; empty: one server
    QString dbUser = QStringLiteral("socios");
    QString dbPassword;
    QString dbSocket;               // optional local socket (demo, tests)
    bool dbTls = false;             // refuse a database link without TLS (TLS is used
                                    // whenever the server offers it)
    QString dbTlsCa;                // CA file that verifies the server whenever set
    // [security]
    QString passwordKey;            // key of the users' stored passwords
    QString accessCode;             // unlocks the login's server settings
    QString cardCheckKey;           // shared with the card check service
    // [federation]
    QString siteHost;               // download page and tutorial videos
    QString portalHost;             // attachment portal, host or host:port
    QString portalCa;               // CA file that verifies the portal (system trust when empty)
    bool portalPlainHttp = false;   // plain HTTP for a portal that cannot serve HTTPS
    QString federationState;        // the federation's state abbreviation
    QString confederationName;      // the confederation's full name
    QString cardCheckHost;          // answers the cards' QR links
    QString webSystemHost;          // the newer web system for card requests
    QString webSystemName;
    // [office]
    QString officeProgram = QStringLiteral("soffice"); // LibreOffice's start program; empty: only connect
    QString officePipe;             // pipe the office listens on; empty: one per user

    // Reads the file; missing keys keep their defaults. nullopt when the
    // file cannot be read.
    static std::optional<MachineSettings> load(const QString &filePath);
    bool save(const QString &filePath) const;

    // $QRV_CONFIG, else ~/.config/quorvane/quorvane.conf when it exists,
    // else /etc/quorvane/quorvane.conf.
    static QString configFilePath();
    // otherServers as a list, empty entries left out.
    QStringList otherServerList() const;
};

} // namespace qrv
