/*
 * Runs scripts/portal.py as a child process and talks to it through files in a temporary
 * directory: the script reports its port and logs its requests there, and this class reads both.
 * The constructor returns only once the port is known, so config() can be used at once.
 */
#include "tests/support/test_portal.h"

#include "tests/support/test_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>
#include <stdexcept>

namespace qrv::test {

TestPortal::TestPortal() : TestPortal(Options{}) {}

TestPortal::TestPortal(Options options) : options_(options)
{
    QStringList args{TestServer::sourceDir() + QStringLiteral("/scripts/portal.py"), dir_.path()};
    if (options_.plain)
        args << QStringLiteral("--plain");
    // Status 0 stands for normal answers, so the option is left out.
    if (options_.status)
        args << QStringLiteral("--status") << QString::number(options_.status);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), args);
    if (!process_.waitForStarted(10000))
        throw std::runtime_error("portal.py did not start");
    QElapsedTimer t;
    t.start();
    QFile f(dir_.path() + QStringLiteral("/port"));
    // The script picks its own port, and the file's appearance is the sign that it can be read.
    // The wait polls every 20 ms and gives up after 20 seconds.
    while (!f.exists()) {
        if (t.elapsed() > 20000 || process_.state() == QProcess::NotRunning)
            throw std::runtime_error("portal.py did not listen");
        QThread::msleep(20);
    }
    f.open(QIODevice::ReadOnly);
    port_ = quint16(f.readAll().trimmed().toUInt());
}

TestPortal::~TestPortal() { stop(); }

void TestPortal::stop()
{
    // Makes a second call harmless, such as the destructor's after a test has stopped the portal
    // itself.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // Five seconds to end politely, then it is killed.
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

net::PortalConfig TestPortal::config() const
{
    net::PortalConfig c;
    c.host = QStringLiteral("127.0.0.1:%1").arg(port_);
    c.plainHttp = options_.plain;
    // Plain HTTP has no certificate to check, so caFile keeps its default.
    if (!options_.plain)
        c.caFile = caFile();
    c.timeoutMs = 10000;
    return c;
}

std::vector<QJsonObject> TestPortal::requests() const
{
    std::vector<QJsonObject> out;
    QFile f(dir_.path() + QStringLiteral("/requests.log"));
    // No log yet counts as no requests, which is also the state clearRequests() leaves.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // A log ending in a newline splits into one empty last piece, which the trim check drops.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out.push_back(QJsonDocument::fromJson(line).object());
    return out;
}

void TestPortal::clearRequests() { QFile::remove(dir_.path() + QStringLiteral("/requests.log")); }

} // namespace qrv::test
