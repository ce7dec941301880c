#pragma once
// A private attachment portal for one test program: scripts/portal.py on a
// free loopback port, HTTPS with a certificate made for this run (or plain
// HTTP, or answering every request with an error status). Stopped when the
// object goes away.
#include "net/portal_client.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace qrv::test {

class TestPortal {
public:
    struct Options {
        bool plain = false;
        int status = 0;  // non-zero: every request gets this status
    };
    TestPortal();
    explicit TestPortal(Options options);
    ~TestPortal();
    TestPortal(const TestPortal &) = delete;
    TestPortal &operator=(const TestPortal &) = delete;

    // A client configuration that trusts this run's certificate.
    net::PortalConfig config() const;
    QString caFile() const { return dir_.path() + QStringLiteral("/ca.pem"); }
    quint16 port() const { return port_; }
    // Every request so far, one JSON object each (method, path, field,
    // filename, contentType, size).
    std::vector<QJsonObject> requests() const;
    void clearRequests();
    // The portal's stored files.
    QString filesDir() const { return dir_.path() + QStringLiteral("/files"); }
    void stop();

private:
    Options options_;
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace qrv::test
