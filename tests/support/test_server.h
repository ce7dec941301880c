#pragma once
// A private MariaDB for one test program: a copy of the schema template in a
// temporary directory, on a free loopback port and a socket. It is ended
// outright (its data is thrown away, so no orderly shutdown is waited for)
// and removed when the object goes away. A server made with a certificate
// offers TLS; caFile() verifies it.
#include "db/connection.h"
#include "core/machine_settings.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qrv::test {

class TestServer {
public:
    enum class Tls { Off, On };
    explicit TestServer(Tls tls = Tls::Off);
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // The program's own account over TCP, as a workstation connects.
    db::ConnectionParams appParams() const;
    // The administrator, over the socket.
    db::ConnectionParams adminParams() const;
    // Machine settings pointing at this server, with fresh keys.
    MachineSettings machineSettings() const;
    unsigned port() const { return port_; }
    // The CA of the server's certificate (empty without one).
    QString caFile() const;

    // An administrator connection (connected on first use).
    db::Connection &admin();
    void exec(const QString &sql) { admin().execScript(sql); }
    void loadFile(const QString &path);

    // Kills the server process outright (a crash or a cut cable, for the
    // client) and starts it again on the same data.
    void kill();
    // Freezes and thaws the server process: to the client, a link whose
    // answers stop coming (a cut cable). Both return once the process is
    // frozen or running again.
    void pause();
    void resume();
    void start();
    void stop();

    static QString sourceDir();
    static QString binaryDir();

private:
    void createAccount();
    qint64 serverPid() const;
    QTemporaryDir dir_;
    unsigned port_ = 0;
    QString appPassword_;
    QString passwordKey_;
    QString accessCode_;
    std::unique_ptr<db::Connection> admin_;
    bool running_ = false;
    bool tls_ = false;
};

// One server for the whole test program, started on first use and stopped
// after the last test.
TestServer &sharedServer();

} // namespace qrv::test
